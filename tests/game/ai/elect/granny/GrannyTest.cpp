#include "ai/elect/granny/CGrannyStateAttack.h"
#include "ai/elect/granny/CGrannyStateBundle.h"
#include "ai/elect/granny/CGrannyStateDefence.h"
#include "ai/elect/granny/CGrannyStateDie.h"
#include "ai/elect/granny/CGrannyStateHurt.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/elect/granny/CGrannyStateMove.h"
#include "ai/elect/granny/CGrannyStateNeedleAttack.h"
#include "ai/elect/granny/CGrannyStateRunAttack.h"
#include "ai/hero/CWeaponInfo.h"

#include "game/ai/elect/granny/GrannyTestSupport.h"
#include "game/ai/framework/GroundContacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using test::GrannyTest;
using test::GroundContacts;
using test::MechanismHero;
using vuz::core::vector2df;

// Adds the situations several tests begin from: walking undisturbed, a thread under way, and a
// hero already bound.
class Granny : public GrannyTest
{
protected:
    // Patrolling that way at her speed, the target hero far ahead.
    void patrol(CGranny& g, bool right)
    {
        // Facing and speed must agree, since a hit counts as from behind or from the front by the
        // way she faces. The hero 1000 px ahead is far outside her shooting range.
        g.SetFace2(right);
        g.SetV(right ? 100.0f : -100.0f, 0.0f);
        Target = &hero(g.m_pos.X + (right ? 1000.0f : -1000.0f), g.m_pos.Y);
    }

    // Frames until silk piece n shows (at most 100); true when it does.
    bool untilPiece(CGranny& g, int n)
    {
        // A piece that already shows costs no frame. The limit keeps a thread that never comes
        // from hanging the test.
        for (int i = 0; i < 100 && !g.Silk(n)->m_visible; ++i)
            levelFrame(g);
        return g.Silk(n)->m_visible;
    }

    // Caught by her first piece: hero 0 stands where it shows; she is bound
    // to it once it answers.
    MechanismHero& caught(CGranny& g)
    {
        // She faces left from her start, and her first piece shows 70 px ahead of her, so a hero
        // at that x stands in it.
        MechanismHero& h = hero(g.m_pos.X - 70.0f, g.m_pos.Y - 60.0f);
        levelFrame(g);
        EXPECT_TRUE(untilPiece(g, 0));
        // The catch goes out the frame after.
        levelFrame(g);
        answer(g, h);
        levelFrame(g);
        EXPECT_EQ(g.GetCurrentState(), CGrannyStateBundle::GetSingletonPtr());
        return h;
    }

    MechanismHero* Target = nullptr;
};

TEST_F(Granny, SheIsBuiltWithHerSilkNeedlesAndGlassAndStartsHerPatrol)
{
    // granny() has already run one level frame, so the checks below see her after her first
    // decision, not as constructed.
    auto g = granny();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetType(), TQ_MESSAGE_TAG_GRANNY);
    EXPECT_EQ(g->GetMaxHP(), 300);
    // Four shot pieces and ten for the line to a bound hero.
    EXPECT_EQ(g->TotalSilk(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(g->Silk(i)->m_visible) << i;
        EXPECT_EQ(g->Silk(i)->m_owner, g.get()) << i;
    }
    for (int i = 0; i < CGranny::NEEDLE_COUNT; ++i)
        EXPECT_NE(g->Needle(i), nullptr) << i;
    EXPECT_NE(g->m_glass, nullptr);
    // Standing still, she turns at once and walks.
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateMove::GetSingletonPtr());
    EXPECT_FALSE(g->IsFace2Right());
    EXPECT_EQ(g->GetV(), vector2df(-100.0f, 0.0f));
    EXPECT_EQ(g->m_curAnim, CGranny::ANIM_WALK);
    // Only her end takes her out of play.
    EXPECT_FALSE(g->CheckInActivate(1e6f, 1e6f));
    // Counts the shared pool's entries in use: 14 silk pieces, 6 needles and 1 glass make at least
    // 21. The check is a lower bound because other actors may draw on the same pool.
    const int used = [] {
        int n = 0;
        const vuz::core::array<CAttachActor*>& pool = CAttachActorManager::GetSingleton()->m_pool;
        for (vuz::u32 i = 0; i < pool.size(); ++i)
            n += pool[i]->m_bInUse ? 1 : 0;
        return n;
    }();
    EXPECT_GE(used, 14 + 6 + 1);
    // Release is called while she still exists, and the pointer destroys her afterwards, so her
    // clean-up has to bear both in turn.
    g->Release();
    EXPECT_EQ(g->TotalSilk(), 0);
    EXPECT_EQ(g->m_glass, nullptr);
}

TEST_F(Granny, AHitFromBehindHurtsHerOneFromTheFrontSheGuards)
{
    struct Row
    {
        // A hit is from behind when the sign of attackerDx opposes her facing: facing right, -200
        // is behind and 200 in front.
        bool right;
        float attackerDx;
        bool hurt;
    };
    const Row rows[] = {{true, -200, true}, {true, 200, false}, {false, 200, true}, {false, -200, false}};
    for (const Row& r : rows) {
        auto g = granny();
        ASSERT_TRUE(g);
        patrol(*g, r.right);
        // 500 px above her, the attacker is clear of her body, so only the queued hit counts and
        // its side is judged by x alone.
        MechanismHero& attacker = hero(g->m_pos.X + r.attackerDx, g->m_pos.Y - 500.0f);
        // The hit is only queued here; the next frame takes it. From behind, 300 - 30 leaves 270.
        g->AddAttacker(&attacker, 30, WORM_ATTACK_SHOOT);
        levelFrame(*g);
        // Names the row in a failure, for example "right-200.000000".
        const std::string what = std::string(r.right ? "right" : "left") + std::to_string(r.attackerDx);
        if (r.hurt) {
            EXPECT_EQ(g->GetCurrentState(), CGrannyStateHurt::GetSingletonPtr()) << what;
            EXPECT_EQ(g->GetHP(), 270) << what;
            EXPECT_EQ(g->m_curAnim, CGranny::ANIM_HURT) << what;
        } else {
            EXPECT_EQ(g->GetCurrentState(), CGrannyStateDefence::GetSingletonPtr()) << what;
            EXPECT_EQ(g->GetHP(), 300) << what;
            EXPECT_EQ(g->m_curAnim, CGranny::ANIM_DEFENCE) << what;
        }
        EXPECT_EQ(g->GetV(), vector2df(0.0f, 0.0f)) << what;
    }
}

TEST_F(Granny, EachHitInHerGuardReArmsItAndCostsNothing)
{
    auto g = granny();
    ASSERT_TRUE(g);
    patrol(*g, true);
    MechanismHero& attacker = hero(g->m_pos.X + 200.0f, g->m_pos.Y - 500.0f);
    for (int round = 0; round < 3; ++round) {
        g->AddAttacker(&attacker, 30, WORM_ATTACK_WHIP);
        levelFrame(*g);
        // The hit's own frame sets the full guard time without counting any of it down.
        EXPECT_EQ(g->m_timer, 500.0f) << round;
        // 20 frames use 400 of the 500 ms, so the guard still stands when the next round's hit
        // sets it back to 500. Without re-arming it would run out during the second round.
        for (int i = 0; i < 20; ++i)
            levelFrame(*g);
        EXPECT_EQ(g->GetCurrentState(), CGrannyStateDefence::GetSingletonPtr()) << round;
    }
    EXPECT_EQ(g->GetHP(), 300);
    // 500 ms without a hit: back to the start.
    int frames = 20;
    while (g->GetCurrentState() == CGrannyStateDefence::GetSingletonPtr() && frames < 100) {
        levelFrame(*g);
        ++frames;
    }
    // The count starts at 20 for the last round's frames. After 25 frames the timer is 500 - 25 *
    // 20 = 0, which is not yet below 0, so the 26th ends the guard.
    EXPECT_EQ(frames, 26);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateInit::GetSingletonPtr());
}

// Her hit points run 300, 270 after the first shot, 270 after the second, 240 after the whip and
// still 240 after another whip.
TEST_F(Granny, HurtSheReactsAWhipHitCostsAgainThenSheStartsOverOrDies)
{
    auto g = granny();
    ASSERT_TRUE(g);
    patrol(*g, true);
    MechanismHero& attacker = hero(g->m_pos.X - 200.0f, g->m_pos.Y - 500.0f);
    g->AddAttacker(&attacker, 30, WORM_ATTACK_SHOOT);
    levelFrame(*g);
    ASSERT_EQ(g->GetCurrentState(), CGrannyStateHurt::GetSingletonPtr());
    // A shot during the reaction costs nothing, a whip hit costs again once.
    g->AddAttacker(&attacker, 30, WORM_ATTACK_SHOOT);
    levelFrame(*g);
    EXPECT_EQ(g->GetHP(), 270);
    g->AddAttacker(&attacker, 30, WORM_ATTACK_WHIP);
    levelFrame(*g);
    EXPECT_EQ(g->GetHP(), 240);
    EXPECT_EQ(g->m_curAnim, CGranny::ANIM_HURT_AGAIN);
    // A second whip hit in the same reaction is ignored, so one reaction costs her at most two
    // hits.
    g->AddAttacker(&attacker, 30, WORM_ATTACK_WHIP);
    levelFrame(*g);
    EXPECT_EQ(g->GetHP(), 240);
    // Then the end of her reaction, and she starts over.
    bool sawEnd = false;
    // The end animation is watched for on each frame, because it is gone by the time she has left
    // the state.
    for (int i = 0; i < 100 && g->GetCurrentState() == CGrannyStateHurt::GetSingletonPtr(); ++i) {
        levelFrame(*g);
        sawEnd = sawEnd || g->m_curAnim == CGranny::ANIM_HURT_END;
    }
    EXPECT_TRUE(sawEnd);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateInit::GetSingletonPtr());

    // A hit that takes her last hit points: she dies.
    ASSERT_TRUE(until<CGrannyStateMove>(*g));
    patrol(*g, true);
    // 20 hit points against a hit of 30 would give -10; the value stops at 0.
    g->SetHP(20);
    g->AddAttacker(&attacker, 30, WORM_ATTACK_SHOOT);
    levelFrame(*g);
    EXPECT_EQ(g->GetHP(), 0);
    // Death takes two frames: one for the hit that empties her hit points, one for the change to
    // the dying state.
    levelFrame(*g);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateDie::GetSingletonPtr());
}

TEST_F(Granny, DyingSheRisesThroughTheGroundAmongPuffsAndEndsTheLevel)
{
    auto g = granny();
    ASSERT_TRUE(g);
    patrol(*g, true);
    MechanismHero& attacker = hero(g->m_pos.X - 200.0f, g->m_pos.Y - 500.0f);
    g->SetHP(10);
    g->AddAttacker(&attacker, 30, WORM_ATTACK_SHOOT);
    levelFrame(*g);
    levelFrame(*g);
    ASSERT_EQ(g->GetCurrentState(), CGrannyStateDie::GetSingletonPtr());
    EXPECT_EQ(g->m_autoAimMask, 0);
    // She rises at 1000 px/s, so the place she died is kept in m_deathPos, apart from her moving
    // position.
    EXPECT_EQ(g->GetV(), vector2df(0.0f, -1000.0f));
    const vector2df death = g->m_deathPos;
    // The ground does not hold her.
    GroundContacts contacts;
    const float y = g->m_pos.Y;
    // A ground contact reported to her now must leave her height as it was.
    contacts.touch(*g, -1.0f, -10.0f);
    EXPECT_EQ(g->m_pos.Y, y);

    // A splash and a puff on each frame of the first 3000 ms (the effect
    // keeps its latest 16 requests), about where she was; none after; out
    // after 5000 ms.
    int frames = 1;
    CEffect::PlayRequest lastAt3s{};
    while (g->m_bActive && frames < 400) {
        levelFrame(*g);
        ++frames;
        // True on frame 150 only, at 150 * 20 ms. The newest puff is kept there to compare with
        // the newest at the end.
        if (frames * static_cast<int>(FRAME_MS) == 3000)
            lastAt3s = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().back();
    }
    EXPECT_EQ(played(CGranny::DEATH_SOUND), 149);
    EXPECT_EQ(puffs(), 16u);
    // With only 16 requests kept, their number cannot show a late puff. An unchanged newest
    // position can, as a later request would have taken its place.
    EXPECT_EQ(Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().back().x, lastAt3s.x);
    EXPECT_EQ(Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().back().y, lastAt3s.y);
    const CEffect::PlayRequest& puff = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().back();
    // The puffs spread up to 50 px to either side, 100 px above and 20 px below where she died,
    // however far she has risen since.
    EXPECT_GE(puff.x, death.X - 50.0f);
    EXPECT_LE(puff.x, death.X + 50.0f);
    EXPECT_GE(puff.y, death.Y - 100.0f);
    EXPECT_LE(puff.y, death.Y + 20.0f);
    // 5000 ms are 250 frames, and she goes out on the one after them.
    EXPECT_EQ(frames, 251);
    EXPECT_TRUE(g->m_bRemoved);
    ASSERT_EQ(Level.Ends.size(), 1u);
    EXPECT_EQ(Level.Ends[0].next, Level.LevelId + 1);
    EXPECT_EQ(Level.Ends[0].animation, 1);
    EXPECT_TRUE(Level.Ends[0].save);
}

// Each piece is placed from the one before it. The straight thread's pieces lie 70, 130, 190 and
// 250 px ahead of her; the arched one moves on 280 px a piece.
TEST_F(Granny, HerThreadGoesOutPieceByPieceStraightOrArchedAndIsTakenIn)
{
    struct Row
    {
        const char* what;
        float heroDy;
        // The animation of a piece going out, the one it takes once the next piece shows, and the
        // distance in px between two pieces.
        int shoot, settled, step;
    };
    const Row rows[] = {
        {"level hero", 0.0f, CGranny::ANIM_SILK_STRAIGHT, CGranny::ANIM_SILK_REST, 60},
        {"hero above", -300.0f, CGranny::ANIM_SILK_UP, CGranny::ANIM_SILK_ARCH, 280},
    };
    for (const Row& r : rows) {
        auto g = granny();
        ASSERT_TRUE(g);
        // Facing left: the hero 250 px ahead.
        hero(g->m_pos.X - 250.0f, g->m_pos.Y + r.heroDy);
        levelFrame(*g);
        ASSERT_EQ(g->GetCurrentState(), CGrannyStateAttack::GetSingletonPtr()) << r.what;
        // The first piece once her timer fell below 0: at once.
        EXPECT_TRUE(g->Silk(0)->m_visible) << r.what;
        // The tolerance covers her own walk, 100 px/s or 2 px in a frame, between placing the
        // piece and this check.
        EXPECT_NEAR(g->Silk(0)->m_pos.X, g->m_pos.X - 70.0f, 3.0f) << r.what;
        EXPECT_EQ(g->Silk(0)->m_pos.Y, g->m_pos.Y - 85.0f) << r.what;
        EXPECT_EQ(g->Silk(0)->m_curAnim, r.shoot) << r.what;
        EXPECT_EQ(g->Silk(0)->m_drawFlags, 1) << r.what;
        for (int n = 1; n < 4; ++n) {
            // Each next one only once the last one's animation has ended.
            bool lastEnded = false;
            for (int i = 0; i < 100 && !g->Silk(n)->m_visible; ++i) {
                // Read before the frame runs, so after the loop it holds what that frame found
                // when it showed piece n. If the piece had shown too early, with no pass of the
                // loop, it would stay false and fail the check.
                lastEnded = g->Silk(n - 1)->HasEnded();
                levelFrame(*g);
            }
            ASSERT_TRUE(g->Silk(n)->m_visible) << r.what << n;
            EXPECT_TRUE(lastEnded) << r.what << n;
            EXPECT_EQ(g->Silk(n)->m_pos.X, g->Silk(n - 1)->m_pos.X - r.step) << r.what << n;
            EXPECT_EQ(g->Silk(n)->m_pos.Y, g->Silk(n - 1)->m_pos.Y) << r.what << n;
            EXPECT_EQ(g->Silk(n)->m_curAnim, r.shoot) << r.what << n;
            EXPECT_EQ(g->Silk(n - 1)->m_curAnim, r.settled) << r.what << n;
            // A settled piece can no longer be aimed at; its mask is cleared when the next one
            // takes over.
            EXPECT_EQ(g->Silk(n - 1)->m_autoAimMask, 0) << r.what << n;
        }
        // The shot is over the frame after its last piece shows.
        levelFrame(*g);
        EXPECT_EQ(g->GetCurrentState(), CGrannyStateInit::GetSingletonPtr()) << r.what;
        for (int n = 0; n < 4; ++n)
            EXPECT_FALSE(g->Silk(n)->m_visible) << r.what << n;
        // All three lists hold this row's hero. Left in place, it would still stand before the
        // next row's granny and could be picked as her target.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(Granny, HerCatchReachesOnlyTheLowerIndexedHeroAndIsSentUntilAnswered)
{
    auto g = granny();
    ASSERT_TRUE(g);
    // Both heroes stand on the same spot, so the piece touches both and only their order in the
    // list can decide.
    MechanismHero& first = hero(g->m_pos.X - 70.0f, g->m_pos.Y - 60.0f);
    MechanismHero& second = hero(g->m_pos.X - 70.0f, g->m_pos.Y - 60.0f);
    levelFrame(*g);
    ASSERT_TRUE(g->Silk(0)->m_visible);
    // The piece shows in one frame and catches in the next.
    levelFrame(*g);
    std::vector<TQ_MESSAGE_PACK> catches = from(*g, first, CGranny::SUB_CATCH);
    ASSERT_GE(catches.size(), 1u);
    EXPECT_EQ(catches[0].param1, 0);
    EXPECT_EQ(catches[0].param2, 0);
    EXPECT_TRUE(from(*g, second, CGranny::SUB_CATCH).empty());
    // The bundle point is the hero's position at the catch, not the piece's, and it is also the
    // point handed out for holding him.
    EXPECT_EQ(g->GetBundlePoint(), vector2df(first.m_pos.X, first.m_pos.Y));
    vector2df hold;
    EXPECT_TRUE(g->GetHoldPoint(hold));
    EXPECT_EQ(hold, g->GetBundlePoint());
    EXPECT_EQ(g->m_bundleSilkIndex, 0);
    levelFrame(*g);
    // Without an answer the catch goes out again, one more message for one more frame, and she
    // stays in her attack state.
    EXPECT_EQ(from(*g, first, CGranny::SUB_CATCH).size(), catches.size() + 1);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateAttack::GetSingletonPtr());

    // The answer binds the hero: she stops and draws her thread to it.
    answer(*g, first);
    levelFrame(*g);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateBundle::GetSingletonPtr());
    EXPECT_EQ(g->m_boundActor, &first);
    EXPECT_EQ(g->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_TRUE(g->m_bSilkHolding);
    EXPECT_EQ(g->Silk(0)->m_curAnim, CGranny::ANIM_SILK_REST);
    // The thread ends at the piece that caught: the one after it does not show.
    EXPECT_FALSE(g->Silk(g->m_bundleSilkIndex + 1)->m_visible);
}

TEST_F(Granny, ABoundHeroIsHurtEveryIntervalFromOneIntervalAfterTheCatch)
{
    auto g = granny();
    ASSERT_TRUE(g);
    MechanismHero& h = caught(*g);
    std::vector<int> tickFrames;
    for (int frame = 1; frame <= 63; ++frame) {
        // Comparing the count before and after the frame gives the exact frame a hurt message
        // arrived in.
        const size_t before = from(*g, h, CGranny::SUB_HURT).size();
        levelFrame(*g);
        if (from(*g, h, CGranny::SUB_HURT).size() > before)
            tickFrames.push_back(frame);
    }
    // 400 ms counted down by 20 ms, a tick once below 0.
    EXPECT_EQ(tickFrames, (std::vector<int>{20, 41, 62}));
    const TQ_MESSAGE_PACK tick = from(*g, h, CGranny::SUB_HURT).back();
    EXPECT_EQ(tick.param1, 100);
    EXPECT_EQ(tick.param2, 0);
    EXPECT_EQ(h.DamageKinds.back(), ACTOR_ATTACK_GRANNY_SILK);
}

TEST_F(Granny, EnoughJumpPressesFreeTheBoundHeroAndSheStartsOver)
{
    auto g = granny();
    ASSERT_TRUE(g);
    MechanismHero& h = caught(*g);
    jumpFrame(*g);
    jumpFrame(*g);
    // A frame without a press neither frees him nor loses the two presses already counted, so the
    // third still completes them.
    levelFrame(*g);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateBundle::GetSingletonPtr());
    EXPECT_TRUE(from(*g, h, CGranny::SUB_FREE).empty());
    jumpFrame(*g);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateInit::GetSingletonPtr());
    // He is told once that he is free, and in that same frame her own bond and every piece of her
    // thread are gone.
    ASSERT_EQ(from(*g, h, CGranny::SUB_FREE).size(), 1u);
    EXPECT_EQ(from(*g, h, CGranny::SUB_FREE)[0].param1, 0);
    EXPECT_EQ(g->m_boundActor, nullptr);
    EXPECT_FALSE(g->m_bSilkHolding);
    for (int i = 0; i < g->TotalSilk(); ++i)
        EXPECT_FALSE(g->Silk(i)->m_visible) << i;
}

TEST_F(Granny, LeavingPlayBeingReleasedOrDyingFreeABoundHero)
{
    // These calls end the hold from outside her bundle state's own update, so each must send the
    // release itself.
    const std::pair<const char*, std::function<void(CGranny&)>> ways[] = {
        {"InActivate", [](CGranny& g) { g.InActivate(); }},
        {"Release", [](CGranny& g) { g.Release(); }},
        {"Die", [](CGranny& g) { g.ChangeState(CGrannyStateDie::GetSingletonPtr()); }},
    };
    for (const auto& way : ways) {
        auto g = granny();
        ASSERT_TRUE(g);
        MechanismHero& h = caught(*g);
        way.second(*g);
        ASSERT_EQ(from(*g, h, CGranny::SUB_FREE).size(), 1u) << way.first;
        EXPECT_EQ(g->m_boundActor, nullptr) << way.first;
        EXPECT_FALSE(g->m_bSilkHolding) << way.first;
        g.reset();
        // She is destroyed by now, so the hero's own list is read instead of from(), which needs
        // her.
        EXPECT_EQ(h.Messages.back().sub, CGranny::SUB_FREE) << way.first << ": freed once";
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(Granny, WithoutShotPiecesHerThreadNeverShowsAndCatchesNobody)
{
    std::string script = test::GRANNY_SCRIPT;
    // The 22 characters replaced are the whole entry with its digit. The changed script must run
    // before she is made, as she takes the number of her pieces from it.
    script.replace(script.find("GRANNY_SILK_NUMBER = 4"), 22, "GRANNY_SILK_NUMBER = 0");
    lua_tinker::dostring(L, script.c_str());
    auto g = granny();
    ASSERT_TRUE(g);
    // The ten pieces for the line to a bound hero are made whatever the table asks for. They are
    // the ones watched below.
    EXPECT_EQ(g->TotalSilk(), 10);
    MechanismHero& h = hero(g->m_pos.X - 70.0f, g->m_pos.Y - 60.0f);
    for (int i = 0; i < 30; ++i) {
        levelFrame(*g);
        for (int p = 0; p < 10; ++p)
            ASSERT_FALSE(g->Silk(p)->m_visible) << i << " " << p;
    }
    EXPECT_TRUE(from(*g, h, CGranny::SUB_CATCH).empty());
}

TEST_F(Granny, HerBodyHurtsEveryHeroTouchingItEachFrameAndSheAimsAtTheRightmost)
{
    auto g = granny();
    ASSERT_TRUE(g);
    // 20 px to either side lies inside her body, which reaches 40 px each way; the third hero at
    // 500 px is clear of it.
    MechanismHero& left = hero(g->m_pos.X - 20.0f, g->m_pos.Y);
    MechanismHero& right = hero(g->m_pos.X + 20.0f, g->m_pos.Y);
    MechanismHero& away = hero(g->m_pos.X + 500.0f, g->m_pos.Y);
    for (int i = 0; i < 3; ++i) {
        levelFrame(*g);
        EXPECT_EQ(left.GetAttackerInfo(0).kind, ACTOR_ATTACK_GRANNY) << i;
        EXPECT_EQ(left.GetAttackerInfo(0).attacker, g.get()) << i;
        EXPECT_EQ(right.GetAttackerInfo(0).kind, ACTOR_ATTACK_GRANNY) << i;
        EXPECT_EQ(right.GetAttackerInfo(0).damage, 101) << i;
        EXPECT_FALSE(away.HasAttacker()) << i;
    }
    // Index 2 is the hero 500 px to the right, so the target need not be one she touches.
    EXPECT_EQ(g->m_targetIndex, 2);
}

TEST_F(Granny, NeedlesGoOutInPairsWhileAPairIsFree)
{
    auto g = granny();
    ASSERT_TRUE(g);
    patrol(*g, true);
    // The flag and the timer are set by hand, so she can throw without the run that would
    // otherwise arm her.
    g->m_bNeedleReady = true;
    g->m_timer = 0.0f;
    CGrannyStateNeedleAttack* needles = CGrannyStateNeedleAttack::GetSingletonPtr();
    g->ChangeState(needles);
    const float x = g->m_pos.X;
    const float y = g->m_pos.Y;
    // Each call past the delay throws the next free pair; six out, none more.
    for (int pair = 0; pair < 4; ++pair) {
        // Just below 0 the delay has passed, so the very next update may throw.
        g->m_timer = -1.0f;
        needles->Update(g.get());
        if (pair == 3) {
            // With all six needles out, the update only counts 20 ms down to -21 and does not set
            // the delay anew.
            EXPECT_EQ(g->m_timer, -1.0f - 20.0f);
            continue;
        }
        // Pairs use needles 0 and 1, then 2 and 3, then 4 and 5.
        CAttachActor* first = g->Needle(2 * pair);
        CAttachActor* second = g->Needle(2 * pair + 1);
        EXPECT_TRUE(first->m_visible) << pair;
        EXPECT_TRUE(second->m_visible) << pair;
        EXPECT_EQ(vector2df(first->m_pos.X, first->m_pos.Y), vector2df(x + 70.0f, y - 110.0f)) << pair;
        EXPECT_EQ(vector2df(second->m_pos.X, second->m_pos.Y), vector2df(x + 50.0f, y - 70.0f)) << pair;
        EXPECT_EQ(first->GetV(), vector2df(800.0f, 0.0f)) << pair;
        EXPECT_EQ(first->m_curAnim, CGranny::ANIM_NEEDLE_FLY) << pair;
        EXPECT_EQ(g->m_timer, 300.0f) << pair;
        EXPECT_EQ(g->m_curAnim, CGranny::ANIM_NEEDLE_THROW) << pair;
        // She is put back on her starting point so that the next pair is measured from the same x
        // and y.
        g->SetPosition(x, y, 0.0f);
    }
    // No flight is ever set: she starts over at once.
    levelFrame(*g);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateInit::GetSingletonPtr());
}

TEST_F(Granny, HerRunTurnsAtTheEndsOfHerStretchAndArmsTheNeedlesOnTheSecondTurn)
{
    auto g = granny();
    ASSERT_TRUE(g);
    // The pending flag makes her start state choose the run attack in the next frame.
    g->m_bRunAttackPending = true;
    g->ChangeState(CGrannyStateInit::GetSingletonPtr());
    g->SetV(0.0f, 0.0f);
    // Cleared by hand, so that the -1 found after the second turn can only have been set during
    // the run; after the first turn it is still 0.
    g->m_autoAimMask = 0;
    levelFrame(*g);
    ASSERT_EQ(g->GetCurrentState(), CGrannyStateRunAttack::GetSingletonPtr());
    // Standing, she turns at once: the first turn.
    EXPECT_EQ(std::fabs(g->GetV().X), 600.0f);
    EXPECT_EQ(g->m_autoAimMask, 0);
    const bool firstWay = g->IsFace2Right();
    int frames = 0;
    // The whole stretch is 800 px, about 67 frames at 12 px each, so 200 frames are ample.
    while (g->IsFace2Right() == firstWay && frames < 200) {
        levelFrame(*g);
        ++frames;
    }
    // The second turn past the stretch's end, 400 px from her spawn point
    // (and a frame's run back).
    EXPECT_GT(std::fabs(g->m_pos.X - g->m_spawnPos.X), 400.0f - 600.0f * 0.02f);
    EXPECT_EQ(g->m_autoAimMask, -1);
    EXPECT_TRUE(g->m_bNeedleReady);
    levelFrame(*g);
    EXPECT_EQ(g->GetCurrentState(), CGrannyStateInit::GetSingletonPtr());
    // The turn count lives in the state singleton, not in her, so a count left over would carry
    // into the next run that uses it.
    EXPECT_EQ(CGrannyStateRunAttack::GetSingletonPtr()->m_turns, 0);
}

TEST_F(Granny, HerGlassRisesAndFallsInAnArcOfAHundredFrames)
{
    auto g = granny();
    ASSERT_TRUE(g);
    patrol(*g, true);
    const float x = g->m_pos.X;
    // Standing still, and with UpdateGlass called directly instead of whole frames, she stays put
    // as the reference for the arc.
    g->SetV(0.0f, 0.0f);
    g->SetUpdateGlass(true);
    EXPECT_TRUE(g->m_glass->m_visible);
    // The first call is step 0 of the arc, 100 px below her position.
    g->UpdateGlass();
    EXPECT_EQ(vector2df(g->m_glass->m_pos.X, g->m_glass->m_pos.Y), vector2df(x + 16.0f, g->m_pos.Y + 100.0f));
    EXPECT_EQ(g->m_glass->m_curAnim, CGranny::ANIM_GLASS);
    for (int counter = 1; counter < 100; ++counter) {
        g->UpdateGlass();
        const int b = counter - 50;
        // A parabola with its top at step 50. There b is 0 and the glass is 200 px above her; at
        // step 99, b is 49 and 3 * 2401 / 25 = 288.12 puts it 88.12 px below her.
        EXPECT_FLOAT_EQ(g->m_glass->m_pos.Y, 3.0f * b * b / 25.0f + g->m_pos.Y + 100.0f - 300.0f) << counter;
    }
    // The call after step 99 ends the arc: it hides the glass and clears the flag, so a new rise
    // needs SetUpdateGlass again.
    g->UpdateGlass();
    EXPECT_FALSE(g->m_bUpdateGlass);
    EXPECT_FALSE(g->m_glass->m_visible);
}

// While shooting she does not go into her guard as she does on patrol: a hit from the front leaves
// state, hit points and thread as they were.
TEST_F(Granny, HitDuringHerShotFromBehindHurtsHerAndTakesHerThreadInFromTheFrontNothing)
{
    for (bool behind : {true, false}) {
        auto g = granny();
        ASSERT_TRUE(g);
        // Facing left, the hero 250 px ahead: she shoots.
        hero(g->m_pos.X - 250.0f, g->m_pos.Y);
        levelFrame(*g);
        ASSERT_EQ(g->GetCurrentState(), CGrannyStateAttack::GetSingletonPtr()) << behind;
        ASSERT_TRUE(g->Silk(0)->m_visible) << behind;
        // She faces left here, so 200 px to the right is behind her.
        MechanismHero& attacker = hero(g->m_pos.X + (behind ? 200.0f : -200.0f), g->m_pos.Y - 500.0f);
        g->AddAttacker(&attacker, 30, WORM_ATTACK_SHOOT);
        levelFrame(*g);
        if (behind) {
            EXPECT_EQ(g->GetCurrentState(), CGrannyStateHurt::GetSingletonPtr());
            EXPECT_EQ(g->GetHP(), 270);
            EXPECT_FALSE(g->Silk(0)->m_visible);
            // The piece is taken in completely: hidden and no longer to be aimed at.
            EXPECT_EQ(g->Silk(0)->m_autoAimMask, 0);
        } else {
            EXPECT_EQ(g->GetCurrentState(), CGrannyStateAttack::GetSingletonPtr());
            EXPECT_EQ(g->GetHP(), 300);
            EXPECT_TRUE(g->Silk(0)->m_visible);
        }
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(Granny, ATableAskingAnEndlessThreadGetsTheLongestSheMakes)
{
    std::string script = test::GRANNY_SCRIPT;
    // The entry is swapped before she is made, as her pieces are created from this number.
    script.replace(script.find("GRANNY_SILK_NUMBER = 4"), 22, "GRANNY_SILK_NUMBER = 30000");
    lua_tinker::dostring(L, script.c_str());
    auto g = granny();
    ASSERT_TRUE(g);
    // Only the shot pieces are capped. The extra ones for the line to a bound hero come on top, so
    // the total is the cap plus EXTRA_SILK, while SilkNumber gives the capped number alone.
    EXPECT_EQ(g->TotalSilk(), CGranny::MAX_SHOT_SILK + CGranny::EXTRA_SILK);
    EXPECT_EQ(g->SilkNumber(), CGranny::MAX_SHOT_SILK);
}

} // namespace
