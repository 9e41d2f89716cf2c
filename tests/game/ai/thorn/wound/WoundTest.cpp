/*
 * Runs a wound through its life: loaded out of play with its own blobs and swarms, brought in by
 * clearing m_bRemoved, throwing on a timer, hatching a swarm where an egg has landed, and dying to
 * a hit. The fixture builds a wound from a level record and keeps it until TearDown; levelFrame
 * then moves it on, by default 20 ms at a time. Blobs and swarms are reached through the wound's
 * own lists and get no levelFrame of their own, so whatever happens to them comes through the
 * wound or is set by hand. Sounds and random draws are shared with the whole fixture, hence the
 * silencing and reseeding between steps.
 */
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/exudant/CExudantStateDead.h"
#include "ai/thorn/swarm/SwarmHatcher.h"
#include "ai/thorn/wound/CVulnus.h"
#include "ai/thorn/wound/CVulnusStateDead.h"
#include "ai/thorn/wound/CVulnusStateHatch.h"
#include "ai/thorn/wound/CVulnusStateIdle.h"
#include "ai/thorn/wound/CVulnusStateInit.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/thorn/swarm/SwarmTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

class Wound : public test::SwarmTest
{
protected:
    void TearDown() override
    {
        // The level deletes the swarms of a wound; here the test does.
        for (auto& wound : Wounds)
            for (CActor* swarm : wound->m_childActors)
                delete swarm;
        // The swarms are reached through the wounds' lists, so the wounds go after them, and
        // before the base takes down the effects and the sound bank.
        Wounds.clear();
        SwarmTest::TearDown();
    }

    // Loaded from a record at (X, Y) as the level loads it, its tuning read
    // afresh from `script` (run after the common one) when given.
    CVulnus* makeWound(bool faceRight = false, const char* script = nullptr)
    {
        // Defining a Lua function again replaces just that one, so the script overrides the tables
        // it names and the common ones stay for the rest.
        if (script)
            lua_tinker::dostring(L, script);
        std::vector<short> fields = record(CVulnus::CLASS_ID, X, Y);
        fields[ChildRecord::FIELD_FLAGS] = faceRight ? 1 : 0;
        fields[CActor::RECORD_POSZ] = 4;
        // Kept on from construction to the loading of resources, so the tables as they stand now
        // are read and not values kept from an earlier wound.
        g_bForceRefreshLua = true;
        CVulnus* wound = new CVulnus();
        // Owned before the checks run, so TearDown frees the wound whatever Init and LoadRes give.
        Wounds.emplace_back(wound);
        EXPECT_TRUE(wound->Init(fields.data()));
        EXPECT_TRUE(wound->LoadRes());
        g_bForceRefreshLua = false;
        // The common tables are put back, so the next wound made without a script again gets 500
        // ms and two swarms.
        if (script)
            lua_tinker::dostring(L, test::SWARM_SCRIPT);
        return wound;
    }

    // In play (the maggot died) and past its first frame: idle.
    CVulnus* idleWound(bool faceRight = false)
    {
        CVulnus* wound = makeWound(faceRight);
        // A loaded wound counts as dead while m_bRemoved is set, and levelFrame would not activate
        // it. Activation puts it in its Init state, and after two frames it is idle.
        wound->m_bRemoved = false;
        levelFrame(*wound);
        levelFrame(*wound);
        silence();
        return wound;
    }

    // Frames until it starts a throw (at most `limit`); how many.
    int framesToThrow(CVulnus& wound, int limit = 200)
    {
        // What counts is the change into the throwing state, not the state itself: a wound already
        // throwing must first leave it, so the count then includes the rest of that throw. The
        // result `limit` can mean a throw in the very last frame or none at all.
        bool throwing = wound.GetCurrentState() == CVulnusStateHatch::GetSingletonPtr();
        for (int frames = 1; frames <= limit; ++frames) {
            levelFrame(wound);
            const bool now = wound.GetCurrentState() == CVulnusStateHatch::GetSingletonPtr();
            if (now && !throwing)
                return frames;
            throwing = now;
        }
        return limit;
    }

    // The sounds stopped and forgotten: a sound still playing is not
    // started again.
    void silence()
    {
        CSoundManager::GetSingleton()->StopSound(0, -1);
        Played.clear();
    }

    // The cast is unchecked: it relies on the wound filling this list with swarms, and i must be
    // below the wound's swarm count.
    static CSwarm* swarm(CVulnus& wound, int i) { return static_cast<CSwarm*>(wound.m_childActors[i]); }

    std::vector<std::unique_ptr<CVulnus>> Wounds;
};

TEST_F(Wound, ItLoadsOutOfPlayWithAVenomBlobAnEggAndItsDeadSwarms)
{
    CVulnus* wound = makeWound(true);
    EXPECT_EQ(wound->GetType(), TQ_MESSAGE_TAG_VULNUS);
    EXPECT_EQ(wound->m_classId, 70);
    EXPECT_TRUE(wound->HasCollision());
    EXPECT_TRUE(wound->IsDead()) << "out of play until the maggot dies";
    // Asked at its own position, so distance from the level's centre cannot be why it refuses.
    EXPECT_FALSE(wound->CheckActivate(static_cast<float>(X), static_cast<float>(Y)));
    EXPECT_EQ(wound->GetMaxHP(), 10);
    EXPECT_TRUE(wound->m_spawnFaceRight);
    ASSERT_EQ(wound->m_exudants.Count(), 2);
    // The index in the list is the blob's kind: 0 is the venom, 1 the egg. Both take over the
    // wound's position, facing and depth.
    for (int kind = 0; kind < 2; ++kind) {
        CExudant* blob = wound->m_exudants.At(kind);
        EXPECT_EQ(blob->m_kind, kind);
        EXPECT_EQ(blob->m_vulnus, wound);
        EXPECT_TRUE(blob->IsDead());
        EXPECT_EQ(blob->m_spawnPos, vector2df(static_cast<float>(X), static_cast<float>(Y)));
        EXPECT_TRUE(blob->m_spawnFaceRight);
        EXPECT_FLOAT_EQ(blob->m_posZ, 4.0f);
    }
    ASSERT_EQ(wound->m_childActors.size(), 2u);
    for (CActor* child : wound->m_childActors) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetType(), TQ_MESSAGE_TAG_SWARM);
        EXPECT_TRUE(child->IsDead());
        EXPECT_FLOAT_EQ(child->m_posZ, 4.0f);
    }
    EXPECT_EQ(CVulnus::CastPointer(wound), wound);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // A foreign tag and a null pointer both end the program; the cast never gives null back.
    EXPECT_DEATH(CVulnus::CastPointer(&dog), "false");
    EXPECT_DEATH(CVulnus::CastPointer(nullptr), "false");
}

// A count below none or past what a level can update is the script's error:
// without a sink to take it, the binding stops the program naming it.
TEST_F(Wound, ItsSwarmCountComesFromItsTableAndOneOutOfRangeStopsNamingIt)
{
    // In this style the child process starts the test program anew and runs up to the death
    // statement, instead of going on from a plain fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int count : {-3, SwarmHatcher::MOST_SWARMS + 1}) {
        const std::string script = "function vulnus_params() return { VULNUS_INTERVAL = 500, VULNUS_MAX_SWARM = " +
                                   std::to_string(count) + " } end";
        // EXPECT_DEATH matches what the child writes to stderr, so the child first points stdout
        // there too; the message is then found whichever of the two it goes to.
        EXPECT_DEATH(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                makeWound(false, script.c_str());
            },
            "`vulnus_params' gave VULNUS_MAX_SWARM " + std::to_string(count) + ", not a number from 0 to " +
                std::to_string(SwarmHatcher::MOST_SWARMS));
    }

    const struct
    {
        const char* script;
        size_t swarms;
    } cases[] = {
        {"function vulnus_params() return { VULNUS_INTERVAL = 500, VULNUS_MAX_SWARM = 5 } end", 5},
        {"function vulnus_params() return { VULNUS_INTERVAL = 500, VULNUS_MAX_SWARM = 0 } end", 0},
    };
    for (const auto& c : cases) {
        CVulnus* wound = makeWound(false, c.script);
        EXPECT_EQ(wound->m_childActors.size(), c.swarms) << c.script;
        // A landed egg of a wound without swarms hatches nothing.
        wound->m_exudants.At(1)->m_bLanded = true;
        // Hatching needs both a landed egg and a swarm to hatch: with the egg landed in both
        // cases, five dead swarms give true and an empty list false.
        EXPECT_EQ(wound->CanHatch(), c.swarms > 0) << c.script;
    }
}

TEST_F(Wound, InPlayItThrowsVenomOrAnEggAtRandomEveryInterval)
{
    CVulnus* wound = idleWound();
    EXPECT_EQ(wound->GetCurrentState(), CVulnusStateIdle::GetSingletonPtr());
    EXPECT_EQ(wound->m_curAnim, CVulnus::ANIM_IDLE);
    EXPECT_EQ(wound->m_drawFlags, 0) << "facing left: drawn as it is";
    EXPECT_TRUE(wound->IsVulnerable());

    // The kinds a fair coin of the game's random numbers picks.
    Math::SetRandomSeed(77);
    std::vector<int> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(Math::Rand() % 2);
    // The same seed gives the wound the same sequence just drawn into `expected`. This works as
    // long as a throw takes one draw and nothing else in these frames takes any; a further draw
    // would shift the kinds.
    Math::SetRandomSeed(77);
    for (int i = 0; i < 6; ++i) {
        // At 20 ms a frame the 500 ms are 25 frames. One of them has passed inside idleWound, so
        // the first throw comes after 24. Later rounds start while the wound is still throwing, so
        // they add the rest of the throw: about 44 frames, give or take 2.
        const int frames = framesToThrow(*wound);
        // 500 ms idle, counted from its first idle frame; after a throw also
        // the throw animation (2 steps of 4 ticks) is played out.
        if (i == 0)
            EXPECT_EQ(frames, 24) << "the first";
        else
            EXPECT_NEAR(frames, 25 + 19, 2) << "throw " << i;
        EXPECT_EQ(wound->GetCurrentState(), CVulnusStateHatch::GetSingletonPtr());
        EXPECT_EQ(wound->m_curAnim, CVulnus::ANIM_THROW);
        EXPECT_EQ(Played, std::vector<std::string>({"SFX/BUBBLES3"}));
        silence();
        CExudant* thrown = wound->m_exudants.At(expected[i]);
        EXPECT_FALSE(thrown->IsDead()) << "throw " << i;
        // Kind 1, the egg, flies at 100 px/s and the venom at 200, negative because the wound
        // faces left. It has not moved yet in the frame of the throw.
        EXPECT_EQ(thrown->GetV(), vector2df(expected[i] == 1 ? -100.0f : -200.0f, 0.0f)) << "leftwards";
        EXPECT_EQ(thrown->GetA(), vector2df(0.0f, 1000.0f));
        EXPECT_EQ(thrown->m_pos.X, static_cast<float>(X));
        // Taken back at once, so the next throw starts clean.
        wound->m_exudants.At(0)->m_bRemoved = true;
        wound->m_exudants.At(1)->m_bRemoved = true;
    }
}

TEST_F(Wound, FacingRightItThrowsRightAndItsBlobsComeIntoPlayWithoutDelay)
{
    CVulnus* wound = idleWound(true);
    EXPECT_EQ(wound->m_drawFlags, 1) << "mirrored when facing right";
    framesToThrow(*wound);
    // The kind is left to chance here, so the thrown blob is found as the one no longer dead.
    const int kind = wound->m_exudants.At(0)->IsDead() ? 1 : 0;
    CExudant* thrown = wound->m_exudants.At(kind);
    EXPECT_GT(thrown->GetV().X, 0.0f);
    EXPECT_FALSE(thrown->m_bActive);
    // This frame is run for the wound alone, so the blob's activation and its first movement are
    // the wound's doing.
    levelFrame(*wound);
    EXPECT_TRUE(thrown->m_bActive) << "activated by the wound's next activation pass";
    EXPECT_GT(thrown->m_pos.X, static_cast<float>(X)) << "and falling";
}

TEST_F(Wound, ALandedEggHatchesOneFreeSwarmWhereItLiesWithASquelchAndNoneWhenAllLive)
{
    test::GroundContacts contacts;
    hero(X + 100.0f, Y);
    CVulnus* wound = idleWound();
    CExudant* egg = wound->m_exudants.At(CExudant::KIND_EGG);
    EXPECT_FALSE(wound->CanHatch()) << "no egg has landed";
    // Three rounds against two swarms: rounds 0 and 1 bring swarms 0 and 1 to life, and round 2
    // finds none free. The egg is used up even then.
    for (int round = 0; round < 3; ++round) {
        CExudantThrower::Throw(egg, vector2df(static_cast<float>(X), static_cast<float>(Y)), 0.0f, 0.0f, 0.0f, false);
        // Set far below the 500 ms interval, so no throw of the wound's own, which might pick this
        // same egg, falls into the round.
        wound->m_idleTime = -1e9f;
        levelFrame(*wound);
        levelFrame(*wound);
        egg->SetPosition(X + 40.0f, Y + 50.0f, 0.0f);
        contacts.touch(*egg, -1.0f, -1.0f);
        silence();
        levelFrame(*wound);
        EXPECT_EQ(egg->GetCurrentState(), CExudantStateDead::GetSingletonPtr()) << round;
        const int living = SwarmHatcher::CountLiving(wound->m_childActors);
        if (round < 2) {
            EXPECT_EQ(living, round + 1) << "one swarm a hatch";
            EXPECT_EQ(played("SFX/RUBRSNP2"), 1) << round;
            EXPECT_FALSE(swarm(*wound, round)->IsDead()) << "the first free one";
            // The egg was put at Y + 50 and lies at Y + 49 after the ground contact; the swarm
            // starts from that corrected place, not from the wound.
            EXPECT_EQ(swarm(*wound, round)->m_spawnPos, vector2df(X + 40.0f, Y + 49.0f)) << "where the egg lay";
        } else {
            EXPECT_EQ(living, 2) << "both alive: nothing hatches";
            EXPECT_EQ(played("SFX/RUBRSNP2"), 0);
        }
        // One more frame takes the egg out of play, which leaves it free to be thrown in the next
        // round.
        levelFrame(*wound);
        EXPECT_TRUE(egg->IsDead()) << round;
    }
}

TEST_F(Wound, OneHitOfAnyKindKillsItUntilItIsActivatedAgain)
{
    MechanismHero& shooter = hero(X + 300.0f, Y);
    const int kinds[] = {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT};
    for (int kind : kinds) {
        CVulnus* wound = idleWound();
        // The hit is only noted here; the next frame acts on it. It takes 1 of 10 hit points, so
        // death does not wait for them to reach zero.
        wound->AddAttacker(&shooter, 1, kind);
        levelFrame(*wound);
        EXPECT_EQ(wound->GetCurrentState(), CVulnusStateDead::GetSingletonPtr()) << kind;
        EXPECT_EQ(wound->GetHP(), 9) << "the hit costs its damage only";
        EXPECT_FALSE(wound->IsVulnerable());
        EXPECT_FALSE(wound->IsDead()) << "still in play";
        EXPECT_EQ(wound->m_curAnim, CVulnus::ANIM_IDLE);
        // Dead, it throws no more and a hit does nothing.
        wound->AddAttacker(&shooter, 5, kind);
        // 100 frames are 2000 ms, four intervals, so a wound that still threw would have shown it.
        EXPECT_EQ(framesToThrow(*wound, 100), 100);
        EXPECT_EQ(wound->GetHP(), 9);
        // Brought back, it is whole again.
        wound->InActivate();
        wound->Activate();
        EXPECT_TRUE(wound->IsVulnerable());
        EXPECT_EQ(wound->GetHP(), 10);
        EXPECT_EQ(wound->GetCurrentState(), CVulnusStateInit::GetSingletonPtr());
    }
    // A hit while it throws kills it too.
    CVulnus* wound = idleWound();
    framesToThrow(*wound);
    ASSERT_EQ(wound->GetCurrentState(), CVulnusStateHatch::GetSingletonPtr());
    wound->AddAttacker(&shooter, 1, WORM_ATTACK_SHOOT);
    levelFrame(*wound);
    EXPECT_EQ(wound->GetCurrentState(), CVulnusStateDead::GetSingletonPtr());
}

TEST_F(Wound, ResetLeavesItsHitPointsAndWhetherItIsInPlay)
{
    CVulnus* wound = makeWound();
    wound->SetHP(4);
    // The hit points stay at 4 because Activate refills them, not Reset; nor does Reset bring a
    // wound into play whose maggot still lives.
    wound->Reset();
    EXPECT_EQ(wound->GetHP(), 4);
    EXPECT_TRUE(wound->IsDead());
}

} // namespace
