/*
 * Drives the long tongue enemy frame by frame against placed heroes and checks the state,
 * animation, speed, sound and damage that result. The fixture supplies tuning with round numbers
 * and builds tongues from level records; moving a hero then steers the next choice. Kind 0 goes
 * from Init to Out and on to a lash, a hop or the ground, with Hurt after a hit, while kind 1
 * attacks from its first frame. A kind 0 tongue must finish emerging before it lashes, so several
 * tests start from outTongue.
 */
#include "ai/framework/LongTongueTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStateAttack_FlipX.h"
#include "ai/thorn/longtongue/CLongTongueStateAttack_InOut.h"
#include "ai/thorn/longtongue/CLongTongueStateHurt.h"
#include "ai/thorn/longtongue/CLongTongueStateInGround.h"
#include "ai/thorn/longtongue/CLongTongueStateInit.h"
#include "ai/thorn/longtongue/CLongTongueStateJump.h"
#include "ai/thorn/longtongue/CLongTongueStateOut.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/thorn/swarm/SwarmTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

const char* const TONGUE_SPRITE = "data/2d/lv_thron/long_tongued.bsprite";

// It stays out for heroes within 300 px, lashes at those within 100 px and
// hides for a second after a hit; its lash throws a hero 400 px/s away and
// 600 px/s up.
const char* const TONGUE_SCRIPT = R"(
function longtongue_params() return {
    LONGTONGUE_INOUT_GROUND = 300, LONGTONGUE_ATTACK_RANGE = 100, LONGTONGUE_HURT_DELAY = 1000,
    LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y = 600, LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X = 400,
    LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE = -0.5 } end
)";

class LongTongue : public test::SwarmTest
{
protected:
    void SetUp() override
    {
        SwarmTest::SetUp();
        // A bank of its own sounds brings a Lua state of its own: the swarms'
        // script is read again.
        Sound.reset();
        // The old bank is dropped on the line before, since a single reset with a new object would
        // build the second bank while the first still lived.
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/GREENAPPEARS", "SFX/BUZZ1", "SFX/BUZZ2"}));
        lua_tinker::dostring(L, test::SWARM_SCRIPT);
        lua_tinker::dostring(L, TONGUE_SCRIPT);
        // The box is 40 px wide and 40 px high with its bottom edge on the position, so a hero 20
        // px to the side stands at its edge.
        writeClassSprite(TONGUE_SPRITE, test::boxAnimationsSprite("tongue.bmp", 6, {-20, -40, 20, 0}, 2, 4));
    }

    void TearDown() override
    {
        // Tongues go first, while what the base fixture set up for them still exists.
        Tongues.clear();
        SwarmTest::TearDown();
    }

    // Loaded from a record at (X, Y) with LONG_TONGUE_TYPE `type`, its
    // tuning read afresh.
    CLongTongue* makeTongue(short type)
    {
        g_bForceRefreshLua = true;
        CLongTongue* tongue = new CLongTongue();
        Tongues.emplace_back(tongue);
        std::vector<short> fields = record(CLongTongue::CLASS_ID, X, Y);
        fields[CLongTongue::RECORD_LONG_TONGUE_TYPE] = type;
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(tongue->Init(fields.data()));
        g_bForceRefreshLua = false;
        return tongue;
    }

    // A kind 0 tongue popped out for `near`, moved between its two ranges,
    // and done emerging.
    CLongTongue* outTongue(MechanismHero& near)
    {
        Heroes.Move(near, X + 150.0f, static_cast<float>(Y));
        CLongTongue* tongue = makeTongue(0);
        // The first frame activates it and leaves it in Init; the second sees the hero and enters
        // Out.
        levelFrame(*tongue);
        levelFrame(*tongue);
        EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr());
        // Stops as soon as the emerge animation has ended, before the frame that picks the next
        // state. The caller can thus move the hero first and watch that choice in one levelFrame.
        for (int i = 0; i < 200 && !tongue->HasEnded(); ++i)
            levelFrame(*tongue);
        return tongue;
    }

    // Frames until it is in `state` (at most `limit`); false when it never is.
    bool runUntil(CLongTongue& tongue, CState* state, int limit = 400)
    {
        // The state is tested before each frame, so a tongue already in it runs no frame at all.
        for (int i = 0; i < limit && tongue.GetCurrentState() != state; ++i)
            levelFrame(tongue);
        return tongue.GetCurrentState() == state;
    }

    std::vector<std::unique_ptr<CLongTongue>> Tongues;
};

// Of the four field values tried, 1 alone gives kind 1 with aim mask 4; 0, -1 and 2 all end as
// kind 0 with mask -1.
TEST_F(LongTongue, FieldTwentyOneOfOneGivesTheFlippingKindThatOnlyPlasmaAimsAt)
{
    const struct
    {
        short field;
        int kind;
        int mask;
    } cases[] = {{1, 1, 4}, {0, 0, -1}, {-1, 0, -1}, {2, 0, -1}};
    for (const auto& c : cases) {
        CLongTongue* tongue = makeTongue(c.field);
        EXPECT_EQ(tongue->m_type, c.kind) << c.field;
        EXPECT_EQ(tongue->m_autoAimMask, c.mask) << c.field;
        EXPECT_EQ(tongue->GetType(), TQ_MESSAGE_TAG_LONG_TONGUE);
        EXPECT_TRUE(tongue->HasCollision());
        // Loading alone sets this fall of 2200; the first frame of a kind 0 tongue clears it, and
        // the hop brings it back.
        EXPECT_EQ(tongue->GetA(), vector2df(0.0f, 2200.0f));
    }
    EXPECT_EQ(LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X, 400) << "its read sets the hero's bounce";
    EXPECT_EQ(LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y, 600);
    EXPECT_FLOAT_EQ(LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE, -0.5f);

    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // gtest runs the cast in a child process, so its death leaves this test running; the child's
    // error output must contain the text false.
    EXPECT_DEATH(CLongTongueStaticFunc::CastPointer(&dog), "false");
}

TEST_F(LongTongue, KindZeroHidesUntilAHeroComesWithinItsInAndOutRange)
{
    MechanismHero& far = hero(X + 300.0f, static_cast<float>(Y));
    CLongTongue* tongue = makeTongue(0);
    levelFrame(*tongue);
    ASSERT_TRUE(tongue->m_bActive);
    EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateInit::GetSingletonPtr());
    EXPECT_FALSE(tongue->m_visible);
    EXPECT_FALSE(tongue->m_playing);
    EXPECT_EQ(tongue->GetA(), vector2df(0.0f, 0.0f)) << "it does not fall before its first hop";
    levelFrame(*tongue);
    EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateInit::GetSingletonPtr()) << "exactly the range: no";

    Heroes.Move(far, X + 299.0f, static_cast<float>(Y));
    Played.clear();
    levelFrame(*tongue);
    EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr());
    EXPECT_TRUE(tongue->m_visible);
    EXPECT_TRUE(tongue->m_playing);
    EXPECT_EQ(tongue->m_curAnim, CLongTongue::ANIM_EMERGE);
    EXPECT_EQ(played("SFX/GREENAPPEARS"), 1);
}

// Distances are judged per axis. At (-99, 99) the hero is about 140 px away in a straight line,
// yet both axes are under 100 and it lashes. At (50, 150) y is too far for a lash and x too near
// for a hop, so it stays out. One axis reaching 300 is enough to send it into the ground.
TEST_F(LongTongue, OutItLashesCloseHopsBetweenTheRangesAndBurrowsBeyond)
{
    const struct
    {
        float dx;
        float dy;
        CState* state;
    } cases[] = {
        {99.0f, 0.0f, CLongTongueStateAttack_InOut::GetSingletonPtr()},
        {-99.0f, 99.0f, CLongTongueStateAttack_InOut::GetSingletonPtr()},
        // Exactly the attack range: neither a lash nor a hop, both ranges open.
        {100.0f, 0.0f, CLongTongueStateOut::GetSingletonPtr()},
        {101.0f, 0.0f, CLongTongueStateJump::GetSingletonPtr()},
        {-299.0f, 50.0f, CLongTongueStateJump::GetSingletonPtr()},
        {50.0f, 150.0f, CLongTongueStateOut::GetSingletonPtr()},
        {300.0f, 0.0f, CLongTongueStateInGround::GetSingletonPtr()},
        {0.0f, 300.0f, CLongTongueStateInGround::GetSingletonPtr()},
    };
    // Each case starts with empty hero lists, since a hero left from the case before could decide
    // the state.
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        MechanismHero& near = hero(X + 150.0f, static_cast<float>(Y));
        CLongTongue* tongue = outTongue(near);
        ASSERT_TRUE(tongue->HasEnded());
        Heroes.Move(near, X + c.dx, Y + c.dy);
        levelFrame(*tongue);
        EXPECT_EQ(tongue->GetCurrentState(), c.state) << c.dx << "," << c.dy;
    }
}

// The hero stands at 50 px throughout, inside the lash range, so it is the unfinished emerge
// animation that holds the attack back. outTongue would move the hero to 150 px.
TEST_F(LongTongue, WhileItEmergesItDoesNotLashYet)
{
    hero(X + 50.0f, static_cast<float>(Y));
    CLongTongue* tongue = makeTongue(0);
    levelFrame(*tongue);
    levelFrame(*tongue);
    ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr());
    int frames = 0;
    while (!tongue->HasEnded() && frames < 200) {
        EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr()) << frames;
        levelFrame(*tongue);
        ++frames;
    }
    // Guards against an empty loop: had the animation ended at once, the checks above would have
    // proved nothing.
    EXPECT_GT(frames, 1);
    levelFrame(*tongue);
    EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateAttack_InOut::GetSingletonPtr());
}

TEST_F(LongTongue, ItsLashHurtsEveryTouchingHeroEachFrameAndCyclesWindUpOutAndBack)
{
    MechanismHero& near = hero(X - 20.0f, static_cast<float>(Y));
    CLongTongue* tongue = outTongue(near);
    Heroes.Move(near, X - 20.0f, static_cast<float>(Y));
    levelFrame(*tongue);
    ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateAttack_InOut::GetSingletonPtr());
    EXPECT_EQ(tongue->m_curAnim, CLongTongue::ANIM_WIND_UP);
    EXPECT_TRUE(tongue->IsFace2Right()) << "the hero is to its left: facing right is the flag, true";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(near.m_attacker.attacker, tongue) << i;
        EXPECT_EQ(near.m_attacker.kind, 25);
        EXPECT_EQ(near.m_attacker.damage, 100);
        levelFrame(*tongue);
    }
    Played.clear();
    std::vector<int> anims;
    // An animation is noted when it differs from the last one noted, so repeated frames add
    // nothing. The fourth entry is the first one coming round again, which closes the cycle 2, 3,
    // 4, 2.
    for (int i = 0; i < 200 && anims.size() < 4; ++i) {
        if (anims.empty() || anims.back() != tongue->m_curAnim)
            anims.push_back(tongue->m_curAnim);
        levelFrame(*tongue);
    }
    EXPECT_EQ(anims, std::vector<int>({2, 3, 4, 2}));
    EXPECT_EQ(played("SFX/BUZZ2"), 1) << "facing right";
    EXPECT_EQ(played("SFX/BUZZ1"), 0);
}

// The test runs no collision of its own for the hop: landings are fed in by hand through
// GroundContacts, between frames.
TEST_F(LongTongue, KindZeroHopsInPlaceAtEachLanding)
{
    test::GroundContacts contacts;
    MechanismHero& near = hero(X + 150.0f, static_cast<float>(Y));
    CLongTongue* tongue = outTongue(near);
    Heroes.Move(near, X + 200.0f, static_cast<float>(Y));
    levelFrame(*tongue);
    ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateJump::GetSingletonPtr());
    EXPECT_EQ(tongue->m_curAnim, CLongTongue::ANIM_HOP);
    EXPECT_FALSE(tongue->m_bOnGround) << "taking off";
    EXPECT_LT(tongue->m_pos.Y, static_cast<float>(Y));
    // With 20 ms frames the fall adds 2200 * 0.02 = 44, so the speed after the first frame is
    // -456; y grows downwards.
    EXPECT_FLOAT_EQ(tongue->GetV().Y, -500.0f + 2200.0f * FRAME_MS / 1000.0f) << "up at 500 px/s, one frame's fall";
    EXPECT_FLOAT_EQ(tongue->GetV().X, 0.0f);
    EXPECT_EQ(tongue->GetA(), vector2df(0.0f, 2200.0f));
    for (int i = 0; i < 10; ++i)
        levelFrame(*tongue);
    EXPECT_FLOAT_EQ(tongue->m_pos.X, static_cast<float>(X)) << "only up and down";
    // A landing on the floor: the fall stops and the next frame takes off again.
    contacts.touch(*tongue, -1.0f, -3.0f);
    EXPECT_TRUE(tongue->m_bOnGround);
    EXPECT_EQ(tongue->GetV().Y, 0.0f);
    levelFrame(*tongue);
    EXPECT_FALSE(tongue->m_bOnGround);
    EXPECT_FLOAT_EQ(tongue->GetV().Y, -500.0f + 2200.0f * FRAME_MS / 1000.0f) << "each landing the same hop";
    EXPECT_TRUE(tongue->IsFace2Right()) << "the hero is to its right: facing right is the negated flag";

    // Leaving the hop, it stops but keeps falling back.
    Heroes.Move(near, X + 50.0f, static_cast<float>(Y));
    contacts.touch(*tongue, -1.0f, -3.0f);
    levelFrame(*tongue);
    EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateAttack_InOut::GetSingletonPtr());
    EXPECT_EQ(tongue->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(tongue->GetA(), vector2df(0.0f, 2200.0f));
}

// The first number given to touch is the contact's y direction, the second its separation: 1 with
// -4 acts as a ceiling and moves the tongue down 4 px, -1 with -4 acts as a floor and lifts it 4
// px.
TEST_F(LongTongue, ItsGroundContactPushesItOutOfFloorsAndWalls)
{
    test::GroundContacts contacts;
    CLongTongue* tongue = makeTongue(0);
    // Put into play by hand instead of through levelFrame, so that no update changes the speed and
    // position under test.
    tongue->InitActorColBox();
    tongue->Activate();
    tongue->SetPosition(X, Y, 0.0f);
    tongue->SetV(30.0f, 40.0f);

    // Another actor's shape and a contact without separation do nothing.
    contacts.touch(*tongue, -1.0f, -4.0f, false);
    contacts.touch(*tongue, -1.0f, 0.0f);
    EXPECT_EQ(tongue->GetV(), vector2df(30.0f, 40.0f));
    EXPECT_TRUE(tongue->m_bOnGround);

    // A ceiling: ground above; both speeds stop and it is pushed down.
    contacts.touch(*tongue, 1.0f, -4.0f);
    EXPECT_FALSE(tongue->m_bOnGround);
    EXPECT_EQ(tongue->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(tongue->m_pos.Y, Y + 4.0f);

    // A floor: only the fall stops, and it rises out of it.
    tongue->SetV(30.0f, 40.0f);
    contacts.touch(*tongue, -1.0f, -4.0f);
    EXPECT_TRUE(tongue->m_bOnGround);
    EXPECT_EQ(tongue->GetV(), vector2df(30.0f, 0.0f));
    EXPECT_FLOAT_EQ(tongue->m_pos.Y, static_cast<float>(Y));
    EXPECT_FLOAT_EQ(tongue->m_pos.X, static_cast<float>(X));
}

TEST_F(LongTongue, AnyHitSendsKindZeroUndergroundForItsDelayThenItPopsOutAtHome)
{
    MechanismHero& near = hero(X + 150.0f, static_cast<float>(Y));
    CLongTongue* tongue = outTongue(near);
    // Near, yet neither close enough to lash nor in the hop band: it stays out.
    Heroes.Move(near, X + 50.0f, Y + 150.0f);
    levelFrame(*tongue);
    ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr());
    // Lifted 30 px off its spot so that the return to Y below is a real move.
    tongue->SetPosition(X, Y - 30.0f, 0.0f);
    tongue->AddAttacker(&near, 1, WORM_ATTACK_SHOOT);
    levelFrame(*tongue);
    ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateHurt::GetSingletonPtr());
    EXPECT_FALSE(tongue->m_visible);
    EXPECT_EQ(tongue->m_pos.Y, static_cast<float>(Y)) << "at home";
    // The hero stands on its spot: 1000 ms later it is back all the same.
    Heroes.Move(near, static_cast<float>(X), static_cast<float>(Y));
    int frames = 0;
    while (tongue->GetCurrentState() == CLongTongueStateHurt::GetSingletonPtr() && frames < 200) {
        levelFrame(*tongue);
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(1000 / FRAME_MS)) << "50 frames of 20 ms";
    EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr());
    EXPECT_TRUE(tongue->m_visible);
    EXPECT_TRUE(tongue->m_playing) << "its emerge plays, so that it can lash again";
    EXPECT_EQ(tongue->m_pos, vuz::core::vector3df(X, Y, 0.0f));
    EXPECT_TRUE(runUntil(*tongue, CLongTongueStateAttack_InOut::GetSingletonPtr()));
}

// At 500 px the hero is beyond the 300 px range, yet kind 1 is visible and attacking after its
// first frame: it neither hides nor waits.
TEST_F(LongTongue, KindOneIgnoresWhipAndGunTurnsAfterEachLashAndPlasmaRemovesIt)
{
    MechanismHero& near = hero(X + 500.0f, static_cast<float>(Y));
    CLongTongue* tongue = makeTongue(1);
    levelFrame(*tongue);
    ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateAttack_FlipX::GetSingletonPtr());
    EXPECT_TRUE(tongue->m_visible);
    std::vector<bool> facings;
    // Whip and gun hits of 30 alternate, one per frame, and must change neither its state nor its
    // presence. Facings are noted on change, so four entries mean three turns.
    for (int i = 0; i < 400 && facings.size() < 4; ++i) {
        if (facings.empty() || facings.back() != tongue->IsFace2Right())
            facings.push_back(tongue->IsFace2Right());
        tongue->AddAttacker(&near, 30, i % 2 ? WORM_ATTACK_WHIP : WORM_ATTACK_SHOOT);
        levelFrame(*tongue);
        ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateAttack_FlipX::GetSingletonPtr());
        ASSERT_FALSE(tongue->m_bRemoved);
    }
    EXPECT_EQ(facings, std::vector<bool>({false, true, false, true})) << "it turns after every lash";
    // One point of plasma removes it, so the kind of hit counts and not the damage.
    tongue->AddAttacker(&near, 1, WORM_ATTACK_PLASMA);
    levelFrame(*tongue);
    EXPECT_TRUE(tongue->m_bRemoved);
    EXPECT_FALSE(tongue->m_bActive);
}

// With the argument true, the flag comes out true when the chosen hero is on the left. For -100
// and 50 the nearer one is on the right, giving false; for -80 and 80 the first added, on the
// left, wins the tie, giving true.
TEST_F(LongTongue, ItFacesTheHeroNearestInXTheFirstOnATie)
{
    const struct
    {
        float first;
        float second;
        bool faceRight;
    } cases[] = {
        {-100.0f, 50.0f, false}, {100.0f, -50.0f, true}, {-80.0f, 80.0f, true}, {80.0f, -80.0f, false},
    };
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        hero(X + c.first, static_cast<float>(Y));
        hero(X + c.second, static_cast<float>(Y));
        CLongTongue* tongue = makeTongue(0);
        tongue->SetPosition(X, Y, 0.0f);
        tongue->SetFace2NearestHero(true);
        EXPECT_EQ(tongue->IsFace2Right(), c.faceRight) << c.first << "," << c.second;
    }
}

} // namespace
