#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogBiting.h"
#include "ai/junkyard/dog/CDogHopping.h"
#include "ai/junkyard/dog/CDogHurt.h"
#include "ai/junkyard/dog/CDogRunning.h"
#include "ai/junkyard/dog/CDogWaiting.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"

#include "game/ai/junkyard/dog/DogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::DOG_X;
using test::DOG_Y;

// The dog on the sprite the build generates, registered under its level
// name: its box, its pieces, a run long enough to turn in, and the hop,
// bite and hurt that end.
class GeneratedDogSprite : public test::DogTest
{
protected:
    void SetUp() override
    {
        DogTest::SetUp();
        manager().RemoveAllASprites();
        ASSERT_NE(manager().CreateASprite(test::DOG_SPRITE, GAME_DATA_DIR "/2d/lv_scrapvale/dog.bsprite", false),
                  nullptr);
    }

    // Frames until the state is left, at most 2 s.
    int framesIn(CDog& dog, CState* state)
    {
        int frames = 0;
        frameWhile(dog, [&] { return dog.GetCurrentState() == state && ++frames; }, 100);
        return frames;
    }
};

TEST_F(GeneratedDogSprite, RunsTurnsHopsBitesAndIsHurtOnIt)
{
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    const vuz::core::rect<int> box = dog->GetActorColBox();
    EXPECT_GT(box.getWidth(), 0);
    EXPECT_GT(box.getHeight(), 0);
    activateOnGround(*dog);

    frame(*dog);
    ASSERT_EQ(dog->GetCurrentState(), CDogRunning::GetSingletonPtr());
    EXPECT_GE(dog->m_pSprite->GetNumberOfAFrames(CDog::ANIM_RUN), 6);
    hero.place(DOG_X - 300, DOG_Y);
    frameWhile(*dog, [&] { return dog->GetV().X > 0.0f; }, 100);
    EXPECT_LT(dog->GetV().X, 0.0f) << "turned at a restart of the run";

    dog->ChangeState(CDogHopping::GetSingletonPtr());
    EXPECT_LT(framesIn(*dog, CDogHopping::GetSingletonPtr()), 100);
    dog->ChangeState(CDogBiting::GetSingletonPtr());
    EXPECT_LT(framesIn(*dog, CDogBiting::GetSingletonPtr()), 100);
    dog->ChangeState(CDogWaiting::GetSingletonPtr());
    dog->AddAttacker(&hero, 10, 0);
    frame(*dog);
    EXPECT_LT(framesIn(*dog, CDogHurt::GetSingletonPtr()), 100);
    EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
}

} // namespace
