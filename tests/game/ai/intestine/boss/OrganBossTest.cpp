#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossDead.h"
#include "ai/intestine/boss/COrganBossHurt.h"
#include "ai/intestine/boss/COrganBossJump.h"
#include "ai/intestine/boss/COrganBossShow.h"
#include "ai/intestine/boss/COrganBossSqueeze.h"
#include "ai/intestine/boss/COrganBossStaticFunc.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using test::MechanismHero;

// The boss's body, its acid jet (left of it), its splash on the floor 28 px
// below its position, and a blood drop.
const contentgen::SpriteRect BODY{-80, -110, 80, 28};
const contentgen::SpriteRect JET{-260, -46, -20, 4};
const contentgen::SpriteRect SPLASH{-160, -12, 160, 28};
const contentgen::SpriteRect DROP{-6, -9, 6, 8};

// Every animation has two steps of two ticks.
const float ANIM_MS = 4.0f * 1000.0f / 21.333334f;

// Builds the sheet with one module and one frame per box, so box, module and frame share the same
// index. The hitboxes the tests measure therefore follow directly from the four rectangles:
// changing one of them shifts the distances used in the contact tests.
contentgen::SpriteData organBossSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"organ_boss.bmp", 512, 512}};
    const contentgen::SpriteRect boxes[] = {BODY, JET, SPLASH, DROP};
    for (int i = 0; i < 4; ++i) {
        const contentgen::SpriteRect& box = boxes[i];
        s.Modules.push_back(test::spriteModule(0, static_cast<std::int16_t>(box.Right - box.Left),
                                         static_cast<std::int16_t>(box.Bottom - box.Top)));
        s.Frames.push_back(test::boxFrame(i, box));
        contentgen::fitFrameBox(s, i);
    }
    for (int a = 0; a < 10; ++a) {
        // Acid, splash and blood get their own frame; the other animations all show the body, so
        // the boss's hitbox is the same whether it falls, lands, jumps or squeezes.
        const int frame = a == COrganBoss::ANIM_ACID ? 1 : a == COrganBoss::ANIM_SPLASH ? 2 : a == COrganBoss::ANIM_BLOOD ? 3 : 0;
        contentgen::SpriteAnim anim;
        // Two steps of 2 ticks make 4 ticks; at 21.333334 ticks a second that is 187.5 ms, the
        // value of ANIM_MS. The two must change together, since the tests count frames against
        // ANIM_MS.
        anim.AFrames.assign(2, contentgen::SpriteAFrame{static_cast<std::uint16_t>(frame), 2, 0, 0, 0});
        s.Anims.push_back(anim);
    }
    return s;
}

const char* const ORGAN_SCRIPT =
    "function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end\n"
    "function actor_maxhp() return { ORGAN_BOSS_MAX_HP = 1000.9 } end\n";

// A hero whose enemy damage tells the kind and the player apart, and who
// keeps every attack of a frame.
class OrganHero : public MechanismHero
{
public:
    struct Hit
    {
        CActor* attacker;
        int damage;
        int kind;
    };

    explicit OrganHero(int player) : MechanismHero(player) {}

    int GetDamageFrom(int kind) override
    {
        DamageKinds.push_back(kind);
        // Encodes kind and player in one number: kind 22 on player 0 gives 320, kind 23 on player
        // 1 gives 331. It can be decoded without doubt only while the player index stays below 10.
        return 100 + 10 * kind + GetPlayerIndex();
    }
    using CActor::AddAttacker;
    // Notes the hit before passing it on, so the base class still does its own bookkeeping while
    // the test sees the arguments exactly as they were handed over.
    void AddAttacker(CActor* attacker, int damage, int kind) override
    {
        Hits.push_back({attacker, damage, kind});
        CActor::AddAttacker(attacker, damage, kind);
    }

    // Holds one frame's hits, because frame() empties it before each update; read it before
    // running another frame.
    std::vector<Hit> Hits;
};

// Records achievement calls instead of saving anything, and reports a fixed level number, which
// the death test relies on for the expected next level.
class OrganLevel : public test::MechanismLevel
{
public:
    struct Achievement
    {
        int player, id, next, anim;
        bool save, wait;
    };

    void SaveGameAchievement(int player, int id, int next, int anim, bool save, bool wait) override
    {
        Achievements.push_back({player, id, next, anim, save, wait});
    }
    int GetCurLevelId() const override { return 20; }

    std::vector<Achievement> Achievements;
};

class OrganBoss : public test::MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;
    static constexpr float X = 400.0f;
    static constexpr float Y = 900.0f;

    // The base SetUp comes first because the Lua state and the directory used here belong to it.
    // The script must be run before a boss is made, since the boss takes its hit points from that
    // table.
    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/SPLOCH", "SFX/PUKE5"}));
        lua_tinker::dostring(L, ORGAN_SCRIPT);
        // The observer holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(COrganBoss::SPRITE, organBossSprite());
        // Jump targets and blood speeds involve random choices, so each test starts from the reset
        // random state.
        Math::ResetRandom();
        step(FRAME_MS);
    }

    void TearDown() override
    {
        // Destroying a boss hands its child actors back to the manager's pool, so the bosses must
        // go before the manager is deleted.
        Bosses.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // Loaded as the level loads it: its record, then its resources.
    COrganBoss* makeBoss(float x = X, float y = Y)
    {
        Bosses.emplace_back(new COrganBoss());
        COrganBoss* boss = Bosses.back().get();
        // The record stores whole numbers, so any fraction in x or y is dropped here.
        const std::vector<short> fields = record(COrganBoss::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        EXPECT_TRUE(boss->Init(fields.data()));
        EXPECT_TRUE(boss->LoadRes());
        return boss;
    }

    // Brought in by its trigger, as the level does.
    COrganBoss* activeBoss(float x = X, float y = Y)
    {
        COrganBoss* boss = makeBoss(x, y);
        boss->InitActorColBox();
        boss->Activate();
        return boss;
    }

    // Landed on the floor and its landing played out: ready to decide.
    COrganBoss* landedBoss()
    {
        COrganBoss* boss = activeBoss();
        Ground.touch(*boss, -1.0f);
        frame(*boss);
        EXPECT_TRUE(boss->m_bSplashed);
        Played.clear();
        return boss;
    }

    // Frames until the boss leaves its state, at most n; the new state.
    CState* frameUntilChange(COrganBoss& boss, int n = 100)
    {
        CState* from = boss.GetCurrentState();
        for (int i = 0; i < n && boss.GetCurrentState() == from; ++i)
            frame(boss);
        return boss.GetCurrentState();
    }

    // On the ground with its landing done, squeezing: v and a 0, hits felt.
    static void standStill(COrganBoss& boss)
    {
        boss.m_bLanded = true;
        boss.m_bSplashed = true;
        boss.ChangeState(COrganBossSqueeze::GetSingletonPtr());
    }

    // Frames until its next squeeze, at most 100.
    void frameUntilSqueeze(COrganBoss& boss)
    {
        const int before = boss.m_nextAcid;
        for (int i = 0; i < 100 && boss.m_nextAcid == before; ++i)
            frame(boss);
    }

    OrganHero& hero(float x, float y = Y)
    {
        // The size is read before the new hero is added, so the first hero is player 0, the second
        // player 1 and so on. Tests that clear Heroes start again at player 0.
        Heroes.emplace_back(new OrganHero(static_cast<int>(Heroes.size())));
        OrganHero& h = *Heroes.back();
        test::LevelHeroes::Move(h, x, y);
        h.m_bActive = true;
        Level.Add(h);
        return h;
    }

    void frame(COrganBoss& boss, unsigned ms = FRAME_MS)
    {
        // Clearing comes before the update, so after frame() returns the lists hold just the hits
        // of that frame. Hits given to the boss beforehand are left alone and take effect in this
        // update.
        for (auto& h : Heroes) {
            h->Hits.clear();
            h->DamageKinds.clear();
            h->CleanAttackerInfo();
        }
        step(ms);
        boss.Update();
    }

    // A hero's weapon of that kind hits the boss for the frame to come.
    void hit(COrganBoss& boss, int kind, int damage = 7)
    {
        // Hero 0 is the attacker when there is one; otherwise Weapon stands in, an actor that was
        // never added to the level.
        boss.AddAttacker(Heroes.empty() ? &Weapon : Heroes[0].get(), damage, kind);
    }

    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    test::HeroActor Weapon{0};
    std::unique_ptr<test::NamedSoundBank> Sound;
    std::vector<std::string> Played;
    OrganLevel Level;
    test::GroundContacts Ground;
    std::vector<std::unique_ptr<OrganHero>> Heroes;
    std::vector<std::unique_ptr<COrganBoss>> Bosses;
};

TEST_F(OrganBoss, ItIsLoadedWithItsTableHitPointsAndEightHiddenChildrenOfItsSheet)
{
    COrganBoss* boss = makeBoss();
    EXPECT_EQ(boss->GetType(), TQ_MESSAGE_TAG_ORGAN_BOSS);
    EXPECT_EQ(boss->GetMaxHP(), 1000) << "the integer part of the table's value";
    EXPECT_EQ(boss->GetHP(), 1000);
    EXPECT_TRUE(boss->HasCollision());
    // Position alone neither wakes the boss nor puts it to sleep, even 50000 px away; the tests
    // have to call Activate() themselves.
    EXPECT_FALSE(boss->CheckActivate(X, Y));
    EXPECT_FALSE(boss->CheckInActivate(X + 50000.0f, Y));

    // The three jets and the splash have collide type 0, unlike the blood drops below, which stick
    // to ground. All of them share the boss's sprite instead of loading their own.
    for (CAttachActor* jet : {boss->m_acids[0], boss->m_acids[1], boss->m_acids[2], boss->m_splash}) {
        ASSERT_NE(jet, nullptr);
        EXPECT_TRUE(jet->m_bActive);
        EXPECT_FALSE(jet->m_visible);
        EXPECT_FALSE(jet->m_playing);
        EXPECT_EQ(jet->m_collideType, 0);
        EXPECT_EQ(jet->m_autoAimMask, 0);
        EXPECT_EQ(jet->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
        EXPECT_EQ(jet->GetASpritePtr(), boss->GetASpritePtr());
    }
    for (CAttachActor* drop : boss->m_blood) {
        ASSERT_NE(drop, nullptr);
        EXPECT_TRUE(drop->m_bActive);
        EXPECT_FALSE(drop->m_visible) << "unseen until the burst";
        EXPECT_EQ(drop->m_collideType, CAttachActor::COLLIDE_STICK);
        EXPECT_FLOAT_EQ(drop->m_bounce, 0.2f);
        EXPECT_EQ(drop->m_autoAimMask, 0);
        EXPECT_EQ(drop->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
    }
    // Loading twice hands out no more children; deleting gives them back.
    EXPECT_TRUE(boss->LoadRes());
    auto inUse = [] {
        // Counts the pool entries marked in use: three jets, one splash and four drops make eight.
        // The count is taken after a second LoadRes(), so children allocated twice would show up
        // here.
        const vuz::core::array<CAttachActor*>& pool = CAttachActorManager::GetSingleton()->m_pool;
        int n = 0;
        for (unsigned i = 0; i < pool.size(); ++i)
            n += pool[i]->m_bInUse ? 1 : 0;
        return n;
    };
    EXPECT_EQ(inUse(), 8);
    Bosses.clear();
    EXPECT_EQ(inUse(), 0);
}

TEST_F(OrganBoss, ItsBodyIsASensorCircleAboveItsPosition)
{
    COrganBoss* boss = makeBoss();
    boss->InitActorColBox();
    // The second call checks that building the box again still leaves one valid shape definition.
    boss->InitActorColBox();
    ASSERT_NE(boss->m_shapeDef, nullptr);
    ASSERT_EQ(boss->m_shapeDef->type, b2compat::e_circleShape);
    const b2CircleDef* circle = static_cast<const b2CircleDef*>(boss->m_shapeDef);
    EXPECT_FLOAT_EQ(circle->radius, 70.0f);
    EXPECT_FLOAT_EQ(circle->localPosition.x, 0.0f);
    // With y growing downwards, the centre lies 42 px above the position; a radius of 70 then puts
    // the lowest point 28 px below it, level with the bottom of BODY.
    EXPECT_FLOAT_EQ(circle->localPosition.y, -42.0f);
    EXPECT_FLOAT_EQ(circle->density, 1.0f);
    EXPECT_FLOAT_EQ(circle->friction, 0.2f);
    EXPECT_FLOAT_EQ(circle->restitution, 0.0f);
    EXPECT_TRUE(circle->isSensor);
}

TEST_F(OrganBoss, ItDriftsInAndSplashesAcidWhereItLands)
{
    OrganHero& h = hero(X + 600.0f);
    COrganBoss* boss = activeBoss();
    EXPECT_EQ(boss->GetCurrentState(), COrganBossShow::GetSingletonPtr());
    // The unary plus turns the constant into a plain int value, because EXPECT_EQ binds its
    // arguments by reference.
    EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_FALL);
    EXPECT_EQ(boss->m_jumpTarget, &h);
    frame(*boss);
    // A 20 ms frame at 200 px/s moves it 4 px, and 2000 px/s^2 over the same time gives a fall
    // speed of 40 px/s.
    EXPECT_NEAR(boss->m_pos.X, X + 4.0f, 0.01f) << "200 px/s";
    EXPECT_NEAR(boss->GetV().Y, 40.0f, 0.01f) << "2000 px/s^2";
    EXPECT_FALSE(boss->m_splash->m_visible);

    Ground.touch(*boss, -1.0f, -4.0f);
    // The contact itself sets m_bLanded and stops the fall; sound, splash and landing animation
    // wait for the next update, so a frame has to run before they are checked.
    EXPECT_TRUE(boss->m_bLanded);
    EXPECT_FLOAT_EQ(boss->GetV().Y, 0.0f);
    const vuz::core::vector2df landed(boss->m_pos.X, boss->m_pos.Y);
    frame(*boss);
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_TRUE(boss->m_bSplashed);
    EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_LAND);
    EXPECT_FLOAT_EQ(boss->GetV().X, 0.0f);
    EXPECT_FLOAT_EQ(boss->GetA().Y, 0.0f);
    EXPECT_FLOAT_EQ(boss->m_pos.X, landed.X) << "it stays where it landed";
    EXPECT_TRUE(boss->m_splash->m_visible);
    EXPECT_EQ(boss->m_splash->m_curAnim, +COrganBoss::ANIM_SPLASH);
    EXPECT_FLOAT_EQ(boss->m_splash->m_pos.X, landed.X);
    EXPECT_FLOAT_EQ(boss->m_splash->m_pos.Y, landed.Y);

    // One splash a landing; it hides once played.
    for (int i = 0; i * FRAME_MS < ANIM_MS + 2 * FRAME_MS; ++i)
        frame(*boss);
    // The loop ran 12 frames, 240 ms, which is past the 187.5 ms of the splash animation.
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_FALSE(boss->m_splash->m_visible);
    EXPECT_FALSE(boss->m_splash->m_playing);
}

TEST_F(OrganBoss, GroundContactsLandItAndPushItOut)
{
    struct Case
    {
        const char* what;
        // ny is the y part of the contact normal, -1 for a floor and 1 for ground above; a
        // negative separation is the depth of overlap in px; vy is the speed before the touch,
        // positive when falling.
        float ny, separation, vy;
        bool actorShape;
        bool landed;
        float dy, vyAfter;
    };
    // The lift is the normal's y times the depth: 1 x 4 gives 4 px on a flat floor, 0.5 x 4 gives
    // 2 px on the slope. At 0.3 the boss counts as landed but is not lifted and keeps its speed,
    // so the limit lies between 0.3 and 0.5.
    const Case cases[] = {
        {"a floor lifts it out", -1.0f, -4.0f, 300.0f, false, true, -4.0f, 0.0f},
        {"a slope of 60 degrees too", -0.5f, -4.0f, 300.0f, false, true, -2.0f, 0.0f},
        {"a steeper one lands it only", -0.3f, -4.0f, 300.0f, false, true, 0.0f, 300.0f},
        {"ground above while it falls: 70 px up", 1.0f, -4.0f, 300.0f, false, true, -70.0f, 0.0f},
        {"ground above while it rises: nothing", 1.0f, -4.0f, -300.0f, false, false, 0.0f, -300.0f},
        {"a touch without depth: nothing", -1.0f, 0.0f, 300.0f, false, false, 0.0f, 300.0f},
        {"another actor: nothing", -1.0f, -4.0f, 300.0f, true, false, 0.0f, 300.0f},
    };
    for (const Case& c : cases) {
        COrganBoss* boss = activeBoss();
        boss->SetV(0.0f, c.vy);
        // The last argument says whether the shape is ground, hence the negation. No frame is run,
        // so what is checked next is the work of the contact alone.
        Ground.touch(*boss, c.ny, c.separation, !c.actorShape);
        EXPECT_EQ(boss->m_bLanded, c.landed) << c.what;
        EXPECT_FLOAT_EQ(boss->m_pos.Y - Y, c.dy) << c.what;
        EXPECT_FLOAT_EQ(boss->GetV().Y, c.vyAfter) << c.what;
    }
}

TEST_F(OrganBoss, AHeroNearerThan250PxIsSqueezedAtAndAnyOtherJumpedAt)
{
    struct Case
    {
        float dx;
        bool squeeze;
        float vx;
    };
    // Under 250 px on either side means a squeeze, and exactly 250 already a jump. Jumps go at 300
    // px/s up to 500 px and at 600 beyond; 500.9 still gets 300 while 501 gets 600, so the
    // fraction does not count.
    const Case cases[] = {
        {249.0f, true, 0.0f},   {-249.9f, true, 0.0f},   {250.0f, false, 300.0f},  {-250.0f, false, -300.0f},
        {500.0f, false, 300.0f}, {500.9f, false, 300.0f}, {501.0f, false, 600.0f}, {-700.0f, false, -600.0f},
        {0.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        Heroes.clear();
        // The level lists still name the heroes just destroyed, so both have to be emptied before
        // the next frame or the next hero.
        Level.Heroes.clear();
        Level.Alive.clear();
        OrganHero& h = hero(X + c.dx);
        COrganBoss* boss = landedBoss();
        const float y = boss->m_pos.Y;
        CState* next = frameUntilChange(*boss);
        if (c.squeeze) {
            EXPECT_EQ(next, COrganBossSqueeze::GetSingletonPtr()) << c.dx;
            continue;
        }
        ASSERT_EQ(next, COrganBossJump::GetSingletonPtr()) << c.dx;
        EXPECT_EQ(boss->m_jumpTarget, &h);
        EXPECT_FLOAT_EQ(boss->GetV().X, c.vx) << c.dx;
        EXPECT_FLOAT_EQ(boss->GetA().Y, 5000.0f);
        EXPECT_LT(boss->m_pos.Y, y) << "taking off at 2200 px/s";
        // Gravity already acts in the take-off frame: -2200 + 5000 x 0.02 = -2100 px/s.
        EXPECT_NEAR(boss->GetV().Y, -2200.0f + 5000.0f * FRAME_MS / 1000.0f, 0.5f);
        // In a jump, facing right goes with moving right. A squeeze is the other way round: with
        // the hero on the left, IsFace2Right() is true.
        EXPECT_EQ(boss->IsFace2Right(), c.vx > 0.0f) << c.dx;
        EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_JUMP_UP);
        EXPECT_FALSE(boss->m_bLanded);
        EXPECT_FALSE(boss->m_bSplashed);
    }
}

TEST_F(OrganBoss, AJumpShowsItsFallAndItsLandingSplashesAgain)
{
    hero(X + 800.0f);
    COrganBoss* boss = landedBoss();
    ASSERT_EQ(frameUntilChange(*boss), COrganBossJump::GetSingletonPtr());
    int frames = 0;
    while (boss->GetV().Y <= 0.0f && frames++ < 100)
        frame(*boss);
    // The loop ends on the frame whose speed first turns downwards; one more update is run before
    // the falling animation is expected.
    frame(*boss);
    EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_FALL) << "coming down";
    EXPECT_EQ(frameUntilChange(*boss, 5), COrganBossJump::GetSingletonPtr()) << "no decision in the air";
    Played.clear();
    Ground.touch(*boss, -1.0f);
    frame(*boss);
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_LAND);
    EXPECT_TRUE(boss->m_splash->m_visible);
    for (int i = 0; i < 100 && boss->m_curAnim == COrganBoss::ANIM_LAND; ++i)
        frame(*boss);
    // The second leap is detected by its animation, because going from jump to jump keeps the same
    // state pointer.
    EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_JUMP_UP) << "the next leap once the landing has played";
    EXPECT_FALSE(boss->m_bLanded);
}

TEST_F(OrganBoss, SqueezesTakeTheJetsInTurnAndFaceTheTarget)
{
    OrganHero& h = hero(X - 100.0f);
    COrganBoss* boss = landedBoss();
    for (int n = 0; n < 4; ++n) {
        Played.clear();
        // A squeeze that has played out enters itself again.
        frameUntilSqueeze(*boss);
        ASSERT_EQ(boss->GetCurrentState(), COrganBossSqueeze::GetSingletonPtr()) << n;
        CAttachActor* jet = boss->m_acids[n % 3];
        EXPECT_EQ(boss->m_nextAcid, (n + 1) % 3);
        EXPECT_EQ(played("SFX/SPLOCH"), 1);
        EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_SQUEEZE);
        EXPECT_TRUE(jet->m_visible && jet->m_playing);
        EXPECT_EQ(jet->m_curAnim, +COrganBoss::ANIM_ACID);
        EXPECT_FLOAT_EQ(jet->m_pos.X, boss->m_pos.X);
        EXPECT_FLOAT_EQ(jet->m_pos.Y, boss->m_pos.Y);
        // The hero on the left: both unmirrored.
        EXPECT_TRUE(jet->IsFace2Right());
        EXPECT_TRUE(boss->IsFace2Right());
    }
    // The hero right of it: mirrored; a jet hides once played.
    test::LevelHeroes::Move(h, X + 100.0f, Y);
    frameUntilSqueeze(*boss);
    // Four squeezes used jets 0, 1, 2 and 0, so this fifth one takes jet 1 and leaves the counter
    // at 2.
    ASSERT_EQ(boss->m_nextAcid, 2);
    CAttachActor* jet = boss->m_acids[1];
    EXPECT_FALSE(jet->IsFace2Right());
    EXPECT_FALSE(boss->IsFace2Right());
    for (int i = 0; i * FRAME_MS < ANIM_MS + 2 * FRAME_MS; ++i)
        frame(*boss);
    EXPECT_FALSE(jet->m_visible);
}

TEST_F(OrganBoss, ItsBodySplashAndJetsHurtTheHeroesTheyTouchAsKind37)
{
    // Hero 0 stands left of the body, in the splash and the jet's reach;
    // hero 1 under the boss, in the body and the splash.
    OrganHero& left = hero(X - 150.0f);
    OrganHero& under = hero(X);
    COrganBoss* boss = activeBoss();
    Ground.touch(*boss, -1.0f);
    frame(*boss);
    // The enemy table's kinds the heroes took: the body and the splash 22,
    // the jet 23; every one reported as 37.
    auto kinds = [](const OrganHero& h) {
        std::multiset<int> k;
        for (const OrganHero::Hit& hit : h.Hits) {
            EXPECT_EQ(hit.kind, 37);
            // The children's hits must name the same attacker as the body's; for hero 1, the check
            // after this frame ties that attacker to the boss itself.
            EXPECT_EQ(hit.attacker, h.Hits[0].attacker);
            // Undoes the formula of GetDamageFrom: 320 on player 0 gives (320 - 100 - 0) / 10 =
            // 22.
            k.insert((hit.damage - 100 - h.GetPlayerIndex()) / 10);
        }
        return k;
    };
    frame(*boss);
    EXPECT_EQ(kinds(left), (std::multiset<int>{22})) << "the splash";
    EXPECT_EQ(kinds(under), (std::multiset<int>{22, 22})) << "the body and the splash";
    EXPECT_EQ(under.Hits[0].attacker, boss);

    // A squeeze at hero 0: the jet reaches him; the splash is gone.
    for (int i = 0; i < 100 && boss->GetCurrentState() != COrganBossSqueeze::GetSingletonPtr(); ++i)
        frame(*boss);
    ASSERT_EQ(boss->GetCurrentState(), COrganBossSqueeze::GetSingletonPtr());
    ASSERT_FALSE(boss->m_splash->m_visible);
    frame(*boss);
    EXPECT_EQ(kinds(left), (std::multiset<int>{23})) << "the jet";
    EXPECT_EQ(kinds(under), (std::multiset<int>{22})) << "the body";

    // Hurt, its body is harmless; the jet still hurts.
    hit(*boss, WORM_ATTACK_WHIP);
    frame(*boss);
    ASSERT_EQ(boss->GetCurrentState(), COrganBossHurt::GetSingletonPtr());
    frame(*boss);
    EXPECT_EQ(kinds(left), (std::multiset<int>{23}));
    EXPECT_TRUE(under.Hits.empty());

    // Boxes that only share an edge do not touch.
    ASSERT_EQ(frameUntilChange(*boss), COrganBossSqueeze::GetSingletonPtr());
    // The body ends 80 px right of the position and the hero's box reaches 10 px to its left, so
    // at 90 the edges just meet and at 89 they overlap by one pixel.
    test::LevelHeroes::Move(under, X + 90.0f, Y);
    frame(*boss);
    EXPECT_TRUE(under.Hits.empty());
    test::LevelHeroes::Move(under, X + 89.0f, Y);
    frame(*boss);
    EXPECT_EQ(kinds(under), (std::multiset<int>{22}));
}

TEST_F(OrganBoss, HitsCostTheEnemyTablesDamageAndGunOrPlasmaLeaveItUntouchable)
{
    struct Case
    {
        int kind;
        int cost;
        bool untouchable;
    };
    // Hero 0's table damage of kinds 0 to 2 (100 + 10 x kind); other kinds
    // cost nothing; the hit's own damage never counts.
    const Case cases[] = {{WORM_ATTACK_WHIP, 100, false},
                          {WORM_ATTACK_SHOOT, 110, true},
                          {WORM_ATTACK_PLASMA, 120, true},
                          {3, 0, false}};
    for (const Case& c : cases) {
        Heroes.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        hero(X + 800.0f);
        hero(X + 900.0f);
        COrganBoss* boss = activeBoss();
        Played.clear();
        // Player 1 strikes with a damage of 7, yet the costs expected below are player 0's 100,
        // 110 and 120, not 101, 111 and 121: neither the striker nor the hit's own damage matters.
        boss->AddAttacker(Heroes[1].get(), 7, c.kind);
        frame(*boss);
        EXPECT_EQ(boss->GetCurrentState(), COrganBossHurt::GetSingletonPtr()) << c.kind;
        EXPECT_EQ(played("SFX/PUKE5"), 1);
        EXPECT_EQ(boss->GetHP(), 1000 - c.cost) << c.kind;
        EXPECT_EQ(boss->m_invincibleTime, c.untouchable ? 2000 : 0) << c.kind;
        // A mask of -1 has every bit set, so each weapon kind may aim at the boss; 0 lets none do
        // so.
        EXPECT_EQ(boss->m_autoAimMask, c.untouchable ? 0 : -1) << c.kind;
        EXPECT_TRUE(boss->m_bSplashed) << "a boss hurt in the air lands without a splash";
        EXPECT_FLOAT_EQ(boss->GetV().X, 0.0f);
        EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_HURT);
    }
}

TEST_F(OrganBoss, WhipHitsCountEachTimeWhileAGunHitShutsHitsOutForTwoSeconds)
{
    hero(X + 800.0f);
    COrganBoss* boss = landedBoss();
    for (int n = 1; n <= 2; ++n) {
        // Without this the second whip would fall into the flinch from the first and be lost.
        standStill(*boss);
        hit(*boss, WORM_ATTACK_WHIP);
        frame(*boss);
        EXPECT_EQ(boss->GetHP(), 1000 - 100 * n);
        EXPECT_EQ(boss->GetCurrentState(), COrganBossHurt::GetSingletonPtr());
    }
    // A hit while it flinches is lost.
    hit(*boss, WORM_ATTACK_WHIP);
    frame(*boss);
    EXPECT_EQ(boss->GetHP(), 800);

    // A gun hit: nothing counts for 2000 ms, then the heroes aim again.
    standStill(*boss);
    hit(*boss, WORM_ATTACK_SHOOT);
    frame(*boss);
    ASSERT_EQ(boss->GetHP(), 690);
    standStill(*boss);
    int ms = 0;
    // A whip hit is added before every frame, 100 in all, and the bound of 3000 ms keeps a timer
    // that never runs out from hanging the test.
    while (boss->m_invincibleTime > 0 && ms < 3000) {
        EXPECT_FALSE(boss->IsAutoAimingTarget(WORM_ATTACK_SHOOT));
        hit(*boss, WORM_ATTACK_WHIP);
        frame(*boss);
        ms += FRAME_MS;
        if (boss->m_invincibleTime > 0) {
            ASSERT_EQ(boss->GetHP(), 690) << "at " << ms << " ms";
        }
    }
    EXPECT_EQ(ms, 2000);
    EXPECT_EQ(boss->m_autoAimMask, -1) << "from the first check after the time has run out";
    EXPECT_TRUE(boss->IsAutoAimingTarget(WORM_ATTACK_SHOOT));
    // Just one whip's 100 comes off 690, so the hits refused during the two seconds were not saved
    // up.
    EXPECT_EQ(boss->GetHP(), 590) << "that frame's hit counts";
}

TEST_F(OrganBoss, ItAndEveryHeroKeepToTheArena)
{
    struct Case
    {
        float x, y;
        float cx, cy;
    };
    // The limits shown are x from 14 to 1000 and y from 484 to 1203. Positions inside them simply
    // move for one frame: 4 px of drift and 0.5 x 2000 x 0.02 x 0.02 = 0.4 px of fall, as in 600,
    // 700 becoming 604, 700.4.
    const Case cases[] = {{1100.0f, 300.0f, 1000.0f, 484.0f},
                          {5.0f, 1500.0f, 14.0f, 1203.0f},
                          {0.0f, 484.0f, 14.0f, 484.4f},
                          {600.0f, 700.0f, 604.0f, 700.4f}};
    OrganHero& far = hero(1300.0f, 700.0f);
    OrganHero& edge = hero(1000.0f, 800.0f);
    for (const Case& c : cases) {
        COrganBoss* boss = activeBoss(c.x, c.y);
        frame(*boss);
        EXPECT_NEAR(boss->m_pos.X, c.cx, 0.01f) << c.x;
        EXPECT_NEAR(boss->m_pos.Y, c.cy, 0.01f) << c.y;
    }
    // For heroes just the right edge is checked: one beyond it is brought back to 1000, one
    // standing exactly on it stays.
    EXPECT_FLOAT_EQ(far.m_pos.X, 1000.0f);
    EXPECT_FLOAT_EQ(far.m_pos.Y, 700.0f);
    EXPECT_FLOAT_EQ(edge.m_pos.X, 1000.0f);
}

TEST_F(OrganBoss, WithTwoHeroesEitherIsJumpedAtAndEitherNearOneIsSqueezedAt)
{
    OrganHero& a = hero(X + 600.0f);
    OrganHero& b = hero(X - 700.0f);
    // A set drops repeats, so the comparison after the loop holds only if both heroes were picked
    // at least once in the 12 runs.
    std::set<CActor*> targets;
    for (int n = 0; n < 12; ++n) {
        COrganBoss* boss = landedBoss();
        ASSERT_EQ(frameUntilChange(*boss), COrganBossJump::GetSingletonPtr());
        targets.insert(boss->m_jumpTarget);
        EXPECT_FLOAT_EQ(boss->GetV().X, boss->m_jumpTarget == &a ? 600.0f : -600.0f);
    }
    EXPECT_EQ(targets, (std::set<CActor*>{&a, &b}));

    test::LevelHeroes::Move(b, X - 100.0f, Y);
    COrganBoss* boss = landedBoss();
    EXPECT_EQ(frameUntilChange(*boss), COrganBossSqueeze::GetSingletonPtr());
    // The squeeze was set off by b, 100 px away, while m_jumpTarget still names a at 600 px; do
    // not read it as the hero being squeezed at.
    EXPECT_EQ(boss->m_jumpTarget, &a) << "the target of its entrance stays";
}

TEST_F(OrganBoss, AtNoHitPointsItBurstsInBloodLeavesAndRecordsItsAchievementOnce)
{
    hero(X + 800.0f);
    COrganBoss* boss = landedBoss();
    // A plasma hit costs 120, player 0's table value for kind 2, so this brings the boss to
    // exactly zero.
    boss->SetHP(120);
    boss->SetPosition(boss->m_pos.X, boss->m_pos.Y - 300.0f, 0.0f);
    boss->SetV(250.0f, 100.0f);
    // The helper returned a landed boss; it was moved 300 px up, so the flag must be cleared for
    // it to count as airborne.
    boss->m_bLanded = false;
    hit(*boss, WORM_ATTACK_PLASMA);
    frame(*boss);
    ASSERT_EQ(boss->GetCurrentState(), COrganBossDead::GetSingletonPtr());
    EXPECT_EQ(boss->GetHP(), 0);
    EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_DEATH);
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_FLOAT_EQ(boss->GetV().X, 0.0f);
    EXPECT_GT(boss->GetV().Y, 0.0f) << "killed in the air it falls on";
    for (CAttachActor* drop : boss->m_blood) {
        EXPECT_TRUE(drop->m_visible && drop->m_playing);
        EXPECT_TRUE(drop->m_bCollide);
        EXPECT_EQ(drop->m_curAnim, +COrganBoss::ANIM_BLOOD);
        EXPECT_FLOAT_EQ(drop->GetA().Y, 4200.0f);
        EXPECT_FLOAT_EQ(drop->GetA().X, 0.0f);
        // These are the speeds the drops were launched with. One frame of 4200 px/s^2 would add 84
        // px/s and could carry the downward speed past 199, so they must be read before the drops
        // move on.
        EXPECT_TRUE(drop->GetV().X >= -200.0f && drop->GetV().X <= 299.0f) << drop->GetV().X;
        EXPECT_TRUE(drop->GetV().Y >= -800.0f && drop->GetV().Y <= 199.0f) << drop->GetV().Y;
        EXPECT_FLOAT_EQ(drop->m_pos.X, boss->m_pos.X);
    }
    // A drop sticks to the floor it lands on.
    Ground.touch(*boss->m_blood[0], -1.0f);
    EXPECT_FLOAT_EQ(boss->m_blood[0]->GetV().Y, 0.0f);
    EXPECT_EQ(boss->m_blood[0]->m_curAnim, 2);
    // Landing without a splash: it has no hit points.
    Ground.touch(*boss, -1.0f);
    frame(*boss);
    EXPECT_EQ(boss->m_curAnim, +COrganBoss::ANIM_DEATH);
    // The single splash sound is the one from the moment of death; landing afterwards must not add
    // another.
    EXPECT_EQ(played("SFX/SPLOCH"), 1);

    int frames = 0;
    while (boss->m_visible && frames++ < 200)
        frame(*boss);
    // When the boss vanishes, the short-circuited condition leaves frames at the number of frames
    // run. The limit of 207.5 ms allows at most 10 of them.
    EXPECT_LE(frames * FRAME_MS, ANIM_MS + FRAME_MS) << "once the death has played";
    EXPECT_TRUE(boss->m_bRemoved);
    EXPECT_FALSE(boss->m_playing);
    for (int i = 0; i < 10; ++i)
        frame(*boss);
    // Ten more frames have run since the boss left, so a record written again on each update would
    // show here.
    ASSERT_EQ(Level.Achievements.size(), 1u);
    const OrganLevel::Achievement& a = Level.Achievements[0];
    EXPECT_EQ(a.player, 0);
    EXPECT_EQ(a.id, 10);
    // One above the level number 20 that OrganLevel reports.
    EXPECT_EQ(a.next, 21);
    EXPECT_EQ(a.anim, 1);
    EXPECT_TRUE(a.save);
    EXPECT_FALSE(a.wait);
}

TEST_F(OrganBoss, WithoutMainPlayersItNeitherJumpsNorLosesHitPoints)
{
    COrganBoss* boss = landedBoss();
    EXPECT_EQ(boss->m_jumpTarget, nullptr);
    // With nobody to target, the boss stays in its entrance state for the whole 50 frames instead
    // of choosing a move.
    EXPECT_EQ(frameUntilChange(*boss, 50), COrganBossShow::GetSingletonPtr());
    EXPECT_FLOAT_EQ(boss->GetV().Y, 0.0f);
    hit(*boss, WORM_ATTACK_WHIP, 300);
    frame(*boss);
    // The cost comes from a main player's table, so with no player it is zero, and the hit's own
    // 300 is ignored.
    EXPECT_EQ(boss->GetHP(), 1000);
    EXPECT_EQ(played("SFX/PUKE5"), 1) << "the hit is still felt";
}

TEST(OrganBossDeathTest, AMachineOfNoBossIsAFatalError)
{
    // This style runs the test program afresh for each death check instead of merely forking it.
    // The test uses no fixture, so no Lua state or sound is set up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text is matched against the error output of the dying process, so the failed check has
    // to print the word false. Both a null pointer and an actor of another type must end this way.
    EXPECT_DEATH(COrganBossStaticFunc::CastPointer(nullptr), "false");
    test::TaggedActor other;
    EXPECT_DEATH(COrganBossStaticFunc::CastPointer(&other), "false");
}

} // namespace
