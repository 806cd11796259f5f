/*
 * Checks how animation curves are evaluated and how UITranslation flies objects from an origin to
 * a destination along them. A test adjusts the fixture's flight, calls Translate, then moves time
 * on in steps of kDt and reads positions, active flags and the callback count. Translate takes the
 * first step itself, so samples read right after it are already one step into the run. The UI
 * tests add a camera and a canvas, which bring in the conversion between screen and world
 * positions.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/widgets/AnimationCurve.h"
#include "game/widgets/UITranslation.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

// A frame step that binary floats hold exactly, so curve times land on their keys.
constexpr double kDt = 0.0625;

// Covers interpolation between keys, the held values outside them, and key order.
TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
    // A key holds time, value, incoming tangent and outgoing tangent. An infinite tangent between
    // two keys turns interpolation off, so the curve stays at 2 until the key at 1 and still reads
    // 2 at 0.9.
    const AnimationCurve stepped{{0.0f, 2.0f, 0.0f, INFINITY}, {1.0f, 5.0f, INFINITY, 0.0f}};
    const AnimationCurve unsorted{{1.0f, 10.0f}, {0.0f, 0.0f}, {0.5f, 4.0f}};
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // Linear from (0, 0) to (2, 8) rises 4 per second, giving 2 at 0.5. The ease follows 3t² -
    // 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625. Outside the keys the nearest end value holds,
    // and a curve without keys gives 0.
    const std::vector<Case> cases = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 8), 0.5f, 2.0f},
        {"before the first key", AnimationCurve::Linear(1, 3, 2, 8), 0.0f, 3.0f},
        {"after the last key", AnimationCurve::Linear(0, 0, 2, 8), 5.0f, 8.0f},
        {"ease in and out", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 0.7f), 0.3f, 0.7f},
        {"stepped key holds", stepped, 0.9f, 2.0f},
        {"keys sorted on insertion", unsorted, 0.5f, 4.0f},
        {"no keys", AnimationCurve{}, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    // The key listed last is at 0.5, so a duration of 1 shows that the time order counts, not the
    // order given.
    EXPECT_FLOAT_EQ(unsorted.Duration(), 1.0f);
}

// Sets up one flight of 8 units along +x that lasts one second and has no sideways offset. Tests
// add flyers and change its fields before calling Translate.
class UITranslationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(Rect{});
        UI::Reset();
        // A fixed seed repeats the same random draws in each run, so the checks on spawn counts
        // and spreads give a steady result.
        Random::InitState(11);
        m_Origin = GameObject::Create("Origin");
        m_Destination = GameObject::Create("Destination");
        // With a path of 8 units, x / 8 is the share of the distance covered.
        m_Destination->GetTransform().SetPosition({8, 0, 0});
        m_Flight = GameObject::Create("Flight")->AddComponent<UITranslation>();
        m_Flight->Origin = &m_Origin->GetTransform();
        m_Flight->Destination = &m_Destination->GetTransform();
        // The distance curve gives the share of the path covered at each time, and its length sets
        // the flight time. The offset curve spans the same 0 to 1 because curves of different
        // lengths are refused.
        m_Flight->Distance = {AnimationCurve::Linear(0, 0, 1, 1)};
        m_Flight->Offset = {AnimationCurve::Constant(0, 1, 0)};
        // Routines started between frames take the last frame's step.
        Step(1, kDt);
    }
    // Undoes SetUp in reverse: the UI state is cleared while the engine fixture is still up.
    void TearDown() override {
        UI::Reset();
        EngineFixture::TearDown();
    }

    // Adds an inactive object to the flight's targets. The order of calls matters, since an
    // object's place in the list sets how many delays it waits.
    GameObject* Flyer(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        m_Flight->SceneTargets.emplace_back(go);
        return go;
    }

    GameObject* m_Origin = nullptr;
    GameObject* m_Destination = nullptr;
    UITranslation* m_Flight = nullptr;
    int m_Callbacks = 0;
};

TEST_F(UITranslationTest, EveryObjectFollowsTheSamePathShiftedByItsDelay) {
    // Arcs to the left of the straight path (+y for a flight along +x), a quarter of its length.
    m_Flight->Offset = {AnimationCurve{{0, 0}, {0.5f, 0.25f}, {1, 0}}};
    m_Flight->DelayBetweenActivations = 0.25f; // four frames
    std::vector<GameObject*> flyers = {Flyer("A"), Flyer("B"), Flyer("C")};

    ASSERT_TRUE(m_Flight->Translate([this] { ++m_Callbacks; }));
    std::vector<std::vector<Vector3>> paths(flyers.size());
    // Frame 0 is read after the step taken inside Translate, hence frame + 1 in the check: B shows
    // from frame 3 and C from frame 7. The limit of 40 ends the loop if the callback does not
    // come.
    for (int frame = 0; frame < 40 && m_Callbacks == 0; ++frame) {
        for (size_t i = 0; i < flyers.size(); ++i) {
            // Inactive until its start, then on the path.
            EXPECT_EQ(flyers[i]->ActiveSelf(), frame + 1 >= static_cast<int>(4 * i)) << i << " at " << frame;
            if (flyers[i]->ActiveSelf())
                paths[i].push_back(flyers[i]->GetTransform().Position());
        }
        Step(1, kDt);
    }
    ASSERT_EQ(m_Callbacks, 1);
    // Sample 7 is the eighth step, 8 x 0.0625 = 0.5 s. Halfway along 8 units is x = 4, and a
    // quarter of 8 is y = 2.
    const Vector3 middle = paths[0][7]; // t = 0.5: halfway along, a quarter of the length aside
    EXPECT_NEAR(middle.x, 4.0f, 1e-4f);
    EXPECT_NEAR(middle.y, 2.0f, 1e-4f);
    // The first flyer was first seen one step into its flight, the later ones at their start.
    for (size_t i = 1; i < flyers.size(); ++i) {
        // The loop below reads index k + 1 up to 16, so 17 samples must exist. Sample k + 1 of a
        // later flyer and sample k of the first are both k + 1 steps into their flights.
        ASSERT_GE(paths[i].size(), 17u);
        for (size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(glm::distance(paths[i][k + 1], paths[0][k]), 0.0f, 1e-4f) << i << " " << k;
    }
    for (GameObject* go : flyers) {
        EXPECT_TRUE(go->ActiveSelf()); // no completion flag: they stay where they landed
        EXPECT_NEAR(glm::distance(go->GetTransform().Position(), Vector3(8, 0, 0)), 0.0f, 1e-4f);
    }
    Step(5, kDt);
    EXPECT_EQ(m_Callbacks, 1);
}

TEST_F(UITranslationTest, HideOnCompletionParksArrivalsButItsOwnObjectOnlyAtTheEnd) {
    m_Flight->HideOnCompletion = true;
    m_Flight->DelayBetweenActivations = 0.5f;
    GameObject& self = m_Flight->GetGameObject();
    // The flight's own object goes first in the list and so starts without delay, ending at 1 s.
    // Other starts 0.5 s later and ends at 1.5 s, which leaves a stretch where the first has
    // arrived and the run is still going.
    m_Flight->SceneTargets.emplace_back(&self);
    GameObject* other = Flyer("Other");

    ASSERT_TRUE(m_Flight->Translate([this] { ++m_Callbacks; }));
    Simulate(1.125, kDt); // past the end of its own curve, the other half way
    EXPECT_TRUE(self.ActiveSelf());
    EXPECT_TRUE(other->ActiveSelf());
    Simulate(0.375, kDt); // the other arrives: parked at once, a frame before the run completes
    EXPECT_FALSE(other->ActiveSelf());
    EXPECT_EQ(m_Callbacks, 0);
    Step(1, kDt);
    EXPECT_EQ(m_Callbacks, 1);
    EXPECT_FALSE(self.ActiveSelf());
}

TEST_F(UITranslationTest, SpawnCountGivesCopiesNamedByIndexUnderTheDestination) {
    // The initializer of a local static runs once per process, so the template is registered once
    // even if the test is repeated.
    static const bool registered = [] {
        Resources::RegisterTemplate("FlyCoin", [](GameObject&) {});
        return true;
    }();
    ASSERT_TRUE(registered);
    m_Flight->SpawnTemplate = "FlyCoin";
    m_Flight->SpawnCount = {3.9f, 5.2f}; // whole parts: 3 to 5
    m_Flight->DelayBetweenActivations = 0.125f;
    m_Flight->DestroyOnCompletion = true;

    std::set<size_t> counts;
    // Repeats the run so that each possible count turns up. Five copies need 4 x 0.125 + 1 = 1.5
    // s, so the 2 s simulated below end one run before the next begins.
    for (int run = 0; run < 30; ++run) {
        ASSERT_TRUE(m_Flight->Translate());
        // This refers to the live child list, which empties when the copies are destroyed, so it
        // is read only before time moves on.
        const auto& copies = m_Destination->GetTransform().Children();
        counts.insert(copies.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i]->GetGameObject().Name(), "FlyCoin_" + std::to_string(i));
            EXPECT_EQ(copies[i]->GetGameObject().ActiveSelf(), i == 0); // the rest wait for their start
        }
        Simulate(2.0, kDt);
        EXPECT_EQ(m_Destination->GetTransform().ChildCount(), 0u) << "destroyed on completion";
    }
    // Comparing whole sets requires 3, 4 and 5 each to occur and rules out other counts, such as 6
    // from rounding 5.2 up.
    EXPECT_EQ(counts, (std::set<size_t>{3, 4, 5}));
}

TEST_F(UITranslationTest, TwoDistanceCurvesBlendWithOneWeightPerObject) {
    m_Flight->Distance = {AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::EaseInOut(0, 0, 1, 1)};
    std::vector<GameObject*> flyers = {Flyer("A"), Flyer("B")};
    ASSERT_TRUE(m_Flight->Translate());
    // -1 marks a weight not read yet; a real one lies between 0 and 1.
    std::vector<float> weights(flyers.size(), -1.0f);
    // Starts at 1 to match the step already taken in Translate, so that t is the flyers' own curve
    // time.
    for (int frame = 1; frame < 15; ++frame) {
        const float t = static_cast<float>(frame * kDt);
        const float a = m_Flight->Distance[0].Evaluate(t);
        const float b = m_Flight->Distance[1].Evaluate(t);
        for (size_t i = 0; i < flyers.size(); ++i) {
            const float d = flyers[i]->GetTransform().Position().x / 8.0f;
            if (std::fabs(a - b) < 0.02f)
                continue; // too close to read the weight back
            // Solves d = w * a + (1 - w) * b for w. At t = 0.25, a is 0.25 and b is 0.15625, so a
            // flyer at 0.203125 has weight 0.5. At t = 0.5 both curves give 0.5 and the division
            // would be by zero, which is why near-equal values are skipped above.
            const float weight = (d - b) / (a - b);
            EXPECT_GE(weight, -1e-3f);
            EXPECT_LE(weight, 1.0f + 1e-3f);
            if (weights[i] < 0)
                weights[i] = weight;
            EXPECT_NEAR(weight, weights[i], 2e-3f)
                << "object " << i << " changed its spread at frame " << frame;
        }
        Step(1, kDt);
    }
    // Each object draws its own weight; a single weight for the whole run would make the two
    // equal.
    EXPECT_NE(weights[0], weights[1]);
}

TEST_F(UITranslationTest, InvalidCurvesLogTheirFaultAndMoveNothing) {
    using Curves = std::vector<AnimationCurve>;
    const AnimationCurve one = AnimationCurve::Linear(0, 0, 1, 1);
    struct Case {
        Curves distance;
        Curves offset;
        const char* message;
    };
    // The first two cases mix curve lengths, among the distance curves and then between distance
    // and offset. The next two exceed the limit of two curves, and the last has none.
    const std::vector<Case> cases = {
        {{one, AnimationCurve::Linear(0, 0, 2, 1)},
         {},
         "Invalid timelines. All animation curves (distance, offset)"},
        {{one}, {AnimationCurve::Linear(0, 0, 0.5f, 1)}, "Invalid timelines."},
        {{one, one, one},
         {},
         "You can only specify up to two distance animation curves for randomizing spread."},
        {{one},
         {one, one, one},
         "You can only specify up to two offset animation curves for randomizing spread."},
        {{}, {}, "has no distance curve"},
    };
    GameObject* flyer = Flyer("Flyer");
    // A spot off the flight path, so even a single step of movement would change the position
    // checked at the end.
    flyer->GetTransform().SetPosition({1, 2, 3});
    for (const Case& c : cases) {
        // Without clearing, "Invalid timelines." could be matched by the message left from the
        // first case.
        m_Log->Clear();
        m_Flight->Distance = c.distance;
        m_Flight->Offset = c.offset;
        EXPECT_FALSE(m_Flight->Translate([this] { ++m_Callbacks; })) << c.message;
        EXPECT_TRUE(m_Log->Contains(LogLevel::Error, c.message)) << c.message;
    }
    // An inactive translation is simply not run.
    m_Flight->Distance = {one};
    m_Flight->Offset = {};
    m_Flight->GetGameObject().SetActive(false);
    EXPECT_FALSE(m_Flight->Translate([this] { ++m_Callbacks; }));

    // Runs longer than the one-second flight to catch a routine that started despite the refusal.
    // The callback stays silent too, so a caller must look at the return value of Translate.
    Simulate(2.0, kDt);
    EXPECT_EQ(m_Callbacks, 0);
    EXPECT_FALSE(flyer->ActiveSelf());
    EXPECT_EQ(flyer->GetTransform().Position(), Vector3(1, 2, 3));
}

// Adds a main camera and a canvas to the flight fixture, for elements placed in screen pixels.
class UITranslationUITest : public UITranslationTest {
protected:
    // The base SetUp must come first, since it resets the UI and sets the 1080 x 1920 screen that
    // the canvas is then sized to.
    void SetUp() override {
        UITranslationTest::SetUp();
        // Looks along +z from 10 units in front of the z = 0 plane.
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera->AddComponent<Camera>();
        camera->GetTransform().SetPosition({0, 0, -10});
        m_Canvas = GameObject::CreateWith<RectTransform>("Canvas");
        m_Canvas->AddComponent<Canvas>();
        UI::UpdateLayout(); // sized to the screen before anything is placed on it
    }
    // Creates an 80 x 80 element under the canvas. The position is given in screen pixels, with
    // (540, 960) at the centre.
    GameObject* Element(const std::string& name, Vector3 screen) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, &m_Canvas->GetTransform());
        static_cast<RectTransform&>(go->GetTransform()).SetSizeDelta({80, 80});
        go->GetTransform().SetPosition(screen);
        return go;
    }
    GameObject* m_Canvas = nullptr;
};

TEST_F(UITranslationUITest, WorldPositionOfAnElementLiesUnderItOnItsPlane) {
    // Half of the 60-degree view: the top edge lies 10 x tan 30 = 5.77 above the centre at
    // distance 10, and 6.93 at distance 12.
    const float tan30 = std::tan(30.0f * Math::Deg2Rad);
    struct Case {
        Vector3 screen;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{540, 960, 0}, {0, 0, 0}},            // screen centre, straight ahead
        {{540, 1920, 0}, {0, 10 * tan30, 0}},  // top edge of a 60-degree view
        {{540, 1920, -2}, {0, 12 * tan30, 2}}, // the plane z = -(element z)
    };
    for (const Case& c : cases) {
        const Vector3 world = UITranslation::GetWorldPosition(&Element("E", c.screen)->GetTransform());
        EXPECT_NEAR(glm::distance(world, c.expected), 0.0f, 1e-3f) << c.screen.y << " " << c.screen.z;
    }
    // An object outside the canvas already has a world position, which comes back unchanged; null
    // gives zero.
    EXPECT_EQ(UITranslation::GetWorldPosition(&m_Destination->GetTransform()), Vector3(8, 0, 0));
    EXPECT_EQ(UITranslation::GetWorldPosition(nullptr), Vector3(0, 0, 0));

    // With the main camera inactive the conversion cannot be done: it logs an error naming the
    // element and returns zero.
    GameObject::Find("Main Camera")->SetActive(false);
    EXPECT_EQ(UITranslation::GetWorldPosition(&Element("Lost", {100, 100, 0})->GetTransform()),
              Vector3(0, 0, 0));
    EXPECT_TRUE(
        m_Log->Contains(LogLevel::Error, "Unable to convert Lost.name ui position to world position"));
}

TEST_F(UITranslationUITest, ElementsAndSceneObjectsFlyAsTwoGroups) {
    GameObject* from = Element("From", {540, 960, 0});
    GameObject* to = Element("To", {540, 1920, 0});
    m_Flight->Origin = &from->GetTransform();
    m_Flight->Destination = &to->GetTransform();
    GameObject* icon = Element("Icon", {0, 0, 0});
    icon->SetActive(false);
    GameObject* prop = Flyer("Prop");
    // Replaces the whole list, including the entry Flyer has just added, so the prop flies once.
    m_Flight->SceneTargets = {icon, prop};

    ASSERT_TRUE(m_Flight->Translate([this] { ++m_Callbacks; }));
    Simulate(1.5, kDt);
    // The callback runs separately for the canvas group and the scene group, so a caller with
    // mixed targets must expect two calls.
    EXPECT_EQ(m_Callbacks, 2); // one per group
    // The element flies in canvas coordinates, the prop in the world under the same points.
    EXPECT_NEAR(glm::distance(icon->GetTransform().Position(), Vector3(540, 1920, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(
        glm::distance(prop->GetTransform().Position(), UITranslation::GetWorldPosition(&to->GetTransform())),
        0.0f, 1e-3f);
    // The expected height is about 5.77. This rules out the case where the conversion fell back to
    // zero and the comparison above matched zero with zero.
    EXPECT_GT(prop->GetTransform().Position().y, 5.0f);
}

} // namespace
