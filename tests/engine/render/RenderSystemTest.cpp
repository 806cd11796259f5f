/*
 * Renders a small scene through a real GL context on an offscreen window, saves the frame as a PNG
 * and checks pixels read back from it. A test opens the window, adds the render system, builds the
 * scene, steps the engine and then takes the screenshot; where no context can be made, the tests
 * that need one are skipped. UI commands sit in a list of the fixture that the system asks for
 * through a provider, so a test can change them between frames. World points are projected by the
 * scene's own camera to find the pixels to look at.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma clang diagnostic pop

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Window.h"
#include "engine/ui/UIDrawList.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

// Under X, SDL's session-bus helper keeps a buffer that is only freed when SDL quits, and the
// window layer keeps video up for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer takes one pattern a line and drops a leak when a frame of its allocation stack
    // matches, so this covers whatever is allocated through that library.
    return "leak:libdbus-1.so\n";
}

namespace {
// Four bytes a pixel, rows from the top down as the PNG decoder gives them. After a failed load
// rgba is empty, and At must not be called then.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Colour at a pixel given bottom-left like screen points.
    Color At(float x, float y) const {
        int px = std::clamp(static_cast<int>(x), 0, width - 1);
        // Flips from bottom-left to top-down rows: in an image 320 high, y 318 becomes row 1. The
        // clamp keeps a point just off the image on its edge.
        int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        const unsigned char* p = &rgba[(static_cast<size_t>(py) * width + px) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

Image LoadPng(const std::string& path) {
    Image image;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores, which is what the size computed below
    // relies on; channels receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data) {
        // The pixels are copied, so the decoder's buffer can be freed here and the image owns its
        // data.
        image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
        stbi_image_free(data);
    }
    return image;
}

// The weights add up to 1, so white gives 1 and thresholds can be read as shares of full
// brightness.
float Luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Owns the window, the render system and the UI list, while the engine keeps just a raw pointer to
// the system. Window and system are made on request, as some tests need one without the other.
class RenderSystemTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Dir = std::filesystem::path(::testing::TempDir()) / "pawzolla_render";
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override {
        // The order matters: the engine must let go of its pointer before the system is deleted,
        // and the system goes while the window and its GL context still exist. The base fixture
        // comes last because m_Engine is used here.
        if (m_Render)
            m_Engine->RemoveSystem(m_Render.get());
        m_Render.reset();
        m_Window.reset();
        EngineFixture::TearDown();
    }

    // A window on SDL's offscreen driver unless the caller chose another driver.
    bool OpenWindow(std::string* error) {
        // Must come before the window is opened, since SDL reads the variable when it starts
        // video. The 0 keeps a value that is already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_Window = Window::Open("render test", 180, 320, error, true);
        return m_Window != nullptr;
    }

    void AddRenderSystem() {
        m_Render = std::make_unique<RenderSystem>();
        // Hands out the address of m_UI rather than a copy, so commands added after this call
        // still reach the next frame.
        m_Render->SetUIProvider([this] { return &m_UI; });
        m_Engine->AddSystem(m_Render.get());
    }

    MeshRenderer* AddBox(const char* name, const Vector3& size, const Vector3& position, const Color& color) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        return go->AddComponent<MeshRenderer>(Mesh::Box(size), std::make_shared<Material>(name, color));
    }

    // Camera looking down at the origin from the front; a light from behind-right, so the box
    // throws its shadow towards the camera.
    void BuildScene() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // The pitch is the arctangent of 3 / 6, about 26.565 degrees, so from 3 up and 6 back the
        // view axis passes through the origin.
        cam->GetTransform().SetPosition({0, 3, -6});
        cam->GetTransform().SetEulerAngles({26.565f, 0, 0});
        m_Camera = cam->AddComponent<Camera>();
        m_Camera->SetBackgroundColor({0.2f, 0.6f, 0.3f, 1});
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform().SetEulerAngles({50, 150, 0});
        m_Light = sun->AddComponent<Light>();
        // Boxes are centred on their position: a floor 0.2 thick at y -0.1 has its top at 0, and
        // the red cube at 0.5 stands on it. Pixel checks below depend on both.
        AddBox("Floor", {10, 0.2f, 10}, {0, -0.1f, 0}, {0.8f, 0.8f, 0.8f, 1});
        AddBox("Red", {1, 1, 1}, {0, 0.5f, 0}, {1, 0, 0, 1});
    }

    std::string Shot(const char* name) { return (m_Dir / name).string(); }

    std::filesystem::path m_Dir;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<RenderSystem> m_Render;
    UIDrawList m_UI;
    // Owned by their game objects, not by the fixture, and null until BuildScene has run.
    Camera* m_Camera = nullptr;
    Light* m_Light = nullptr;
};
} // namespace

TEST_F(RenderSystemTest, WithoutAWindowNothingIsDrawnAndItSaysSoOnce) {
    AddRenderSystem();
    BuildScene();
    // Three frames without a window must give one warning, not three.
    Step(3);
    EXPECT_EQ(m_Log->Count(LogLevel::Warning), 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "no window"));
    EXPECT_FALSE(m_Render->SaveScreenshot(Shot("none.png")));
    EXPECT_FALSE(std::filesystem::exists(Shot("none.png")));
}

TEST_F(RenderSystemTest, OffscreenFrameShowsSceneShadowAndUI) {
    std::string error;
    if (!OpenWindow(&error))
        GTEST_SKIP() << "No GL context can be made here: " << error;
    ASSERT_EQ(Screen::Width(), 180);
    ASSERT_EQ(Screen::Height(), 320);
    // The engine draws whatever shapes the content registers; a disc stands in for the coin.
    SpriteLibrary::Register(
        "coin", [](Vector2 p) { return SpriteLibrary::Sample{glm::length(p - Vector2(0.5f)) <= 0.47f}; });
    AddRenderSystem();
    BuildScene();
    UIDrawCommand panel;
    // Rects are x, y, width and height from the bottom left of the screen, the same way Image::At
    // counts, so the sample points below can be read off them.
    panel.rect = {10, 10, 60, 30};
    panel.color = {0, 0, 1, 1};
    m_UI.commands.push_back(panel);
    UIDrawCommand label;
    label.kind = UIDrawCommand::Kind::Text;
    label.rect = {90, 260, 80, 50};
    label.text = "88";
    label.fontSize = 40;
    label.color = {1, 1, 1, 1};
    m_UI.commands.push_back(label);
    UIDrawCommand coin;
    coin.rect = {100, 10, 40, 40};
    coin.sprite = "coin";
    coin.color = {1, 0.8f, 0, 1};
    m_UI.commands.push_back(coin);
    // Half a bar filled from the left, and a quarter of a disc clockwise from the top.
    UIDrawCommand bar;
    bar.rect = {10, 60, 60, 20};
    bar.color = {1, 0, 1, 1};
    // Half of a width of 60 from x 10 ends at x 40, so the samples at x 20 and x 60 fall on either
    // side of the edge.
    bar.fillAmount = 0.5f;
    m_UI.commands.push_back(bar);
    // Copies the bar for its magenta colour, then replaces the rect and the fill. Its centre is at
    // (120, 80), and each dial sample lies 10 pixels from it in x and y, inside one quarter.
    UIDrawCommand dial = bar;
    dial.rect = {100, 60, 40, 40};
    dial.fillAmount = 0.25f;
    dial.radialFill = true;
    m_UI.commands.push_back(dial);

    // Every quality level draws the same frame at the screen's size: a cheaper scene, never a
    // different one, and the UI as sharp.
    for (RenderQuality::Level level :
         {RenderQuality::Level::High, RenderQuality::Level::Medium, RenderQuality::Level::Low}) {
        SCOPED_TRACE(RenderQuality::Name(level));
        // Set before the step, so the frame drawn next and saved below is already at this level.
        m_Render->SetQuality(level);
        const std::string shot = Shot((std::string("scene-") + RenderQuality::Name(level) + ".png").c_str());
        Step(1);
        ASSERT_TRUE(m_Render->SaveScreenshot(shot));
        Image image = LoadPng(shot);
        ASSERT_EQ(image.width, 180);
        ASSERT_EQ(image.height, 320);

        Color background = image.At(2, 318);
        EXPECT_NEAR(background.r, 0.2f, 0.01f);
        EXPECT_NEAR(background.g, 0.6f, 0.01f);
        EXPECT_NEAR(background.b, 0.3f, 0.01f);

        // The projected point has its origin at the bottom left, so it goes straight into At.
        // Lighting dims the red, hence the loose lower bound.
        Vector3 boxCentre = m_Camera->WorldToScreenPoint({0, 0.5f, 0});
        Color box = image.At(boxCentre.x, boxCentre.y);
        EXPECT_GT(box.r, 0.3f);
        EXPECT_LT(box.g, 0.15f);
        EXPECT_LT(box.b, 0.15f);

        // The floor where the box's top centre projects along the light is darker than open floor.
        Vector3 d = m_Light->Direction();
        // Scaling the light direction by 1 / -d.y makes its y exactly -1, so from the cube's top
        // at height 1 it lands on the floor at 0. With d.y at -0.77 the factor is about 1.3. This
        // needs a light that points downwards.
        Vector3 shadowed = Vector3(0, 1, 0) + d * (1.0f / -d.y);
        Vector3 inShadow = m_Camera->WorldToScreenPoint(shadowed);
        Vector3 open = m_Camera->WorldToScreenPoint({-2.5f, 0, -1.5f});
        // A ratio to open floor in the same image, not a fixed brightness, so the check does not
        // hang on how strongly the scene is lit.
        EXPECT_LT(Luminance(image.At(inShadow.x, inShadow.y)), 0.8f * Luminance(image.At(open.x, open.y)));

        Color panelPixel = image.At(40, 25);
        EXPECT_NEAR(panelPixel.b, 1.0f, 0.01f);
        EXPECT_NEAR(panelPixel.r, 0.0f, 0.01f);
        Color coinCentre = image.At(120, 30);
        EXPECT_GT(coinCentre.r, 0.6f);
        EXPECT_GT(coinCentre.g, 0.4f);
        EXPECT_LT(coinCentre.b, 0.2f);
        // The corner pixel is about 0.67 from the sprite's centre in its unit square, outside the
        // disc's radius of 0.47.
        EXPECT_NE(image.At(101, 11).r, coinCentre.r); // the round coin leaves its corners to the floor

        auto magenta = [](const Color& c) { return c.r > 0.9f && c.b > 0.9f && c.g < 0.1f; };
        EXPECT_TRUE(magenta(image.At(20, 70))) << "the filled half of the bar";
        EXPECT_FALSE(magenta(image.At(60, 70))) << "the empty half of the bar";
        EXPECT_TRUE(magenta(image.At(130, 90))) << "the dial's first quarter, top right";
        EXPECT_FALSE(magenta(image.At(110, 90))) << "the dial's last quarter, top left";
        EXPECT_FALSE(magenta(image.At(130, 70))) << "the dial's second quarter, bottom right";

        // Counts near-white pixels over the label's whole rect, 80 by 50. Asking for 40 out of
        // 4000 proves that glyphs were drawn without fixing their shape or place.
        int bright = 0;
        for (int y = 260; y < 310; ++y)
            for (int x = 90; x < 170; ++x)
                bright += Luminance(image.At(x, y)) > 0.9f ? 1 : 0;
        EXPECT_GT(bright, 40) << "text pixels";
        EXPECT_GT(m_Render->LastDrawCalls(), 3);
    }
}

// The shadow map is drawn once for a still scene and again only when what it shows changed: a
// caster's placement (its own or a parent's), the set of casters, the light or the camera.
TEST_F(RenderSystemTest, TheShadowMapIsRedrawnOnlyWhenACasterTheLightOrTheCameraMoved) {
    std::string error;
    if (!OpenWindow(&error))
        GTEST_SKIP() << "No GL context can be made here: " << error;
    AddRenderSystem();
    BuildScene();
    // The list is in creation order and BuildScene adds the red cube last, so this must be taken
    // before any further box is made.
    MeshRenderer* red = MeshRenderer::EnabledRenderers().back();
    MeshRenderer* ghost = AddBox("Ghost", {0.3f, 0.3f, 0.3f}, {1.5f, 0.15f, 0}, {0, 0, 1, 1});
    ghost->SetCastShadows(false);
    // The child is never moved itself; moving this parent changes its place in the world, which
    // must count as a caster that moved.
    GameObject* holder = GameObject::Create("Holder");
    MeshRenderer* child = AddBox("Child", {0.3f, 0.3f, 0.3f}, {-1.5f, 0.15f, 0}, {0, 1, 0, 1});
    child->GetTransform().SetParent(&holder->GetTransform());
    m_Render->SetQuality(RenderQuality::Level::High);
    Step(1);
    const int first = m_Render->ShadowPasses();
    // Without at least one pass here, the checks for an unchanged count would hold even if shadows
    // were never drawn.
    ASSERT_GE(first, 1);
    Step(5);
    EXPECT_EQ(m_Render->ShadowPasses(), first) << "a still scene reuses its shadow map";

    // The rows share one scene and run in order, each starting from what the earlier ones left.
    // The last row depends on it: it sets the position the first row already gave the cube, so
    // nothing changes.
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool redraws;
    };
    const std::vector<Case> cases{
        {"a caster moves",
         [&] {
             red->GetTransform().SetPosition({0.4f, 0.5f, 0});
         },
         true},
        {"a caster turns",
         [&] {
             red->GetTransform().SetEulerAngles({0, 30, 0});
         },
         true},
        {"a caster's parent moves",
         [&] {
             holder->GetTransform().SetPosition({0, 0, 0.3f});
         },
         true},
        {"a caster is hidden", [&] { child->SetEnabled(false); }, true},
        {"a renderer that casts nothing moves",
         [&] {
             ghost->GetTransform().SetPosition({1.5f, 0.15f, 0.5f});
         },
         false},
        {"the light turns",
         [&] {
             m_Light->GetTransform().SetEulerAngles({55, 150, 0});
         },
         true},
        {"the camera moves",
         [&] {
             m_Camera->GetTransform().SetPosition({0.5f, 3, -6});
         },
         true},
        {"the same placement is set again",
         [&] {
             red->GetTransform().SetPosition({0.4f, 0.5f, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int before = m_Render->ShadowPasses();
        c.apply();
        // Three frames after one change must add exactly one pass: the first redraws the map and
        // the other two reuse it.
        Step(3);
        EXPECT_EQ(m_Render->ShadowPasses(), before + (c.redraws ? 1 : 0));
    }
}

// A menu's opaque backdrop over the whole screen hides the scene: the frame is the backdrop and
// what is drawn over it, at every quality level, with no draw call spent on what it hides.
TEST_F(RenderSystemTest, AnOpaqueBackdropHidesTheSceneAndWhatCameBefore) {
    std::string error;
    if (!OpenWindow(&error))
        GTEST_SKIP() << "No GL context can be made here: " << error;
    AddRenderSystem();
    BuildScene();
    UIDrawCommand under;
    under.rect = {10, 10, 60, 30};
    under.color = {0, 0, 1, 1};
    UIDrawCommand backdrop;
    // Covers the 180 by 320 screen exactly, with alpha 1; hiding what lies beneath needs both full
    // cover and full opacity.
    backdrop.rect = {0, 0, 180, 320};
    backdrop.color = {0.3f, 0.1f, 0.2f, 1};
    UIDrawCommand button;
    button.rect = {40, 140, 100, 40};
    button.color = {1, 1, 0, 1};
    // Commands are drawn in list order, so the first is hidden by the backdrop and the last lies
    // on top of it.
    m_UI.commands = {under, backdrop, button};
    const Vector3 boxCentre = m_Camera->WorldToScreenPoint({0, 0.5f, 0});
    for (RenderQuality::Level level :
         {RenderQuality::Level::High, RenderQuality::Level::Medium, RenderQuality::Level::Low}) {
        SCOPED_TRACE(RenderQuality::Name(level));
        m_Render->SetQuality(level);
        Step(1);
        EXPECT_EQ(m_Render->LastDrawCalls(), 2) << "the backdrop and the button only";
        ASSERT_TRUE(m_Render->SaveScreenshot(Shot("backdrop.png")));
        const Image image = LoadPng(Shot("backdrop.png"));
        // These are places where other things would show: the camera's background, the hidden
        // panel, and the scene in the cube's column, at y 60 to stay below the button, which spans
        // 140 to 180.
        for (const Vector2& p : {Vector2(2, 318), Vector2(40, 25), Vector2(boxCentre.x, 60)}) {
            const Color c = image.At(p.x, p.y);
            EXPECT_NEAR(c.r, 0.3f, 0.01f) << p.x << "," << p.y;
            EXPECT_NEAR(c.g, 0.1f, 0.01f) << p.x << "," << p.y;
            EXPECT_NEAR(c.b, 0.2f, 0.01f) << p.x << "," << p.y;
        }
        EXPECT_EQ(image.At(90, 160), Color(1, 1, 0, 1));
    }
    // Once the backdrop goes, the scene is back.
    m_UI.commands = {under};
    Step(1);
    ASSERT_TRUE(m_Render->SaveScreenshot(Shot("backdrop-gone.png")));
    const Image image = LoadPng(Shot("backdrop-gone.png"));
    EXPECT_GT(image.At(boxCentre.x, boxCentre.y).r, 0.3f);
    EXPECT_LT(image.At(boxCentre.x, boxCentre.y).g, 0.15f);
}

TEST_F(RenderSystemTest, SurvivesItsWindowBeingReplaced) {
    std::string error;
    if (!OpenWindow(&error))
        GTEST_SKIP() << "No GL context can be made here: " << error;
    AddRenderSystem();
    BuildScene();
    Step(1);
    // The render system stays registered with the engine while its window and context go away.
    m_Window.reset();
    Step(1); // no context: skipped, not crashed
    EXPECT_FALSE(m_Render->SaveScreenshot(Shot("closed.png")));
    ASSERT_TRUE(OpenWindow(&error)) << error;
    // A colour not used before, so the pixel check proves that the saved frame was drawn after the
    // reopening. The red cube further down shows that scene meshes are drawn in the new context
    // too.
    m_Camera->SetBackgroundColor({1, 0, 1, 1});
    Step(1);
    ASSERT_TRUE(m_Render->SaveScreenshot(Shot("reopened.png")));
    Image image = LoadPng(Shot("reopened.png"));
    ASSERT_FALSE(image.rgba.empty());
    EXPECT_EQ(image.At(1, 318), Color(1, 0, 1, 1));
    Vector3 boxCentre = m_Camera->WorldToScreenPoint({0, 0.5f, 0});
    EXPECT_GT(image.At(boxCentre.x, boxCentre.y).r, 0.3f);
}

// Destroying the older system must leave the newer one current, and only when the last is gone
// does Current give null. No window or engine is needed for this.
TEST(RenderSystemCurrentTest, IsTheNewestLiveSystemWhateverTheDestructionOrder) {
    auto a = std::make_unique<RenderSystem>();
    auto b = std::make_unique<RenderSystem>();
    EXPECT_EQ(RenderSystem::Current(), b.get());
    a.reset();
    EXPECT_EQ(RenderSystem::Current(), b.get());
    b.reset();
    EXPECT_EQ(RenderSystem::Current(), nullptr);
}

// A pinned screen keeps its size whatever the window's: the frame is drawn at the pinned size
// (and scaled into the window), and window events never move the game's screen.
TEST_F(RenderSystemTest, APinnedScreenIgnoresTheWindowsSize) {
    std::string error;
    if (!OpenWindow(&error))
        GTEST_SKIP() << "No GL context can be made here: " << error;
    EXPECT_EQ(Screen::Width(), 180);
    // Twice the window's 180 by 320 in each direction, so a frame drawn at the window's size would
    // fail the image checks.
    m_Window->PinScreenSize(360, 640);
    AddRenderSystem();
    BuildScene();
    Step(1);
    // Gives window events a chance to change the screen size before it is checked.
    m_Window->PollEvents();
    EXPECT_EQ(Screen::Width(), 360);
    EXPECT_EQ(Screen::Height(), 640);
    ASSERT_TRUE(m_Render->SaveScreenshot(Shot("pinned.png")));
    const Image image = LoadPng(Shot("pinned.png"));
    EXPECT_EQ(image.width, 360);
    EXPECT_EQ(image.height, 640);
    // Zero by zero takes the pin off, and the window's size applies at once, without another
    // frame.
    m_Window->PinScreenSize(0, 0);
    EXPECT_EQ(Screen::Width(), 180) << "unpinned, the screen follows the window again";
    // The screen size is static and outlives the fixture, so the test does not leave the small
    // window's size behind for what runs next.
    Screen::SetSize(720, 1280);
}
