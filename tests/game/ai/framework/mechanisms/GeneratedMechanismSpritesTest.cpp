/*
 * Loads mechanisms from the sprites the build generates and checks that each has the boxes and
 * animations its class relies on. No record is read: the fixture's helper loads the file, sets the
 * spawn animation and frame to 0 by hand and activates the actor. The tests then look at the
 * collision box, at the shape made in a physics world without gravity, or straight at the sprite's
 * animations.
 */
#include "ai/framework/mechanisms/CCheckPoint.h"
#include "ai/framework/mechanisms/CFan.h"
#include "ai/framework/mechanisms/CRollUpFan.h"
#include "ai/framework/mechanisms/CSlidePlatform.h"
#include "ai/framework/mechanisms/CTower.h"
#include "common/draw2d/ASprite.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using vuz::core::rect;

// The mechanisms on the sprites the build generates: each gets the boxes
// and animations its class relies on.
class GeneratedMechanismSprites : public test::SpriteFileTest
{
protected:
    // Loaded as its record's FRAME_ID 0 shows it, then activated.
    void activate(CActor& actor, const char* file)
    {
        // The spawn fields are set after loading and before Activate. A failed load ends only this
        // helper, not the test that called it.
        ASSERT_TRUE(actor.Load(file, false)) << file;
        actor.m_spawnAnim = 0;
        actor.m_spawnFrame = 0;
        actor.Activate();
    }

    static bool hasArea(const rect<int>& box)
    {
        // Both comparisons are strict, so a box with no width or no height has no area, and
        // neither has one whose corners are swapped.
        return box.LowerRightCorner.X > box.UpperLeftCorner.X && box.LowerRightCorner.Y > box.UpperLeftCorner.Y;
    }

    test::FakeLevel level;
    b2World world{b2AABB(), b2Vec2(0.0f, 0.0f), false};
};

TEST_F(GeneratedMechanismSprites, TheFanTheTowerAndThePlatformGetTheirBodies)
{
    CFan fan;
    CTower tower;
    CSlidePlatform platform;
    activate(fan, GAME_DATA_DIR "/2d/lv05/lab_elements.bsprite");
    activate(tower, GAME_DATA_DIR "/2d/lv05/lab_elements.bsprite");
    activate(platform, GAME_DATA_DIR "/2d/lv_thron/thorn_platform.bsprite");
    for (CActor* actor : std::initializer_list<CActor*>{&fan, &tower, &platform}) {
        EXPECT_TRUE(hasArea(actor->GetActorColBox())) << actor->GetType();
        actor->CreatePhysics(&world);
        EXPECT_NE(actor->m_shape, nullptr) << actor->GetType();
        // The world belongs to the fixture and outlives the actors, which are locals, so each body
        // is removed while its actor still exists.
        actor->DestroyPhysics(&world);
    }
    // Both come from the same file with the same spawn animation of 0, so different boxes can only
    // mean that the tower does not show the fan's animation.
    EXPECT_NE(fan.GetActorColBox(), tower.GetActorColBox()) << "the tower has an animation of its own";
}

TEST_F(GeneratedMechanismSprites, ThePostHasAWaitingAndAReachedAnimationPerLanguage)
{
    CCheckPoint post;
    activate(post, GAME_DATA_DIR "/2d/lv_common/continue.bsprite");
    const ASprite& sprite = *post.m_pSprite;
    // Six languages with two animations each. The loop adds the language to the first animation of
    // each group, so each group has to lie in one run in language order.
    ASSERT_EQ(sprite.GetNumberOfAnims(), 12);
    for (int language = 0; language < 6; ++language) {
        for (int anim : {CCheckPoint::ANIM_NOT_REACHED + language, CCheckPoint::ANIM_REACHED + language}) {
            rect<int> box;
            EXPECT_TRUE(sprite.GetAnimFrameRect(box, anim, 0, 0, 0) && hasArea(box)) << anim;
        }
        // The first frames must differ, or a player would see no change on reaching the post.
        EXPECT_NE(sprite.GetFrameFromAFrame(CCheckPoint::ANIM_NOT_REACHED + language, 0),
                  sprite.GetFrameFromAFrame(CCheckPoint::ANIM_REACHED + language, 0))
            << language;
    }
}

TEST_F(GeneratedMechanismSprites, TheDecorativeFanTurns)
{
    CRollUpFan fan;
    activate(fan, GAME_DATA_DIR "/2d/lv_scrapvale/fan.bsprite");
    // A single frame would load without complaint and leave the fan standing still.
    EXPECT_GT(fan.m_pSprite->GetNumberOfAFrames(0), 1);
}

} // namespace
