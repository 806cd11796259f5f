#include "app/Platform.h"

#include "engine/audio/AudioSystem.h"
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/debugui/DebugOverlay.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlPointerSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISystem.h"

namespace pz::app {
namespace {
// Hands the sampled pointer to the UI before the UI processes it.
class PointerBridge final : public EngineSystem {
public:
    void BeginFrame() override {
        PointerState state;
        state.pressed = Input::GetPointerDown();
        state.held = Input::GetPointer();
        state.released = Input::GetPointerUp();
        state.position = Input::PointerPosition();
        UIInput::SetPointer(state);
    }
};

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// The screen a headless run sees, and a scripted run in a window too: the paw's pad, the camera
// and every percentage of a script are resolved against the screen's pixels, so a replay only
// matches when the screen does.
constexpr int kFixedScreenWidth = 720;
constexpr int kFixedScreenHeight = 1280;
} // namespace

struct Platform::Impl {
    Engine* engine = nullptr;
    std::unique_ptr<Window> window;
    InputSystem input;
    PointerBridge bridge;
    UISystem ui;
    PhysicsWorld physics;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<DebugOverlay> overlay; // window runs only
    ScriptedInputSource* script = nullptr;
    SdlPointerSource* mouse = nullptr;
    std::optional<FramePacer> pacer; // a player's window on a desktop

    ~Impl() {
        // The engine usually goes first (its objects leave the physics world before the world
        // goes); only a live engine still lists these systems.
        if (!engine || Engine::TryCurrent() != engine)
            return;
        engine->RemoveSystem(&input);
        engine->RemoveSystem(&bridge);
        engine->RemoveSystem(&ui);
        engine->RemoveSystem(&physics);
        if (overlay)
            engine->RemoveSystem(overlay.get());
        if (render)
            engine->RemoveSystem(render.get());
    }
};

Platform::Platform(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::Create(const AppOptions& o, Engine& engine, std::string* error) {
    auto impl = std::make_unique<Impl>();
    const bool screenGiven = o.screenWidth > 0 && o.screenHeight > 0;
    const int screenWidth = screenGiven ? o.screenWidth : kFixedScreenWidth;
    const int screenHeight = screenGiven ? o.screenHeight : kFixedScreenHeight;
    if (!o.headless) {
        impl->window = Window::Open("Pawzolla", screenGiven ? screenWidth : kWindowWidth,
                                    screenGiven ? screenHeight : kWindowHeight, error);
        if (!impl->window)
            return nullptr;
        if (!o.inputScript.empty())
            impl->window->PinScreenSize(screenWidth, screenHeight);
    } else {
        Screen::SetSize(screenWidth, screenHeight);
    }
    if (!o.inputScript.empty()) {
        std::string why;
        auto script = ScriptedInputSource::FromFile(o.inputScript, &why);
        if (!script) {
            if (error)
                *error = "cannot read the input script: " + why;
            return nullptr;
        }
        // A tap at nothing tappable (no such element, or one hidden or fading) is said by the
        // script with its line, counted after a few, not by the UI too.
        script->SetTapHandler(
            [](const std::string& name) { return UI::WhyNotClickable(name).empty() && UI::Click(name); });
        impl->script = script.get();
        impl->input.SetSource(std::move(script));
    } else if (impl->window) {
        auto mouse = std::make_unique<SdlPointerSource>();
        impl->mouse = mouse.get();
        impl->input.SetSource(std::move(mouse));
    }
    if (impl->window) {
        impl->overlay = std::make_unique<DebugOverlay>(*impl->window);
        SdlPointerSource* mouse = impl->mouse;
        DebugOverlay* overlay = impl->overlay.get();
        impl->window->SetEventHandler([mouse, overlay](const void* event) {
            // What the open overlay takes (a click on a panel) never reaches the game.
            if (!overlay->HandleSdlEvent(event) && mouse)
                mouse->HandleSdlEvent(event);
        });
        impl->render = std::make_unique<RenderSystem>();
        if (auto level = RenderQuality::Parse(o.quality))
            impl->render->SetQuality(*level);
        else
            impl->render->SetAutoQuality();
        impl->render->SetKeepFrame(!o.screenshot.empty()); // only a screenshot reads a frame back
#if !defined(__EMSCRIPTEN__)
        // A player's frames keep to the display's rate even where the swap does not wait for it
        // (a page's frames are paced by the browser; a script's run as fast as they can).
        if (o.inputScript.empty())
            impl->pacer.emplace(impl->window->RefreshInterval());
#endif
        impl->render->SetOverlayDrawer([overlay](int width, int height) { overlay->Draw(width, height); });
        UISystem* ui = &impl->ui;
        impl->render->SetUIProvider([ui] { return &ui->DrawList(); });
        UI::SetTextMeasure(
            [](const std::string& text, float size) { return RenderSystem::MeasureText(text, size); });
        impl->audio = std::make_unique<AudioSystem>();
        impl->audio->Open(); // silent when no device opens; sound never stops the game
    }
    impl->engine = &engine;
    engine.AddSystem(&impl->input, InputSystem::kOrder);
    engine.AddSystem(&impl->bridge, InputSystem::kOrder + 1);
    if (impl->overlay)
        engine.AddSystem(impl->overlay.get(), DebugOverlay::kOrder);
    engine.AddSystem(&impl->ui, UISystem::Order);
    engine.AddSystem(&impl->physics, 10);
    if (impl->render)
        engine.AddSystem(impl->render.get(), 100);
    return std::unique_ptr<Platform>(new Platform(std::move(impl)));
}

bool Platform::PumpEvents() {
    return !m_Impl->window || m_Impl->window->PollEvents();
}

void Platform::Present() {
    if (!m_Impl->window)
        return;
    m_Impl->window->SwapBuffers();
    if (!m_Impl->pacer)
        return;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double wait = m_Impl->pacer->WaitAfter(now);
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (m_Impl->render)
            m_Impl->render->AddIdleTime(wait);
    }
}

bool Platform::InputEnded() const {
    return m_Impl->script && m_Impl->script->EndReached();
}

bool Platform::InputHasEnd() const {
    return m_Impl->script && m_Impl->script->HasEnd();
}

ScriptedInputSource* Platform::Script() const {
    return m_Impl->script;
}

bool Platform::HasWindow() const {
    return static_cast<bool>(m_Impl->window);
}

void Platform::LogFrameRate() const {
    if (m_Impl->render)
        m_Impl->render->LogFrameRate();
}

bool Platform::SaveScreenshot(const std::string& path) {
    if (!m_Impl->render) {
        Log::Error("--screenshot needs a window (or SDL_VIDEODRIVER=offscreen); nothing was saved.");
        return false;
    }
    return m_Impl->render->SaveScreenshot(path);
}

} // namespace pz::app
