#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class LoadingSceneTest : public test::EngineFixture {};
} // namespace

// The loading screen is drawn while the game scene, and its camera, are still being built: without
// a main camera of its own the first frames log that none is tagged and draw only the UI.
TEST_F(LoadingSceneTest, TheLoadingScreenHasItsOwnMainCamera) {
    content::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadScene("Loading").IsValid());
    Step();
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    int tagged = 0;
    for (const Camera* c : GameObject::FindObjectsOfType<Camera>())
        tagged += c->GetGameObject().CompareTag(Camera::kMainCameraTag);
    EXPECT_EQ(tagged, 1);
}
