#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "nodes/BCSceneNodeAnimatorFactory.h"
#include "nodes/BCSceneNodeFactory.h"
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/CSceneManager.h"

#include <gtest/gtest.h>

using namespace vuz::scene;

TEST(SceneRegistration, GameFactoriesComeAfterTheEnginesAndTheCameraIsKept)
{
    CSceneManager* manager = new CSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
    Root* root = Root::GetSingleton();
    root->RegisterSceneManager(manager);

    EXPECT_EQ(root->m_sceneManager, manager);
    EXPECT_EQ(root->m_camera, nullptr) << "no camera is active yet";
    ASSERT_EQ(manager->getRegisteredSceneNodeFactoryCount(), 2u);
    EXPECT_NE(dynamic_cast<CDefaultSceneNodeFactory*>(manager->getSceneNodeFactory(0)), nullptr);
    EXPECT_NE(dynamic_cast<BCSceneNodeFactory*>(manager->getSceneNodeFactory(1)), nullptr);
    EXPECT_EQ(manager->getSceneNodeFactory(2), nullptr);
    ASSERT_EQ(manager->getRegisteredSceneNodeAnimatorFactoryCount(), 2u);
    EXPECT_NE(dynamic_cast<CDefaultSceneNodeAnimatorFactory*>(manager->getSceneNodeAnimatorFactory(0)), nullptr);
    EXPECT_NE(dynamic_cast<BCSceneNodeAnimatorFactory*>(manager->getSceneNodeAnimatorFactory(1)), nullptr);

    SAFE_DELETE(Root::Instance());
    manager->drop();
}
