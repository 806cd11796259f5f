#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFraming.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// A table, a cat at one end and a walk far behind it: wide, shallow and deep, like a level.
const std::vector<Vector3> kScene = {{-1.4f, 0.0f, -0.3f}, {-0.6f, 0.7f, 0.3f},  {1.2f, -0.9f, 0.8f},
                                     {3.6f, 0.8f, 2.4f},   {-0.9f, -0.9f, 2.4f}, {2.5f, 1.6f, 0.0f}};

struct Case {
    const char* what;
    int width, height;
    Rect frame;
    float verticalAnchor;
};

class CameraFramingTest : public test::EngineFixture {
protected:
    // Where the real camera, standing where the framing says, shows each point, in fractions.
    std::vector<Vector2> Seen(const CameraFraming::Request& request, const Vector3& position) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetPositionAndRotation(position, request.rotation);
        auto* camera = go->AddComponent<Camera>();
        camera->SetFieldOfView(request.fieldOfView);
        std::vector<Vector2> out;
        for (const Vector3& p : kScene) {
            const Vector3 s = camera->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0.0f) << "a point behind the camera";
            out.emplace_back(s.x / static_cast<float>(Screen::Width()),
                             s.y / static_cast<float>(Screen::Height()));
        }
        return out;
    }
};

} // namespace

// Every point lands inside the frame, the frame's binding axis is filled edge to edge, and the
// axis with room to spare places the points by the anchor: from tall phones to tablets.
TEST_F(CameraFramingTest, ThePointsFillTheFrameTightlyAndTheAnchorPlacesThem) {
    const Case cases[] = {
        {"9:21, whole screen, centred", 540, 1260, {0, 0, 1, 1}, 0.5f},
        {"9:19.5, under a HUD band, at the top", 600, 1300, {0.04f, 0.1f, 0.92f, 0.75f}, 1.0f},
        {"9:16, at the bottom", 720, 1280, {0.05f, 0.05f, 0.9f, 0.8f}, 0.0f},
        {"3:4, a notch's inset", 768, 1024, {0.1f, 0.0f, 0.85f, 0.9f}, 0.75f},
        {"landscape: the height binds", 1280, 720, {0, 0, 1, 1}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.width, c.height);
        CameraFraming::Request request;
        request.rotation = Math::LookRotation({0.0f, -1.05f, 6.5f});
        request.fieldOfView = 60.0f;
        request.aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        request.frame = c.frame;
        request.verticalAnchor = c.verticalAnchor;
        const auto position = CameraFraming::Fit(request, kScene);
        ASSERT_TRUE(position);
        const std::vector<Vector2> seen = Seen(request, *position);
        Vector2 lo{1e9f}, hi{-1e9f};
        for (const Vector2& s : seen) {
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        constexpr float kEps = 1e-3f;
        EXPECT_GE(lo.x, c.frame.x - kEps);
        EXPECT_LE(hi.x, c.frame.x + c.frame.width + kEps);
        EXPECT_GE(lo.y, c.frame.y - kEps);
        EXPECT_LE(hi.y, c.frame.y + c.frame.height + kEps);
        const float spareX = c.frame.width - (hi.x - lo.x), spareY = c.frame.height - (hi.y - lo.y);
        EXPECT_NEAR(std::min(spareX, spareY), 0.0f, kEps) << "no axis is filled: the camera stands too far";
        // The anchor moves the camera, so between the ends the points' depths bend its share.
        if (spareY > kEps) {
            const float placed = (lo.y - c.frame.y) / spareY; // 0 at the bottom, 1 at the top
            if (c.verticalAnchor == 0.0f || c.verticalAnchor == 1.0f)
                EXPECT_NEAR(placed, c.verticalAnchor, 0.01f);
            else
                EXPECT_NEAR(placed, c.verticalAnchor, 0.2f);
        }
        if (spareX > kEps)
            EXPECT_NEAR((lo.x - c.frame.x) / spareX, 0.5f, 0.2f);
    }
}

// A height band holds the camera where the fit has room, and gives way where it has none.
TEST_F(CameraFramingTest, AHeightBandHoldsTheCameraWithinTheFitsRoom) {
    Screen::SetSize(540, 1260);
    CameraFraming::Request request;
    request.rotation = Math::LookRotation({0.0f, -1.05f, 6.5f});
    request.aspect = 540.0f / 1260.0f;
    request.verticalAnchor = 1.0f; // on a tall screen this wants the camera low, under the floor
    const auto free = CameraFraming::Fit(request, kScene);
    ASSERT_TRUE(free);
    ASSERT_LT(free->y, 0.4f);
    request.minHeight = 0.4f;
    const auto held = CameraFraming::Fit(request, kScene);
    ASSERT_TRUE(held);
    EXPECT_NEAR(held->y, 0.4f, 1e-3f);
    const Vector3 aim = request.rotation * Vector3(0, 0, 1);
    EXPECT_NEAR(glm::dot(*held, aim), glm::dot(*free, aim), 1e-3f)
        << "the band moves the camera up, not back";
    // A band above anything that can still frame the points: the fit wins.
    request.minHeight = 500.0f;
    const auto over = CameraFraming::Fit(request, kScene);
    ASSERT_TRUE(over);
    for (const Vector2& s : Seen(request, *over))
        EXPECT_GE(s.y, -1e-3f);
}

// The lens moves the picture to its anchor and leaves the camera, the fit's tightness and the
// horizontal placement as they were: on a tall screen the room above the points is the anchor's.
TEST_F(CameraFramingTest, TheLensPutsThePointsAtItsAnchorWhereverTheCameraStands) {
    struct LensCase {
        const char* what;
        int width, height;
        float lensAnchor;
        float verticalAnchor; // where the camera stands
    };
    const LensCase cases[] = {
        {"9:21, under the top, camera low", 540, 1260, 1.0f, 0.75f},
        {"9:21, under the top, camera high", 540, 1260, 1.0f, 0.0f},
        {"9:19.5, on the bottom", 600, 1300, 0.0f, 0.75f},
        {"9:16, in the middle", 720, 1280, 0.5f, 0.75f},
        {"3:4, under the top", 768, 1024, 1.0f, 0.75f},
    };
    for (const LensCase& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.width, c.height);
        CameraFraming::Request request;
        request.rotation = Math::LookRotation({0.0f, -1.05f, 6.5f});
        request.aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        request.frame = Rect{0.04f, 0.1f, 0.92f, 0.75f};
        request.verticalAnchor = c.verticalAnchor;
        request.lensAnchor = c.lensAnchor;
        const auto position = CameraFraming::Fit(request, kScene);
        ASSERT_TRUE(position);
        const Vector2 shift = CameraFraming::LensShift(request, kScene, *position);
        EXPECT_EQ(shift.x, 0.0f);

        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetPositionAndRotation(*position, request.rotation);
        auto* camera = go->AddComponent<Camera>();
        Vector2 lo{1e9f}, hi{-1e9f}, plainLo{1e9f}, plainHi{-1e9f};
        for (const Vector3& p : kScene) {
            const Vector3 plain = camera->WorldToScreenPoint(p);
            plainLo = glm::min(plainLo, Vector2(plain) / Vector2(c.width, c.height));
            plainHi = glm::max(plainHi, Vector2(plain) / Vector2(c.width, c.height));
        }
        camera->SetLensShift(shift);
        for (const Vector3& p : kScene) {
            const Vector3 s = camera->WorldToScreenPoint(p);
            lo = glm::min(lo, Vector2(s) / Vector2(c.width, c.height));
            hi = glm::max(hi, Vector2(s) / Vector2(c.width, c.height));
        }
        constexpr float kEps = 1e-3f;
        const float spare = request.frame.height - (hi.y - lo.y);
        ASSERT_GT(spare, 0.05f) << "the width binds on a portrait screen";
        EXPECT_NEAR(lo.y, request.frame.y + spare * c.lensAnchor, kEps);
        EXPECT_NEAR(hi.y - lo.y, plainHi.y - plainLo.y, kEps) << "the shift only moves the picture";
        EXPECT_NEAR(lo.x, plainLo.x, kEps);
        EXPECT_NEAR(hi.x, plainHi.x, kEps);
        Destroy(go);
    }
}

TEST_F(CameraFramingTest, NothingToFrameOrNoFrameGivesNoPosition) {
    CameraFraming::Request request;
    EXPECT_FALSE(CameraFraming::Fit(request, {}));
    request.frame = Rect{0, 0, 0, 1};
    EXPECT_FALSE(CameraFraming::Fit(request, kScene));
    request.frame = Rect{0, 0, 1, 1};
    request.aspect = 0.0f;
    EXPECT_FALSE(CameraFraming::Fit(request, kScene));
    request.aspect = 1.0f;
    request.fieldOfView = 180.0f;
    EXPECT_FALSE(CameraFraming::Fit(request, kScene));
}
