/*
 * Tests the camera's mapping between world and screen, its lens shift, its aspect and the choice
 * of the main camera. Screen points are in pixels from the bottom-left corner, with the depth in
 * front of the camera as z. The fixture sets a 540 by 960 screen before each test, and the
 * expected pixel values depend on it: the centre is (270, 480). Cameras are made through one
 * helper, which also tags them for the main camera lookup.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class CameraTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
    }
    Camera* MakeCamera(const Vector3& position, const Vector3& euler, bool orthographic = false) {
        GameObject* go = GameObject::Create("Camera");
        // The tag is what lets Camera::Main() find this camera; the untagged one in the last test
        // is passed over.
        go->SetTag("MainCamera");
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetEulerAngles(euler);
        auto* camera = go->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        return camera;
    }
};

// The tolerance applies to each axis separately, so for screen points it means pixels in x and y
// but world units in z.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST_F(CameraTest, ScreenCentreIsForwardAndAxesMatchTheScreen) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // A point 5 units straight ahead lands at the centre of the screen and keeps its depth of 5 as
    // z.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {270, 480, 5}, 1e-3f);
    Vector3 right = camera->WorldToScreenPoint({1, 0, 5});
    Vector3 up = camera->WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 270); // +x is to the right, origin at the bottom-left
    EXPECT_GT(up.y, 480);
    // Vertical field of view: a point at the top edge is tan(fov/2) * distance up.
    Vector3 top = camera->WorldToScreenPoint({0, 5 * std::tan(30 * Math::Deg2Rad), 5});
    // With a 60 degree field of view the half-height at distance 5 is 5 * tan(30°), about 2.89,
    // and that maps to the full 960 pixels.
    EXPECT_NEAR(top.y, 960, 1e-2f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -3}).z, 0); // behind the camera
}

TEST_F(CameraTest, WorldToScreenAndRayRoundTrip) {
    struct Case {
        Vector3 position, euler;
        bool orthographic;
        Vector2 lensShift;
    };
    // The poses include a roll, a camera looking straight down and orthographic cameras, and the
    // last two add a lens shift, which both inverse mappings have to undo.
    for (const Case& c :
         {Case{{0, 2, -6}, {20, 0, 0}, false, {0, 0}}, Case{{1.5f, 3, -4}, {35, -25, 5}, false, {0, 0}},
          Case{{0, 4, 0}, {90, 0, 0}, false, {0, 0}}, Case{{-2, 1, -3}, {10, 30, 0}, true, {0, 0}},
          Case{{0, 2, -6}, {20, 0, 0}, false, {0.1f, 0.45f}},
          Case{{-2, 1, -3}, {10, 30, 0}, true, {-0.3f, 0.2f}}}) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z
                                        << (c.orthographic ? " ortho" : " persp") << " shift "
                                        << c.lensShift.x << "," << c.lensShift.y);
        Camera* camera = MakeCamera(c.position, c.euler, c.orthographic);
        camera->SetLensShift(c.lensShift);
        for (const Vector3& world :
             {Vector3(0.3f, 0.5f, 1.2f), Vector3(-1, 0, 2), Vector3(0.7f, 1.1f, -0.4f)}) {
            Vector3 screen = camera->WorldToScreenPoint(world);
            // The round trip only makes sense for points in front of the camera, so a badly placed
            // test point stops the test here.
            ASSERT_GT(screen.z, 0);
            // The depth in z is what makes the inverse unique; the ray below gets only x and y and
            // so gives a whole line.
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);

            Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            // Unit length is what turns the dot product below into a distance along the ray.
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray passes through the world point, in front of its origin.
            float along = glm::dot(world - ray.origin, ray.direction);
            EXPECT_GT(along, 0);
            ExpectNear(ray.GetPoint(along), world, 1e-3f);
        }
        Destroy(&camera->GetGameObject());
        Step();
    }
}

// A shifted lens moves the whole picture by the shift, in half-screens, and nothing else: the
// camera's axis lands at the centre plus the shift and sizes on the screen stay.
TEST_F(CameraTest, ALensShiftMovesThePictureWithoutTurningIt) {
    Camera* camera = MakeCamera({0, 1, -5}, {8, 0, 0});
    const Vector3 axis = camera->GetTransform().Position() + camera->GetTransform().Forward() * 5.0f;
    const std::vector<Vector3> points = {axis, {1, 0.2f, 1}, {-0.7f, 1.5f, 2}};
    std::vector<Vector3> plain;
    for (const Vector3& p : points)
        plain.push_back(camera->WorldToScreenPoint(p));
    // The first point lies on the camera's axis, so unshifted it must be at the centre of the
    // screen.
    ExpectNear(plain[0], {270, 480, 5}, 1e-2f);
    camera->SetLensShift({-0.25f, 0.5f});
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // Half the screen is 270 by 480 pixels, so the shift moves every point by -67.5 and +240
        // whatever its depth; the axis point lands at (202.5, 720).
        ExpectNear(camera->WorldToScreenPoint(points[i]), plain[i] + Vector3(-0.25f * 270, 0.5f * 480, 0),
                   1e-2f);
    }
    // The new camera has the same pose and no shift. Exactly equal view matrices show that the
    // shift is not a change of position or rotation.
    EXPECT_EQ(camera->ViewMatrix(), MakeCamera({0, 1, -5}, {8, 0, 0})->ViewMatrix())
        << "the camera did not move";
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    Vector3 before = camera->WorldToScreenPoint({1, 0, 5});
    Screen::SetSize(1080, 1920); // same aspect, twice the pixels
    // The origin is a corner of the screen, so with twice the pixels the coordinate itself
    // doubles, not just its offset from the centre.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, 5}).x, before.x * 2, 1e-2f);
    Screen::SetSize(960, 540);
    // The existing camera has to pick up the new size, about 1.78 instead of 0.5625.
    EXPECT_NEAR(camera->Aspect(), 960.0f / 540.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    GameObject::Create("Untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), first);
    // Disabling the component is enough to pass the role on to the next tagged camera.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // An inactive object rules its camera out too, even though the component was not disabled; the
    // first is still off, so none is left.
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
