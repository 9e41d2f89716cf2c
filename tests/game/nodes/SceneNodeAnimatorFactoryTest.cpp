#include "nodes/BCSceneNodeAnimatorFactory.h"
#include "scene/CSceneManager.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;

namespace {

class GameAnimatorFactory : public testing::Test
{
protected:
    void SetUp() override { Factory.grab(); } // on the stack: never let a drop delete it
    void TearDown() override { Manager->drop(); }

    CSceneManager* Manager = new CSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
    BCSceneNodeAnimatorFactory Factory{Manager};
};

} // namespace

TEST_F(GameAnimatorFactory, IsRegisteredAfterTheEnginesAndOnlyOnce)
{
    InitSceneNodeAnimatorFactory(Manager);
    ASSERT_EQ(Manager->getRegisteredSceneNodeAnimatorFactoryCount(), 2u);
    ISceneNodeAnimatorFactory* factory = Manager->getSceneNodeAnimatorFactory(1);
    EXPECT_NE(dynamic_cast<BCSceneNodeAnimatorFactory*>(factory), nullptr);
    EXPECT_EQ(factory->getReferenceCount(), 1);

    EXPECT_DEATH(InitSceneNodeAnimatorFactory(Manager), "mgr->getRegisteredSceneNodeAnimatorFactoryCount\\(\\) < 2");
    EXPECT_DEATH(InitSceneNodeAnimatorFactory(nullptr), "Assertion `0' failed");
}

TEST_F(GameAnimatorFactory, NumbersItsTypesAfterTheEngines)
{
    EXPECT_EQ(Factory.getCreatableSceneNodeAnimatorTypeCount(), 12u);
    const struct
    {
        u32 index;
        s32 type;
    } rows[] = {{0, 0}, {5, 5}, {11, 11}, {12, 10}, {20, 10}};
    for (const auto& row : rows)
        EXPECT_EQ(Factory.getCreateableSceneNodeAnimatorType(row.index), row.type) << row.index;

    EXPECT_STREQ(Factory.getCreateableSceneNodeAnimatorTypeName(11u), "UV");
    EXPECT_STREQ(Factory.getCreateableSceneNodeAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(EBCSNAT_UV)),
                 "UV");
    EXPECT_EQ(Factory.getCreateableSceneNodeAnimatorTypeName(12u), nullptr);
    EXPECT_EQ(Factory.getCreateableSceneNodeAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(40)), nullptr);
}

TEST_F(GameAnimatorFactory, EngineTypesAndNamesAreProgrammingErrors)
{
    EXPECT_DEATH(Factory.getCreateableSceneNodeAnimatorTypeName(10u), "idx >= EBCSNAT_UV");
    EXPECT_DEATH(Factory.getCreateableSceneNodeAnimatorTypeName(ESNAT_ROTATION), "idx >= EBCSNAT_UV");
    EXPECT_DEATH(Factory.getCreateableSceneNodeAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(-1)),
                 "idx >= EBCSNAT_UV");
    EXPECT_DEATH(Factory.createSceneNodeAnimator("UV", nullptr), "Assertion `0' failed");
}

TEST_F(GameAnimatorFactory, MakesNothingForOtherTypes)
{
    EXPECT_EQ(Factory.createSceneNodeAnimator(ESNAT_ROTATION, nullptr), nullptr);
    EXPECT_EQ(Factory.createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(12), nullptr), nullptr);
}
