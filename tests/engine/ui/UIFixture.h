#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIInput.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {

// A fresh engine with a 720x1280 screen and helpers to build small UI trees.
class UIFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(720, 1280);
        Screen::SetSafeArea(Rect{});
        UI::Reset();
        UIInput::Reset();
    }
    void TearDown() override {
        UIInput::Reset();
        UI::Reset();
        EngineFixture::TearDown();
    }

    static RectTransform& RectOf(GameObject* go) { return static_cast<RectTransform&>(go->GetTransform()); }

    static GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        go->AddComponent<Canvas>()->SetSortOrder(sortOrder);
        return go;
    }

    // An element under parent, centred on its anchors at `position`, `size` large.
    static GameObject* MakeElement(const std::string& name, GameObject* parent, Vector2 position = {0, 0},
                                   Vector2 size = {100, 100}) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent->GetTransform());
        RectOf(go).SetSizeDelta(size);
        RectOf(go).SetAnchoredPosition(position);
        return go;
    }

    static Image* MakeImage(const std::string& name, GameObject* parent, Vector2 position = {0, 0},
                            Vector2 size = {100, 100}) {
        return MakeElement(name, parent, position, size)->AddComponent<Image>();
    }

    // Screen point of the centre of the screen (a canvas child at anchored (0, 0) sits there).
    static Vector2 Centre() { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }
};

} // namespace pz::test
