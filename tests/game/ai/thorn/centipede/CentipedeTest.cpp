/*
 * Runs a centipede frame by frame through waiting, striking, being hurt and withdrawing, and
 * checks its ranges, the harm it does, its hit points and its drops of blood. The fixture writes
 * the sprites and runs the Lua tuning, then builds each centipede from a level record; helpers
 * bring it to waiting or to a strike, and the tests go on from there with levelFrame. The drops
 * come from the pool of one shared CAttachActorManager, which is deleted after each test so that
 * the next one counts from a fresh pool. A hero must stand in range before the waiting is over,
 * since the next frame decides on a strike.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStateAttack.h"
#include "ai/thorn/centipede/CCentipedeStateBack.h"
#include "ai/thorn/centipede/CCentipedeStateHurt.h"
#include "ai/thorn/centipede/CCentipedeStateWait.h"
#include "ai/thorn/centipede/CCentipedeStaticFunc.h"
#include "common/base/SafeDelete.h"

#include "game/ai/thorn/swarm/SwarmTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

const char* const CENTIPEDE_SPRITE = "data/2d/lv_thron/centipede.bsprite";
const char* const QEL_BODY_SPRITE = "data/2d/qel_hurt_05.bsprite";

// It strikes at heroes within 100 x 80 px and stays in play while the
// camera centre is within 600 x 500 px; two lashes of 30 kill it.
const char* const CENTIPEDE_SCRIPT = R"(
function actor_maxhp() return { SWARM = 3, EXUDANT = 1, VULNUS = 10, CENTIPEDE = 50 } end
function centipede_params() return {
    CENTIPEDE_ATTACK_RANGE_X = 100, CENTIPEDE_ATTACK_RANGE_Y = 80,
    CENTIPEDE_ACTIVATE_RANGE_X = 600, CENTIPEDE_ACTIVATE_RANGE_Y = 500 } end
)";

// The lower edge is 0, the actor's own position: y grows downward, so a body 80 wide and 40 high
// stands on that point.
const vuz::core::rect<int> CENTIPEDE_BOX(-40, -40, 40, 0);

// Keeps the centipedes of one test and the helpers that bring them to a known state. The helpers
// hand out raw pointers, which stay good until TearDown.
class Centipede : public test::SwarmTest
{
protected:
    // The base goes first, since the folder, the sound bank and the Lua state used here come from
    // it. The sprites must be on disk before a centipede loads, and the failing ASSERT at the end
    // would keep the test body from running.
    void SetUp() override
    {
        SwarmTest::SetUp();
        // A bank of its own sounds brings a Lua state of its own: the swarms'
        // script is read again.
        Sound.reset();
        // With reset(new ...) alone the new bank would be built while the old one still lived;
        // emptying Sound first ends the old one beforehand.
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/CRASH2"}));
        lua_tinker::dostring(L, test::SWARM_SCRIPT);
        // Runs after the swarms' script because a Lua function defined again replaces the earlier
        // one: this actor_maxhp, with its CENTIPEDE entry, is the one in force.
        lua_tinker::dostring(L, CENTIPEDE_SCRIPT);
        writeClassSprite(CENTIPEDE_SPRITE, test::boxAnimationsSprite("centipede.bmp", 7, CENTIPEDE_BOX, 2, 4));
        writeClassSprite(QEL_BODY_SPRITE, test::boxAnimationsSprite("qel_hurt.bmp", 1, {-20, -40, 20, 0}));
        writeClassSprite(test::DIE_EFFECT_SPRITE, test::effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
    }

    // The order matters: the centipedes point to drops in the manager's pool, so they go before
    // the manager does, and the base ends last.
    void TearDown() override
    {
        Centipedes.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        SwarmTest::TearDown();
    }

    // Loaded from a record at (X, Y) as the level loads it, its tuning read
    // afresh.
    CCentipede* makeCentipede()
    {
        // Makes the load read the Lua tables again. A test that swaps centipede_params would
        // otherwise get the tuning of an earlier centipede.
        g_bForceRefreshLua = true;
        CCentipede* centipede = new CCentipede();
        // Owned from here on, before anything can fail: the EXPECTs below do not return, and a
        // centipede that loaded badly is still freed in TearDown.
        Centipedes.emplace_back(centipede);
        std::vector<short> fields = record(CCentipede::CLASS_ID, X, Y);
        EXPECT_TRUE(centipede->Init(fields.data()));
        EXPECT_TRUE(centipede->LoadRes());
        g_bForceRefreshLua = false;
        return centipede;
    }

    // In play, waiting with its first block of waiting loops played out.
    CCentipede* waitingCentipede()
    {
        // One frame takes it into play, then its animation runs to the end. It has not yet chosen
        // what comes next; the caller's next frame makes that choice.
        CCentipede* centipede = makeCentipede();
        levelFrame(*centipede);
        EXPECT_TRUE(centipede->m_bActive);
        framesUntilEnded(*centipede);
        return centipede;
    }

    // Frames until its current animation has ended (at most `limit`).
    int framesUntilEnded(CCentipede& centipede, int limit = 200)
    {
        // Counts the frames run. It is 0 when the animation had already ended, and equals `limit`
        // when the end was not seen in time, which is not reported as a failure here.
        int frames = 0;
        while (!centipede.HasEnded() && frames < limit) {
            levelFrame(centipede);
            ++frames;
        }
        return frames;
    }

    // Frames until it is in `state` (at most `limit`); false when it never is.
    bool runUntil(CCentipede& centipede, CState* state, int limit = 400)
    {
        // The state is looked at before each frame, so a centipede already in `state` runs none.
        // States are singletons, so comparing pointers is enough, but one entered and left within
        // a single frame would be missed.
        for (int i = 0; i < limit && centipede.GetCurrentState() != state; ++i)
            levelFrame(centipede);
        return centipede.GetCurrentState() == state;
    }

    // Striking at a hero standing just beside it, left of its body.
    CCentipede* strikingCentipede(MechanismHero*& near)
    {
        // His position is 45 px off, inside the range of 100 and 5 px beyond the box's left edge
        // at -40, so it is his own width that makes them touch.
        near = &hero(X - 45.0f, static_cast<float>(Y));
        // A value unlike the other damages used here, so that a strike worth his max HP can be
        // told from one of a fixed amount.
        near->m_maxHP = 300;
        CCentipede* centipede = waitingCentipede();
        // This frame both enters the strike and lands the first blow, so callers find the hero's
        // attacker already set.
        levelFrame(*centipede);
        EXPECT_EQ(centipede->GetCurrentState(), CCentipedeStateAttack::GetSingletonPtr());
        return centipede;
    }

    // Looks at the visible flag alone, wherever the drop may be. The centipede must be loaded, as
    // the drops are used without a null test.
    int visibleDrops(const CCentipede& centipede) const
    {
        int visible = 0;
        for (const CAttachActor* drop : centipede.m_bloodActors)
            visible += drop->m_visible ? 1 : 0;
        return visible;
    }

    // Owns what makeCentipede built. A test may make several, and all of them live until TearDown.
    std::vector<std::unique_ptr<CCentipede>> Centipedes;
};

// Counts the pool's used entries after two loads: had the second load attached drops again, twice
// BLOOD_COUNT would be in use.
TEST_F(Centipede, ItLoadsItsSevenDropsAndTheCutHeroOnceAndHasNoBody)
{
    CCentipede* centipede = makeCentipede();
    EXPECT_EQ(centipede->GetType(), TQ_MESSAGE_TAG_CENTIPEDE);
    EXPECT_EQ(centipede->m_classId, 62);
    EXPECT_FALSE(centipede->HasCollision());
    EXPECT_EQ(centipede->GetMaxHP(), 50);
    EXPECT_EQ(centipede->GetHP(), 50);
    // LoadRes ran twice (inside Init(record) and on its own): one set of drops.
    EXPECT_EQ(CAttachActorManager::GetSingleton()->GetActiveAttachActorList().size(), 0u);
    int inUse = 0;
    for (vuz::u32 i = 0; i < CAttachActorManager::GetSingleton()->m_pool.size(); ++i)
        inUse += CAttachActorManager::GetSingleton()->m_pool[i]->m_bInUse ? 1 : 0;
    EXPECT_EQ(inUse, CCentipede::BLOOD_COUNT);
    for (CAttachActor* drop : centipede->m_bloodActors) {
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->GetType(), TQ_MESSAGE_TAG_ATTACH_ACTOR);
        EXPECT_EQ(drop->m_autoAimMask, 0);
        EXPECT_EQ(drop->m_collideType, CAttachActor::COLLIDE_STICK);
        EXPECT_NE(drop->m_pSprite, nullptr);
    }
    ASSERT_NE(centipede->m_pQelBodySprite, nullptr);
    EXPECT_NE(centipede->m_pQelBodySprite->m_pSprite, nullptr);

    EXPECT_EQ(CCentipedeStaticFunc::CastPointer(centipede), centipede);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // The call runs in a child process, which must die with "false" in its error output, the text
    // of the failed assertion.
    EXPECT_DEATH(CCentipedeStaticFunc::CastPointer(&dog), "false");

    // Released, its drops go back to the pool and the extra sprite is gone.
    centipede->Release();
    EXPECT_EQ(centipede->m_pQelBodySprite, nullptr);
    inUse = 0;
    for (vuz::u32 i = 0; i < CAttachActorManager::GetSingleton()->m_pool.size(); ++i)
        inUse += CAttachActorManager::GetSingleton()->m_pool[i]->m_bInUse ? 1 : 0;
    EXPECT_EQ(inUse, 0);
}

// Checks that a missing file is reported by the return value and does not pass as a centipede
// without drops.
TEST_F(Centipede, ALoadWithoutItsBloodSpriteFails)
{
    // The tests run in their folder, where the sprites were written.
    ASSERT_EQ(std::remove(test::BLOOD_SPRITE), 0);
    CCentipede* centipede = new CCentipede();
    Centipedes.emplace_back(centipede);
    std::vector<short> fields = record(CCentipede::CLASS_ID, X, Y);
    // Either call may report the failure. When Init returns false, && leaves LoadRes uncalled.
    EXPECT_FALSE(centipede->Init(fields.data()) && centipede->LoadRes());
}

// Pairs each offset with both questions: while the centipede is out of play, CheckActivate and
// CheckInActivate must give opposite answers, with no gap at the edge. At 599 px it is in, at 600
// out.
TEST_F(Centipede, ItIsInPlayOnlyWhileTheCameraCentreIsStrictlyWithinItsRange)
{
    const struct
    {
        float dx;
        float dy;
        bool in;
    } cases[] = {
        {0.0f, 0.0f, true},     {599.0f, 0.0f, true}, {600.0f, 0.0f, false}, {-599.9f, 0.0f, true},
        {-600.0f, 0.0f, false}, {0.0f, 499.0f, true}, {0.0f, -500.0f, false},
    };
    CCentipede* centipede = makeCentipede();
    for (const auto& c : cases) {
        EXPECT_EQ(centipede->CheckActivate(X + c.dx, Y + c.dy), c.in) << c.dx << "," << c.dy;
        EXPECT_EQ(centipede->CheckInActivate(X + c.dx, Y + c.dy), !c.in) << c.dx << "," << c.dy;
    }
    // Set by hand, without Activate, so that the flag alone turns down a camera standing right on
    // it.
    centipede->m_bActive = true;
    EXPECT_FALSE(centipede->CheckActivate(X, Y)) << "already active";
    centipede->m_bActive = false;

    // Ranges of 0 keep it out of play everywhere.
    lua_tinker::dostring(L, "function centipede_params() return { CENTIPEDE_ATTACK_RANGE_X = 100,"
                            " CENTIPEDE_ATTACK_RANGE_Y = 80 } end");
    // The table leaves out both activation ranges, which then count as 0. Even at distance 0 the
    // strict test 0 < 0 fails.
    CCentipede* never = makeCentipede();
    EXPECT_FALSE(never->CheckActivate(X, Y));
    lua_tinker::dostring(L, CENTIPEDE_SCRIPT);
}

// Each case gets a new centipede, waits out its first loops and then looks at the one frame that
// decides. The range is strict on each axis: 99.5 px strikes, 100 does not.
TEST_F(Centipede, AHeroExactlyItsRangeAwayMakesNoStrikeOnePixelCloserDoes)
{
    const struct
    {
        float dx;
        float dy;
        bool strikes;
    } cases[] = {
        {100.0f, 0.0f, false}, {99.0f, 0.0f, true}, {-100.0f, 0.0f, false}, {-99.5f, 0.0f, true},
        {0.0f, 80.0f, false},  {0.0f, -79.0f, true},
    };
    for (const auto& c : cases) {
        // All three lists are emptied, or the hero of the case before would still count: the one
        // at 99 px would set off the strike that the case at -100 px must not show.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        hero(X + c.dx, Y + c.dy);
        CCentipede* centipede = waitingCentipede();
        levelFrame(*centipede);
        EXPECT_EQ(centipede->GetCurrentState() == CCentipedeStateAttack::GetSingletonPtr(), c.strikes)
            << c.dx << "," << c.dy;
    }
}

// Follows one hero through strike, withdrawal and waiting, to show that touching the centipede
// harms him in the strike alone and that being visible is part of the condition.
TEST_F(Centipede, AVisibleHeroItTouchesInAStrikeIsCutInTwoWhateverHisHitPoints)
{
    MechanismHero* near = nullptr;
    CCentipede* centipede = strikingCentipede(near);
    EXPECT_EQ(centipede->m_autoAimMask, -1) << "open to every weapon while it strikes";
    // Either strike animation will do, since the test does not fix which of the two is chosen.
    EXPECT_TRUE(centipede->m_curAnim == CCentipede::ANIM_STRIKE || centipede->m_curAnim == CCentipede::ANIM_STRIKE_2);
    EXPECT_EQ(near->m_attacker.attacker, centipede);
    EXPECT_EQ(near->m_attacker.damage, 300) << "his own max HP";
    EXPECT_EQ(near->m_attacker.kind, 24);

    // A hidden hero (already cut in two) is not struck again.
    near->m_visible = false;
    // A frame forgets the attacks of the one before, so an empty attacker here means that no new
    // blow was struck.
    levelFrame(*centipede);
    EXPECT_EQ(near->m_attacker.attacker, nullptr);

    // Withdrawing and waiting, it touches him harmlessly.
    near->m_visible = true;
    ASSERT_TRUE(runUntil(*centipede, CCentipedeStateBack::GetSingletonPtr()));
    EXPECT_EQ(centipede->m_autoAimMask, 0);
    // The frame that ended in Back may have begun as a strike and left its mark on him; one more
    // frame shows the withdrawal by itself.
    levelFrame(*centipede);
    EXPECT_EQ(near->m_attacker.attacker, nullptr);
    ASSERT_TRUE(runUntil(*centipede, CCentipedeStateWait::GetSingletonPtr()));
    levelFrame(*centipede);
    EXPECT_EQ(near->m_attacker.attacker, nullptr);
}

// Covers both states that refuse damage, each with its own centipede.
TEST_F(Centipede, HitsWhileItWaitsOrWithdrawsAreLost)
{
    MechanismHero& far = hero(X + 400.0f, static_cast<float>(Y));
    CCentipede* centipede = waitingCentipede();
    // Three hits of 30 make 90, more than its 50 HP, so it would be dead if they counted or were
    // saved up.
    for (int i = 0; i < 3; ++i) {
        centipede->AddAttacker(&far, 30, WORM_ATTACK_WHIP);
        levelFrame(*centipede);
    }
    EXPECT_EQ(centipede->GetHP(), 50);
    EXPECT_EQ(visibleDrops(*centipede), 0);

    MechanismHero* near = nullptr;
    CCentipede* striking = strikingCentipede(near);
    ASSERT_TRUE(runUntil(*striking, CCentipedeStateBack::GetSingletonPtr()));
    striking->AddAttacker(&far, 30, WORM_ATTACK_SHOOT);
    levelFrame(*striking);
    EXPECT_EQ(striking->GetHP(), 50);
}

// Takes a wounded but living centipede from the hit to its next strike.
TEST_F(Centipede, AHitInAStrikeSquirtsDropZeroUpwardThenItWithdrawsTwice)
{
    MechanismHero* near = nullptr;
    CCentipede* centipede = strikingCentipede(near);
    centipede->AddAttacker(near, 30, WORM_ATTACK_WHIP);
    levelFrame(*centipede);
    EXPECT_EQ(centipede->GetCurrentState(), CCentipedeStateHurt::GetSingletonPtr());
    // 50 less the hit of 30.
    EXPECT_EQ(centipede->GetHP(), 20);
    EXPECT_TRUE(centipede->m_bHurt);
    EXPECT_EQ(centipede->m_autoAimMask, 0);
    EXPECT_EQ(visibleDrops(*centipede), 1);
    CAttachActor* drop = centipede->m_bloodActors[0];
    EXPECT_TRUE(drop->m_visible);
    EXPECT_TRUE(drop->m_playing);
    EXPECT_EQ(drop->m_curAnim, CCentipede::BLOOD_FLY);
    // Positive y is downward, so this pulls the drop back: thrown up at 1500 px/s it would turn
    // after about 0.36 s.
    EXPECT_EQ(drop->GetA(), vector2df(0.0f, 4200.0f));
    // Alive and hurt, it withdraws at once.
    levelFrame(*centipede);
    EXPECT_EQ(centipede->GetCurrentState(), CCentipedeStateBack::GetSingletonPtr());

    // The squirt's speed over many hits stays within its ranges.
    for (int i = 0; i < 200; ++i) {
        // Moved away first, so that finding it at the centipede's X again proves that the hit put
        // it there.
        drop->SetPosition(X + 300.0f, Y - 300.0f, 0.0f);
        centipede->m_bHurt = false;
        // Each pass must be a first wound. Without fresh hit points the hits of 1 would kill it on
        // the fiftieth pass.
        centipede->SetHP(50);
        centipede->AddAttacker(near, 1, WORM_ATTACK_WHIP);
        // Called directly, because the centipede is withdrawing and a frame would drop the hit. It
        // also shows the speed as thrown, before any movement changes it.
        centipede->TakeHit();
        // The bounds are the ends of 500 whole numbers from -200 sideways and 1000 whole numbers
        // from -1500 upward.
        EXPECT_GE(drop->GetV().X, -200.0f);
        EXPECT_LE(drop->GetV().X, 299.0f);
        EXPECT_GE(drop->GetV().Y, -1500.0f);
        EXPECT_LE(drop->GetV().Y, -501.0f);
        EXPECT_FLOAT_EQ(drop->m_pos.X, static_cast<float>(X)) << "from the centipede, wherever it was";
        EXPECT_EQ(visibleDrops(*centipede), 1);
        centipede->CleanAttackerInfo();
    }

    // Back -> Wait (one loop) -> Back -> Wait (blocks of four), only then a strike.
    ASSERT_TRUE(runUntil(*centipede, CCentipedeStateWait::GetSingletonPtr()));
    // The last TakeHit above left the flag up. It lasts through the short wait and is down once
    // the second withdrawal has begun.
    EXPECT_TRUE(centipede->m_bHurt);
    ASSERT_TRUE(runUntil(*centipede, CCentipedeStateBack::GetSingletonPtr()));
    EXPECT_FALSE(centipede->m_bHurt);
    ASSERT_TRUE(runUntil(*centipede, CCentipedeStateWait::GetSingletonPtr()));
    ASSERT_TRUE(runUntil(*centipede, CCentipedeStateAttack::GetSingletonPtr()));
}

// Follows a death to its end: the body hides first, the drops go on stinging, and the centipede
// leaves play when its last drop is hidden or has fallen too far.
TEST_F(Centipede, ItsDeathThrowsSevenDropsThatStingAndItLeavesPlayWhenTheyAreGone)
{
    MechanismHero* near = nullptr;
    CCentipede* centipede = strikingCentipede(near);
    Played.clear();
    // 60 is more than its 50 HP, so one hit is enough.
    centipede->AddAttacker(near, 60, WORM_ATTACK_PLASMA);
    levelFrame(*centipede);
    EXPECT_TRUE(centipede->IsDead());
    EXPECT_EQ(centipede->GetCurrentState(), CCentipedeStateHurt::GetSingletonPtr()) << "dead, it waits for its death";
    EXPECT_EQ(centipede->m_curAnim, CCentipede::ANIM_DIE);
    EXPECT_EQ(played("SFX/CRASH2"), 1);
    const std::vector<CEffect::PlayRequest>& puffs = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests();
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_FLOAT_EQ(puffs[0].x, static_cast<float>(X));
    EXPECT_FLOAT_EQ(puffs[0].y, static_cast<float>(Y));
    EXPECT_EQ(visibleDrops(*centipede), CCentipede::BLOOD_COUNT);
    for (CAttachActor* drop : centipede->m_bloodActors) {
        EXPECT_GE(drop->GetV().X, -200.0f);
        EXPECT_LE(drop->GetV().X, 299.0f);
        // Unlike the squirt of a wound, these may also start downward, at up to 199.
        EXPECT_GE(drop->GetV().Y, -800.0f);
        EXPECT_LE(drop->GetV().Y, 199.0f);
    }

    // A drop on a hero stings him with the swarm's damage, reported as kind 2.
    for (CAttachActor* drop : centipede->m_bloodActors) {
        // All drops are stopped and parked 5000 px away, so that the one placed on the hero below
        // is the only one that can touch him.
        drop->SetV(0.0f, 0.0f);
        drop->SetA(0.0f, 0.0f);
        drop->SetPosition(X + 5000.0f, Y, 0.0f);
    }
    CAttachActor* stinger = centipede->m_bloodActors[3];
    stinger->SetPosition(near->m_pos.X, near->m_pos.Y - 20.0f, 0.0f);
    near->DamageKinds.clear();
    levelFrame(*centipede);
    EXPECT_EQ(near->m_attacker.attacker, stinger);
    EXPECT_EQ(near->m_attacker.kind, 2);
    EXPECT_EQ(near->m_attacker.damage, 100);
    EXPECT_EQ(near->DamageKinds, std::vector<int>({ACTOR_ATTACK_SWARM}));

    // Its death played out it is hidden, but in play while a drop is seen.
    framesUntilEnded(*centipede);
    // The ended animation is acted on in the frame after it, so one more is needed before the body
    // is hidden.
    levelFrame(*centipede);
    EXPECT_FALSE(centipede->m_visible);
    EXPECT_TRUE(centipede->m_bActive);
    EXPECT_FALSE(centipede->m_bRemoved);

    // A drop's splash played out hides it; one fallen far below is gone.
    for (int i = 0; i < CCentipede::BLOOD_COUNT - 1; ++i) {
        // Leaves out the highest index: that drop is still seen and alone keeps the centipede in
        // play.
        CAttachActor* drop = centipede->m_bloodActors[i];
        drop->SetAnimation(CCentipede::BLOOD_SPLASH, 1, true);
    }
    for (int i = 0; i < 50; ++i)
        levelFrame(*centipede);
    EXPECT_EQ(visibleDrops(*centipede), 1);
    CAttachActor* last = centipede->m_bloodActors[CCentipede::BLOOD_COUNT - 1];
    // It looks each time an animation of its own ends.
    last->SetPosition(X, Level.Centre.Y + 720.0f, 0.0f);
    // 100 frames of 20 ms are 2 s, to give the centipede time for several looks at a drop exactly
    // on the limit; at 721 px it counts as gone.
    for (int i = 0; i < 100; ++i)
        levelFrame(*centipede);
    EXPECT_FALSE(centipede->m_bRemoved) << "720 px below is not yet gone";
    last->SetPosition(X, Level.Centre.Y + 721.0f, 0.0f);
    for (int i = 0; i < 100 && !centipede->m_bRemoved; ++i)
        levelFrame(*centipede);
    EXPECT_TRUE(centipede->m_bRemoved);
    EXPECT_FALSE(centipede->m_bActive);
    EXPECT_FALSE(centipede->CheckActivate(X, Y)) << "never again";
}

// Checks where the drops start, for a death and for a wound.
TEST_F(Centipede, ItsBloodStartsClearOfTheGroundItStandsOnAndFlies)
{
    // Standing on its position, its feet on the ground: a drop overlapping
    // that ground would stick to it at once.
    MechanismHero* near = nullptr;
    CCentipede* centipede = strikingCentipede(near);
    centipede->AddAttacker(near, 60, WORM_ATTACK_PLASMA);
    levelFrame(*centipede);
    ASSERT_TRUE(centipede->IsDead());
    for (CAttachActor* drop : centipede->m_bloodActors) {
        const vuz::core::rect<int> box = drop->GetActorColBoxInWorld();
        // Together the two bounds leave a lower edge of Y - 2 or Y - 1: off the ground, yet still
        // at its feet.
        EXPECT_LT(box.LowerRightCorner.Y, static_cast<int>(Y)) << "above its feet";
        EXPECT_GE(box.LowerRightCorner.Y, static_cast<int>(Y) - 2) << "from the centipede";
    }
    // The squirt of a hit it lives through goes up from there.
    MechanismHero* other = nullptr;
    // A second centipede at the same place, as the first is dead; a hit of 1 leaves this one
    // alive.
    CCentipede* hurt = strikingCentipede(other);
    hurt->AddAttacker(other, 1, WORM_ATTACK_WHIP);
    levelFrame(*hurt);
    CAttachActor* drop = hurt->m_bloodActors[0];
    ASSERT_TRUE(drop->m_visible);
    EXPECT_LT(drop->GetActorColBoxInWorld().LowerRightCorner.Y, static_cast<int>(Y));
    EXPECT_LT(drop->GetV().Y, 0.0f);
}

// Leaving the range must end a dying centipede for good, even with its drops still flying.
TEST_F(Centipede, KilledWithDropsInFlightAndLeftBehindItNeverWakesAgain)
{
    MechanismHero* near = nullptr;
    CCentipede* centipede = strikingCentipede(near);
    centipede->AddAttacker(near, 60, WORM_ATTACK_PLASMA);
    levelFrame(*centipede);
    ASSERT_TRUE(centipede->IsDead());
    ASSERT_GT(visibleDrops(*centipede), 0);

    // Copied, since the level's own centre is overwritten next and is needed again for the return.
    const vector2df home = Level.Centre;
    Level.Centre = vector2df(home.X + 5000.0f, home.Y);
    levelFrame(*centipede);
    EXPECT_FALSE(centipede->m_bActive);
    EXPECT_TRUE(centipede->m_bRemoved);

    Level.Centre = home;
    // Back in range, several frames pass in which a centipede that could wake would do so.
    for (int i = 0; i < 5; ++i)
        levelFrame(*centipede);
    EXPECT_FALSE(centipede->m_bActive) << "a dead centipede stays dead";
    EXPECT_TRUE(centipede->IsDead());
}

} // namespace
