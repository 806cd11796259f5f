/*
 * Drives one frame at a time: EndFrame renders through the backend, then feeds the time since the
 * previous frame to the governor, whose answer sets the level for the next frame. The governor
 * exists only in automatic mode and is created once a GL context can name its renderer. Setters
 * write into the backend's settings, which the next Render picks up. Frame counters and time
 * stamps kept along the way supply the logged frame rates.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"

namespace pz {
namespace {
std::vector<RenderSystem*> s_Systems; // alive, in creation order
} // namespace

RenderSystem::RenderSystem() : m_Backend(std::make_unique<RenderBackend>()) {
    s_Systems.push_back(this);
}

RenderSystem::~RenderSystem() {
    std::erase(s_Systems, this);
}

// The newest living system wins; when it is destroyed, the one created before it takes over again.
RenderSystem* RenderSystem::Current() {
    return s_Systems.empty() ? nullptr : s_Systems.back();
}

void RenderSystem::EndFrame() {
    // Waits for a context because the starting level depends on the renderer's name. Until then
    // the level already set stays in force.
    if (m_Auto && !m_Governor && Window::CurrentContextId() != 0) {
        const std::string renderer = m_Backend->RendererName();
        m_Governor.emplace(RenderQuality::StartLevel(renderer));
        ApplyQuality(m_Governor->Current());
        Log::Info(std::string("Render: quality ") + RenderQuality::Name(m_Level) + " (auto, starting from " +
                  (RenderQuality::IsSoftwareRenderer(renderer) ? "a software renderer"
                   : RenderQuality::IsHiddenRenderer(renderer) ? "a renderer that hides its name"
                                                               : "the GL renderer") +
                  ")");
    }
    Render();
    FollowFrameTime();
}

void RenderSystem::FollowFrameTime() {
    // Real frame intervals, whatever the game's clock says: they steer drawing only.
    const Clock::time_point now = Clock::now();
    // The first frame has no predecessor and so no interval to measure.
    if (m_Frames == 0)
        m_FirstFrame = m_LevelSince = now;
    else if (m_Governor) {
        // Idle time is taken out so that waiting does not look like slow drawing. Should the
        // result be zero or less, AddFrame ignores it.
        const RenderQuality::Level next =
            m_Governor->AddFrame(std::chrono::duration<double>(now - m_LastFrame).count() - m_IdleSeconds);
        if (next != m_Level) {
            // Must run before ApplyQuality and the resets below, as it reports the level being
            // left and its frame count.
            LogFrameRate();
            Log::Info(std::string("Render: quality ") + RenderQuality::Name(m_Level) + " -> " +
                      RenderQuality::Name(next) + " (auto, frame times)");
            ApplyQuality(next);
            m_LevelSince = now;
            // The increment below makes this 1, so the current frame counts as the new level's
            // first, matching m_LevelSince.
            m_FramesAtLevel = 0;
        }
    }
    m_LastFrame = now;
    m_IdleSeconds = 0;
    ++m_Frames;
    ++m_FramesAtLevel;
}

void RenderSystem::SetQuality(RenderQuality::Level level) {
    m_Auto = false;
    m_Governor.reset();
    ApplyQuality(level);
}

void RenderSystem::SetAutoQuality() {
    m_Auto = true;
    // Dropping the governor also drops what it learned; the next EndFrame with a context starts a
    // new one from the renderer's name.
    m_Governor.reset();
}

void RenderSystem::ApplyQuality(RenderQuality::Level level) {
    m_Level = level;
    // Replaces the whole quality block, including a shadow map size given to SetShadowMapSize.
    m_Backend->Settings().quality = RenderQuality::Settings(level);
}

void RenderSystem::LogFrameRate() const {
    if (m_Frames < 2)
        return;
    auto rate = [](int64_t frames, Clock::time_point from, Clock::time_point to) {
        const double seconds = std::chrono::duration<double>(to - from).count();
        // N frames span N - 1 intervals: 61 frames over one second make 60 a second. A lone frame
        // spans no time and yields 0.
        return seconds > 0 ? static_cast<double>(frames - 1) / seconds : 0.0;
    };
    char line[200];
    std::snprintf(line, sizeof line,
                  "Render: %lld frames, %.1f frames a second; %.1f at quality %s (%lld frames)%s",
                  static_cast<long long>(m_Frames), rate(m_Frames, m_FirstFrame, m_LastFrame),
                  rate(m_FramesAtLevel, m_LevelSince, m_LastFrame), RenderQuality::Name(m_Level),
                  static_cast<long long>(m_FramesAtLevel), m_Auto ? ", auto" : "");
    Log::Info(line);
}

void RenderSystem::Render() {
    m_Backend->Render(m_UIProvider ? m_UIProvider() : nullptr, &m_Overlay);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    return m_Backend->SaveScreenshot(path);
}

void RenderSystem::SetKeepFrame(bool keep) {
    m_Backend->SetKeepFrame(keep);
}

void RenderSystem::SetAmbient(const Color& sky, const Color& ground) {
    m_Backend->Settings().skyAmbient = sky;
    m_Backend->Settings().groundAmbient = ground;
}

void RenderSystem::SetShadowMapSize(int texels) {
    // Negative sizes become 0, which turns shadows off.
    m_Backend->Settings().quality.shadowMapSize = texels > 0 ? texels : 0;
}

void RenderSystem::SetShadowDistance(float metres) {
    m_Backend->Settings().shadowDistance = metres;
}

Vector2 RenderSystem::MeasureText(std::string_view text, float fontSize) {
    if (Font* font = Font::Default())
        return font->Measure(text, fontSize);
    // Without a font, an average glyph width keeps layouts usable.
    size_t longest = 0, current = 0, lines = 1;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts
    // once. "ab\ncde" at size 10 has a longest line of 3 and 2 lines, giving 16.5 by 24; empty
    // text still gets one line's height.
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    return {0.55f * fontSize * static_cast<float>(longest), 1.2f * fontSize * static_cast<float>(lines)};
}

int RenderSystem::LastDrawCalls() const {
    return m_Backend->LastDrawCalls();
}

int RenderSystem::ShadowPasses() const {
    return m_Backend->ShadowPasses();
}

} // namespace pz
