/*
 * Front end that holds the UI provider, the overlay and the settings setters, and hands the
 * drawing to its RenderBackend. Setters just store values, which the next Render reads. Live
 * systems register themselves in s_Systems, a list of non-owning pointers from which Current picks
 * the newest.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"

namespace pz {
namespace {
std::vector<RenderSystem*> s_Systems; // alive, in creation order
} // namespace

RenderSystem::RenderSystem() : m_Backend(std::make_unique<RenderBackend>()) {
    s_Systems.push_back(this);
}

RenderSystem::~RenderSystem() {
    // Removes this system wherever it stands: with A then B alive, destroying B makes A current
    // again, while destroying A leaves B current.
    std::erase(s_Systems, this);
}

RenderSystem* RenderSystem::Current() {
    return s_Systems.empty() ? nullptr : s_Systems.back();
}

void RenderSystem::EndFrame() {
    Render();
}

void RenderSystem::Render() {
    // The provider runs before the backend checks for a context, so it is called even when nothing
    // gets drawn. Its list must stay valid until this call returns.
    m_Backend->Render(m_UIProvider ? m_UIProvider() : nullptr, &m_Overlay);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    return m_Backend->SaveScreenshot(path);
}

void RenderSystem::SetAmbient(const Color& sky, const Color& ground) {
    m_Backend->Settings().skyAmbient = sky;
    m_Backend->Settings().groundAmbient = ground;
}

void RenderSystem::SetShadowMapSize(int texels) {
    // Negative sizes become 0, the value SceneRenderer::Draw reads as no shadows.
    m_Backend->Settings().shadowMapSize = texels > 0 ? texels : 0;
}

void RenderSystem::SetShadowDistance(float metres) {
    m_Backend->Settings().shadowDistance = metres;
}

Vector2 RenderSystem::MeasureText(std::string_view text, float fontSize) {
    if (Font* font = Font::Default())
        return font->Measure(text, fontSize);
    // Without a font, an average glyph width keeps layouts usable.
    size_t longest = 0, current = 0, lines = 1;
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

} // namespace pz
