/*
 * Checks loading and unloading of scenes: single and additive, at once and on the next frame, with
 * objects that outlive a load and with the events raised. SetUp registers builders for three small
 * scenes, each making one object with a Marker. The number of destroyed Markers therefore tells
 * how many scene contents were torn down. The fixture's own scene, TestScene, is loaded when each
 * test begins and counts in the results.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
int g_Destroyed = 0;
class Marker : public Component {
protected:
    void OnDestroy() override { ++g_Destroyed; }
};

class SceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The counter is global, so destructions in an earlier test would otherwise carry over.
        g_Destroyed = 0;
        // The builder keeps only the pointer, which stays valid after the loop because it points
        // to a string literal.
        for (const char* name : {"S1", "S2", "S3"})
            SceneManager::RegisterBuilder(name, [name](Scene) {
                GameObject::Create(std::string(name) + "-object")->AddComponent<Marker>();
            });
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::SceneCount(); ++i)
            out.push_back(SceneManager::GetSceneAt(i).Name());
        return out;
    }
};
} // namespace

TEST_F(SceneTest, SingleLoadReplacesAndAdditiveStacks) {
    // Without a mode the load is a single one: it also replaces TestScene.
    SceneManager::LoadScene("S1");
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "S1");
    ASSERT_NE(GameObject::Find("S1-object"), nullptr);
    EXPECT_EQ(GameObject::Find("S1-object")->GetScene().Name(), "S1");

    const Scene s2 = SceneManager::LoadScene("S2", LoadSceneMode::Additive);
    SceneManager::LoadScene("S3", LoadSceneMode::Additive);
    EXPECT_EQ(Names(), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "S1") << "additive loads keep the active scene";

    // Loads a new S2 while the old one is still there. The name is the same but the scene is not,
    // so the handle s2 does not carry over to it.
    SceneManager::LoadScene("S2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"S2"}));
    EXPECT_FALSE(s2.IsValid()) << "a replaced scene's handle reads invalid";
    // One Marker each from S1, S2 and S3, all destroyed within the call, without a Step.
    EXPECT_EQ(g_Destroyed, 3);
}

TEST_F(SceneTest, AsynchronousLoadAndUnloadCompleteOnTheNextFrame) {
    auto load = SceneManager::LoadSceneAsync("S1", LoadSceneMode::Additive);
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->IsDone());
    // Only TestScene; the requested scene does not count before it is loaded.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(Names(), (std::vector<std::string>{"TestScene", "S1"}));

    const Scene s1 = SceneManager::GetSceneByName("S1");
    auto unload = SceneManager::UnloadSceneAsync(s1);
    ASSERT_TRUE(unload);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(s1), nullptr) << "already unloading";
    // A scene waiting to be unloaded is still counted until the next frame.
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(Names(), (std::vector<std::string>{"TestScene"}));
    EXPECT_EQ(g_Destroyed, 1);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(s1), nullptr) << "gone";
}

TEST_F(SceneTest, SurvivingObjectsOutliveSingleLoads) {
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::Create("Child", &keeper->GetTransform());
    // Moves the whole tree: the child, not passed itself, ends up in the surviving scene with its
    // parent.
    KeepAcrossSceneLoads(keeper);
    GameObject* local = GameObject::Create("Local");
    Ref<GameObject> keeperRef(keeper), localRef(local);
    SceneManager::LoadScene("S1");
    Step();
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(localRef);
    // keeper may still be used as a raw pointer here because the Ref check above showed that it
    // survived.
    EXPECT_EQ(keeper->GetScene(), SceneManager::DontDestroyScene());
    EXPECT_EQ(GameObject::Find("Child")->GetScene(), SceneManager::DontDestroyScene());
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "the surviving scene is not counted";
}

TEST_F(SceneTest, UnknownSceneLogsAndLoadsNothing) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere").IsValid());
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded"));
    // The failed single load leaves the current scene in place instead of unloading it first.
    EXPECT_EQ(Names(), (std::vector<std::string>{"TestScene"}));
}

TEST_F(SceneTest, LoadAndUnloadEventsNameTheScene) {
    std::vector<std::string> events;
    auto a = SceneManager::SceneLoaded.Subscribe([&](Scene s) { events.push_back("+" + s.Name()); });
    auto b = SceneManager::SceneUnloaded.Subscribe([&](Scene s) { events.push_back("-" + s.Name()); });
    SceneManager::LoadScene("S1");
    SceneManager::LoadScene("S2", LoadSceneMode::Additive);
    // The old scene's unload is reported before the new scene's load, and its name can still be
    // read in the handler. The additive load unloads nothing, so it adds only "+S2".
    EXPECT_EQ(events, (std::vector<std::string>{"-TestScene", "+S1", "+S2"}));
}
