/*
 * Checks what Root does with a scene manager registered on it: it keeps the manager, has no camera
 * yet, and puts the game's node and animator factories behind the engine's own. The first test
 * registers a bare manager, the second the manager of a recording device, whose timer supplies the
 * start time of an animator made by the game's factory. Both delete the Root singleton at the end,
 * so that one test's root does not reach the next.
 */
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "core/ITimer.h"
#include "nodes/BCSceneNodeAnimatorFactory.h"
#include "nodes/BCSceneNodeAnimatorUV.h"
#include "nodes/BCSceneNodeFactory.h"
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/CSceneManager.h"

#include "game/common/draw2d/GraphicsFixtures.h"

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
    // An index equal to the count gives null, so a caller may probe past the last factory.
    EXPECT_EQ(manager->getSceneNodeFactory(2), nullptr);
    ASSERT_EQ(manager->getRegisteredSceneNodeAnimatorFactoryCount(), 2u);
    EXPECT_NE(dynamic_cast<CDefaultSceneNodeAnimatorFactory*>(manager->getSceneNodeAnimatorFactory(0)), nullptr);
    EXPECT_NE(dynamic_cast<BCSceneNodeAnimatorFactory*>(manager->getSceneNodeAnimatorFactory(1)), nullptr);

    // The root still points at the manager here, so it goes first and the test gives up its own
    // reference afterwards.
    SAFE_DELETE(Root::Instance());
    manager->drop();
}

TEST(SceneRegistration, TheGameAnimatorsStartAtTheDeviceTimersTime)
{
    test::RecordingDevice* device = new test::RecordingDevice();
    Root* root = Root::GetSingleton();
    root->m_device = device;
    root->RegisterSceneManager(device->getSceneManager());

    // The time must be set before the animator is made, since the start time is what is checked.
    device->getTimer()->setTime(4321);
    ISceneNodeAnimator* animator = device->getSceneManager()->getSceneNodeAnimatorFactory(1)->createSceneNodeAnimator(
        static_cast<ESCENE_NODE_ANIMATOR_TYPE>(EBCSNAT_UV), nullptr);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(static_cast<BCSceneNodeAnimatorUV*>(animator)->GetLastTime(), 4321u);
    animator->drop();

    SAFE_DELETE(Root::Instance());
    device->drop();
}
