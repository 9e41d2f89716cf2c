// The snowman's life in its level: loading with its fireballs, waiting for
// its gem and trigger, the death jump and bursts, the reward gem and the
// transfer trigger it leaves, the ending music and the achievement.

#include "ai/framework/CEffect.h"

#include "SnowmanTestSupport.h"

namespace test {
namespace {

class SnowmanLife : public SnowmanTest
{
protected:
    // Killed by a shot while standing, through the frame it starts dying.
    CSnowMan* dying()
    {
        CSnowMan* snowman = active();
        snowman->SetA(0.0f, CSnowMan::GRAVITY);
        hit(*snowman, WORM_ATTACK_SHOOT, 9);
        frame(*snowman, 0);
        EXPECT_EQ(snowman->GetCurrentState(), CSnowManDie::GetSingletonPtr());
        return snowman;
    }

    CGemTransfer& gem() { return *Gems[0]; }
    CTrigger& trigger() { return *Triggers[0]; }
};

TEST_F(SnowmanLife, ItAndItsFireballsLoadItsSprite)
{
    CSnowMan* snowman = make();
    EXPECT_EQ(snowman->GetNumAnimations(), CSnowMan::ANIM_COUNT);
    for (CAttachActor* ball : snowman->m_fireBalls) {
        EXPECT_EQ(ball->GetNumAnimations(), CSnowMan::ANIM_COUNT);
        EXPECT_EQ(ball->m_owner, snowman);
        EXPECT_EQ(ball->m_autoAimMask, 0);
        EXPECT_TRUE(ball->m_bInUse);
    }
    EXPECT_NE(snowman->m_fireBalls[0], snowman->m_fireBalls[1]);
    EXPECT_NE(snowman->m_fireBalls[1], snowman->m_fireBalls[2]);
    EXPECT_EQ(snowman->GetType(), TQ_MESSAGE_TAG_SNOWMAN);
}

TEST_F(SnowmanLife, ASpriteShortOfAnAnimationItPlaysIsRefused)
{
    writeClassSprite(SNOWMAN_SPRITE, snowmanSprite(CSnowMan::ANIM_COUNT - 1));
    CSnowMan broken;
    const std::vector<short> fields = record(CSnowMan::CLASS_ID, 100, 100);
    EXPECT_FALSE(broken.Init(fields.data()));
}

TEST_F(SnowmanLife, ItWaitsForItsGemAndTriggerAndItsActivationSwitchesTheTriggerOff)
{
    CSnowMan* snowman = make();
    EXPECT_FALSE(snowman->CheckActivate(X, Y)) << "no gem and no trigger";
    addGemAndTrigger();
    EXPECT_TRUE(snowman->CheckActivate(X, Y));
    EXPECT_EQ(snowman->m_gem, &gem());
    EXPECT_EQ(snowman->m_trigger, &trigger());

    snowman->Activate();
    EXPECT_FALSE(trigger().m_bActive);
    EXPECT_FALSE(gem().m_playing);
    EXPECT_EQ(snowman->GetCurrentState(), CSnowManStand::GetSingletonPtr());
    EXPECT_EQ(snowman->m_curAnim, CSnowMan::ANIM_POP_UP);
    EXPECT_EQ(snowman->GetA().Y, CSnowMan::GRAVITY);
    EXPECT_EQ(played("SFX/BUBBLES1"), 1u);
    // Far from the camera it stays in play.
    EXPECT_FALSE(snowman->CheckInActivate(X + 10000.0f, Y));
}

TEST_F(SnowmanLife, TheDeadSnowmanJumpsBurstsForFourSecondsAndIsRemovedAfterFive)
{
    addGemAndTrigger();
    CSnowMan* snowman = dying();
    EXPECT_EQ(snowman->m_v.Y, -1000.0f);
    EXPECT_EQ(snowman->m_deathPos, vuz::core::vector2df(X, Y));
    EXPECT_EQ(snowman->m_autoAimMask, 0);
    EXPECT_EQ(snowman->m_curAnim, CSnowMan::ANIM_DIE);
    Played.clear();
    frame(*snowman);
    EXPECT_LT(snowman->m_pos.Y, Y) << "it jumps";

    // Dead, it takes no more hits.
    hit(*snowman, WORM_ATTACK_WHIP, 3);
    EXPECT_EQ(snowman->GetCurrentState(), CSnowManDie::GetSingletonPtr());

    // A burst on each frame that passes a whole 100 ms, before 4000.
    std::vector<unsigned> burstTimes;
    while (snowman->m_time < 4000u) {
        const size_t before = played("SFX/SPLOCH");
        frame(*snowman);
        if (played("SFX/SPLOCH") > before)
            burstTimes.push_back(snowman->m_time);
    }
    ASSERT_EQ(burstTimes.size(), 39u);
    for (size_t i = 0; i < burstTimes.size(); ++i)
        EXPECT_EQ(burstTimes[i], 100u * (i + 1));
    // The effects keep their latest requests: sparks and puffs alike.
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_SHOOT), effects(CEffect::TQ_EFFECT_DIE));
    EXPECT_GT(effects(CEffect::TQ_EFFECT_DIE), 0u);
    for (const CEffect::PlayRequest& puff : Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests()) {
        EXPECT_GE(puff.x, X - 50.0f);
        EXPECT_LE(puff.x, X + 50.0f);
        EXPECT_GE(puff.y, Y - 100.0f);
        EXPECT_LE(puff.y, Y + 20.0f);
    }

    frameWhile(*snowman, [snowman] { return snowman->m_time <= 5000u; });
    frame(*snowman);
    EXPECT_EQ(played("SFX/SPLOCH"), 39u);
    EXPECT_TRUE(snowman->m_bRemoved);
    EXPECT_FALSE(snowman->m_visible);
    EXPECT_FALSE(snowman->m_playing);
    EXPECT_TRUE(snowman->CheckInActivate(X, Y));
    EXPECT_TRUE(Level.Achievements.empty()) << "only once the level takes it out";
}

TEST_F(SnowmanLife, TheGemLandsWhereItDiedWithTheTriggerAGemHigherAndTheEndingMusicPlays)
{
    addGemAndTrigger();
    CSnowMan* snowman = dying();
    frameWhile(*snowman, [snowman] { return !snowman->m_bRemoved; });
    ASSERT_TRUE(snowman->m_bRemoved);

    ASSERT_EQ(Level.Activations.size(), 1u);
    EXPECT_EQ(Level.Activations[0].actor, &gem());
    EXPECT_TRUE(Level.Activations[0].triggerOn) << "on when the gem came into play";
    EXPECT_EQ(gem().m_spawnPos, vuz::core::vector2df(X, Y));
    EXPECT_EQ(gem().m_pos.X, X);
    EXPECT_TRUE(gem().m_playing);
    // The gem's box is 48 px high: the trigger's centre is that far above.
    const vuz::core::rect<int>& r = trigger().m_rect;
    EXPECT_EQ((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2, static_cast<int>(X));
    EXPECT_EQ((r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2, static_cast<int>(Y) - 48);
    EXPECT_EQ(r.getWidth(), 100);
    EXPECT_EQ(r.getHeight(), 60);
    EXPECT_TRUE(Sound->manager->IsBGMPlaying());
}

TEST_F(SnowmanLife, LeavingItsDeathGrantsAchievementFourWhetherRemovedOrNot)
{
    addGemAndTrigger();
    CSnowMan* removed = dying();
    frameWhile(*removed, [removed] { return !removed->m_bRemoved; });
    EXPECT_TRUE(Level.Achievements.empty());
    removed->InActivate();
    ASSERT_EQ(Level.Achievements.size(), 1u);
    EXPECT_EQ(Level.Achievements[0].player, 0);
    EXPECT_EQ(Level.Achievements[0].id, 4);

    // A level reset deactivates a snowman still dying.
    CSnowMan* early = dying();
    frame(*early);
    early->InActivate();
    EXPECT_EQ(Level.Achievements.size(), 2u);
    EXPECT_FALSE(early->m_bRemoved);

    // Deactivated while it lives, it earns nothing.
    CSnowMan* alive = active();
    alive->InActivate();
    EXPECT_EQ(Level.Achievements.size(), 2u);
}

TEST_F(SnowmanLife, ASnowmanBroughtInWithoutItsGemOrTriggerStillDiesAndGoes)
{
    CSnowMan* snowman = dying();
    frameWhile(*snowman, [snowman] { return !snowman->m_bRemoved; });
    EXPECT_TRUE(snowman->m_bRemoved);
    EXPECT_TRUE(Level.Activations.empty());

    // With a trigger but no gem the trigger still comes on.
    Triggers.emplace_back(CTrigger::CreateByType(CTrigger::TRIGGER_TYPE_TRANSFER));
    Level.Triggers.push_back(Triggers.back().get());
    CSnowMan* another = dying();
    EXPECT_FALSE(Triggers.back()->m_bActive);
    frameWhile(*another, [another] { return !another->m_bRemoved; });
    EXPECT_TRUE(Triggers.back()->m_bActive);
}

} // namespace
} // namespace test
