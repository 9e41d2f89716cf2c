// The level's pickups collected by the heroes: what each kind gives, when a
// hero's body reaches one, how far from the camera they count, the dynamic
// records and their handles, restarts, and the pickups a treasure box
// throws as they meet the real manager.

#include "states/BonusManager.h"

#include "ai/framework/CBonusActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CMySoundManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "common/input/InputManager.h"
#include "common/input/Mouse.h"
#include "states/Game.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuz::core::rect;

// The stat player the heroes score for: not their index.
const int STAT_PLAYER = 1;

// The heroes' level with the pickups and their sparkle.
class PickupLevel : public test::HeroStateLevel
{
public:
    // Null until the fixture sets Manager. Through this the thrown pickups further down reach the
    // real manager.
    IDynamicPickups* GetDynamicPickups() override { return Manager; }
    IDynamicPickups* Manager = nullptr;
};

// The hero stands at (500, 500) with a 40 x 40 body on its position, so
// that without its outer fifth it reaches from (488, 468) to (512, 492).
// Every kind's box in the test sprite is 20 x 20 around the anchor.
class Pickups : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        // Without this effect in the level there would be no sparkle to count in sparkles().
        ASSERT_TRUE(World.Effects.Push(CEffect::TQ_EFFECT_PICKUP));
        World.Manager = &Manager;
        World.Players = {Hero.get()};
        World.Centre = vuz::core::vector2df(500.0f, 500.0f);
        // Differs from the hero's index 0, so a score booked by index would turn up under the
        // wrong player.
        Hero->m_statPlayer = STAT_PLAYER;
        ASSERT_TRUE(Manager.Init());
    }

    // Extra heroes leave play before they are destroyed. The achievements are static in Game and
    // would carry their scores into the next test if they were not reset.
    void TearDown() override
    {
        for (auto& other : Others)
            other->InActivate();
        Others.clear();
        Manager.Release();
        World.Effects.Release();
        for (Achievement& stats : Game::playersAchievement)
            stats = Achievement();
        HeroStateTest::TearDown();
    }

    // Another hero at the first one's place.
    CWorm& addHero()
    {
        g_bForceRefreshLua = true;
        Others.emplace_back(new CWorm());
        g_bForceRefreshLua = false;
        CWorm& other = *Others.back();
        other.Load("hero.bsprite", false);
        other.Activate();
        other.SetPosition(500.0f, 500.0f, 0.0f);
        return other;
    }

    // Returns a copy, so a reference from back() is good only within the expression that makes the
    // call.
    std::vector<CEffect::PlayRequest> sparkles() const { return World.plays(CEffect::TQ_EFFECT_PICKUP); }

    static int bonusScore(int player) { return Game::GetCurBonusScores_Achievement(player); }

    // Made after the hero's own level: the running one.
    PickupLevel World;
    // World holds a plain pointer to this manager, so both have to last for the whole test.
    BonusManager Manager;
    std::vector<std::unique_ptr<CWorm>> Others;
};

TEST_F(Pickups, EachKindGivesItsRewardScoreAndSound)
{
    // One pickup kind per case: before puts the hero in a known state, check looks at the reward,
    // and score is the expected gain. The full health case starts at 300 and owes 700, which makes
    // 1000 the full amount. An ion on -5 shots ends at 0, neither -4 nor 1.
    struct Case
    {
        const char* name;
        int kind;
        std::function<void(CWorm&)> before;
        std::function<void(CWorm&)> check;
        int score;
        const char* sound; // null: none
        bool stoppable;
        bool taken;
    } cases[] = {
        {"small health heals 40 over time", EBONUS_TYPE_HP_SMALL, [](CWorm&) {},
         [](CWorm& h) { EXPECT_EQ(h.m_pendingHeal, 40); }, 20, "SFX/ATOM", false, true},
        {"full health heals what is missing", EBONUS_TYPE_HP_FULL, [](CWorm& h) { h.SetHP(300); },
         [](CWorm& h) { EXPECT_EQ(h.m_pendingHeal, 700); }, 1000, "SFX/DOGGIE", true, true},
        {"a life", EBONUS_TYPE_LIFE, [](CWorm& h) { h.m_lives = 3; }, [](CWorm& h) { EXPECT_EQ(h.m_lives, 4); }, 1000,
         "SFX/DOGGIE", true, true},
        {"bullets start the bonus refill", EBONUS_TYPE_BULLET, [](CWorm& h) { h.m_weaponInfo.SetRefilling(false, false); },
         [](CWorm& h) {
             EXPECT_TRUE(h.m_weaponInfo.m_bRefilling);
             EXPECT_TRUE(h.m_weaponInfo.m_bBonusRefill);
             EXPECT_EQ(h.m_weaponInfo.m_refillPending, 250);
         },
         50, "SFX/YIPPEE2", true, true},
        {"an ion is one more plasma shot", EBONUS_TYPE_ION, [](CWorm& h) { h.m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 2; },
         [](CWorm& h) { EXPECT_EQ(h.m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA], 3); }, 300, "SFX/PLASMA1", true, true},
        {"an ion on a negative count gives 0", EBONUS_TYPE_ION,
         [](CWorm& h) { h.m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = -5; },
         [](CWorm& h) { EXPECT_EQ(h.m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA], 0); }, 300, "SFX/PLASMA1", true, true},
        {"a missile only vanishes", EBONUS_TYPE_MISSILE, [](CWorm&) {},
         [](CWorm& h) { EXPECT_EQ(h.m_pendingHeal, 0); }, 0, nullptr, false, true},
        {"a star gives nothing and stays", EBONUS_TYPE_STAR, [](CWorm&) {}, [](CWorm&) {}, 0, nullptr, false, false},
        {"a camera root stays", EBONUS_TYPE_CAMERA_ROOT, [](CWorm&) {}, [](CWorm&) {}, 0, nullptr, false, false},
        {"an elect hoot stays", EBONUS_TYPE_ELECT_HOOT, [](CWorm&) {}, [](CWorm&) {}, 0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero->m_pendingHeal = 0;
        // A new sound manager per case, so that its list holds only what this pickup played.
        delete Hero->m_soundManager;
        Hero->m_soundManager = new CMySoundManager();
        c.before(*Hero);
        // Scores and sparkles pile up over the cases, so both are compared with their values from
        // before the pickup.
        const int score = bonusScore(STAT_PLAYER);
        const size_t sparkled = sparkles().size();
        Manager.Reset();
        // The kind's box covers (490, 480) to (510, 500) and overlaps the hero's inner body, so
        // only the kind decides whether it is taken.
        const int index = Manager.Add(stBonus{c.kind, 500, 490, 1});
        Manager.Update(20.0f);
        c.check(*Hero);
        EXPECT_EQ(bonusScore(STAT_PLAYER) - score, c.score);
        EXPECT_EQ(bonusScore(0), 0) << "scores go to the stat player";
        const std::vector<SoundObject>& sounds = Hero->m_soundManager->GetSounds();
        if (c.sound) {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_STREQ(sounds[0].name, c.sound);
            EXPECT_EQ(sounds[0].stoppable, c.stoppable);
        } else {
            EXPECT_TRUE(sounds.empty());
        }
        // A collected static pickup stays in the list under its index and is only marked as
        // unavailable.
        EXPECT_EQ(Manager.GetBonus(static_cast<unsigned>(index)).available, c.taken ? 0 : 1);
        if (c.taken) {
            ASSERT_EQ(sparkles().size(), sparkled + 1);
            EXPECT_EQ(sparkles().back().x, 500.0f) << "at the centre of its box";
            EXPECT_EQ(sparkles().back().y, 490.0f);
            EXPECT_EQ(sparkles().back().z, 0.0f);
        } else {
            EXPECT_EQ(sparkles().size(), sparkled);
        }
        // Taken once only.
        const int after = bonusScore(STAT_PLAYER);
        // The second update would pay out again if a taken pickup were still considered. The kinds
        // that stay have a score of 0, so they add nothing either.
        Manager.Update(20.0f);
        EXPECT_EQ(bonusScore(STAT_PLAYER), after + (c.taken ? 0 : c.score));
        Manager.Del(index);
    }
    EXPECT_EQ(World.OneUps.size(), 1u) << "the life counts as a 1-up";
}

TEST_F(Pickups, APickupIsTakenOnlyPastTheOuterFifthOfTheHerosBody)
{
    // A fifth of 40 is 8, which cuts the body from 480..520 to 488..512 across and from 460..500
    // to 468..492 down. A box reaches 10 px to each side of its anchor: at x 478 its right edge is
    // 488 and only touches, at 479 it overlaps by a pixel. At 474 it ends at 484, within the body
    // but in the outer fifth.
    const struct
    {
        const char* name;
        int x, y;
        bool taken;
    } cases[] = {
        {"in the middle", 500, 480, true},
        {"touching the inner box on the left", 478, 480, false},
        {"a pixel into it from the left", 479, 480, true},
        {"only over the left fifth of the body", 474, 480, false},
        {"touching it on the right", 522, 480, false},
        {"a pixel into it from the right", 521, 480, true},
        {"touching it from above", 500, 458, false},
        {"a pixel into it from above", 500, 459, true},
        {"touching it from below", 500, 502, false},
        {"a pixel into it from below", 500, 501, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hero->m_pendingHeal = 0;
        Manager.Reset();
        Manager.Add(stBonus{EBONUS_TYPE_HP_SMALL, c.x, c.y, 1});
        Manager.Update(20.0f);
        EXPECT_EQ(Manager.GetBonus(0).available, c.taken ? 0 : 1);
        EXPECT_EQ(Hero->m_pendingHeal, c.taken ? 40 : 0);
        Manager.Del(0);
    }
}

TEST_F(Pickups, OnlyPickupsWithinTheScreenAndAMarginOfTheCameraCentreAreTaken)
{
    // The limits are 1580 px sideways and 1020 px up or down, both included: 2000 + 1580 = 3580,
    // 2000 - 1580 = 420, 1000 + 1020 = 2020 and 3000 - 1020 = 1980. In the last case 3581 - 2000.5
    // = 1580.5 still passes.
    const struct
    {
        float centreX, centreY;
        int x, y;
        bool taken;
    } cases[] = {
        {2000.0f, 1000.0f, 3580, 1000, true},   {2000.0f, 1000.0f, 3581, 1000, false},
        {2000.0f, 1000.0f, 420, 1000, true},    {2000.0f, 1000.0f, 419, 1000, false},
        {2000.0f, 1000.0f, 2000, 2020, true},   {2000.0f, 1000.0f, 2000, 2021, false},
        {2000.0f, 3000.0f, 2000, 1980, true},   {2000.0f, 3000.0f, 2000, 1979, false},
        // The distance is truncated: 1580.5 counts as 1580.
        {2000.5f, 1000.0f, 3581, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        World.Centre = vuz::core::vector2df(c.centreX, c.centreY);
        // The hero goes along with the pickup, 10 px below it, so that the two overlap in each
        // case and only the distance to the camera decides.
        Hero->SetPosition(static_cast<float>(c.x), static_cast<float>(c.y) + 10.0f, 0.0f);
        Manager.Reset();
        Manager.Add(stBonus{EBONUS_TYPE_MISSILE, c.x, c.y, 1});
        Manager.Update(20.0f);
        EXPECT_EQ(Manager.GetBonus(0).available, c.taken ? 0 : 1);
        Manager.Del(0);
    }
}

TEST_F(Pickups, OfTwoHeroesOnAPickupTheFirstInIndexOrderTakesIt)
{
    CWorm& other = addHero();
    for (const bool otherFirst : {false, true}) {
        SCOPED_TRACE(otherFirst);
        // The order in the level's player list settles who collects, not which hero was created
        // first.
        World.Players = otherFirst ? std::vector<CActor*>{&other, Hero.get()} : std::vector<CActor*>{Hero.get(), &other};
        Hero->m_pendingHeal = 0;
        other.m_pendingHeal = 0;
        Manager.Reset();
        Manager.Add(stBonus{EBONUS_TYPE_HP_SMALL, 500, 480, 1});
        Manager.AddDynamicBonus(stBonus{EBONUS_TYPE_HP_SMALL, 500, 480, 1});
        Manager.Update(20.0f);
        CWorm& first = otherFirst ? other : *Hero;
        CWorm& second = otherFirst ? *Hero : other;
        // Two small health pickups of 40 each, one from either list.
        EXPECT_EQ(first.m_pendingHeal, 80) << "the static and the dynamic one";
        EXPECT_EQ(second.m_pendingHeal, 0);
        Manager.Del(0);
    }
    // A hero that is not in play still collects.
    other.InActivate();
    // The dynamic pickup left from the last round is already taken, so the 40 below comes from the
    // new static one alone.
    other.m_pendingHeal = 0;
    World.Players = {&other};
    Manager.Add(stBonus{EBONUS_TYPE_HP_SMALL, 500, 480, 1});
    Manager.Update(20.0f);
    EXPECT_EQ(other.m_pendingHeal, 40);
}

TEST_F(Pickups, KindsWithoutABoxAreNeverTaken)
{
    // Such kinds may sit in the lists without harm: no hero takes them, their box shrinks to the
    // anchor point, Find misses them even there, and they have no animation.
    for (int kind : {-1, 9, 11, 1000}) {
        SCOPED_TRACE(kind);
        Manager.Reset();
        const int index = Manager.Add(stBonus{kind, 500, 490, 1});
        // Reset has just emptied the dynamic list, so index 0 below is this round's record.
        Manager.AddDynamicBonus(stBonus{kind, 500, 490, 1});
        Manager.Update(20.0f);
        EXPECT_EQ(Manager.GetBonus(static_cast<unsigned>(index)).available, 1);
        EXPECT_EQ(Manager.GetDynamicBonus(0).available, 1);
        EXPECT_TRUE(sparkles().empty());
        EXPECT_EQ(Manager.Find(500, 490), -1);
        EXPECT_EQ(BonusManager::GetColBoxInWorld(stBonus{kind, 500, 490, 1}), rect<int>(500, 490, 500, 490));
        EXPECT_EQ(Manager.GetPickupAnimation(kind), -1);
        Manager.Del(index);
    }
    EXPECT_EQ(bonusScore(STAT_PLAYER), 0);
    EXPECT_EQ(Hero->m_pendingHeal, 0);
}

TEST_F(Pickups, ARestartBringsBackTheStaticPickupsAndDropsTheDynamicOnes)
{
    Manager.Add(stBonus{EBONUS_TYPE_HP_SMALL, 500, 480, 1});
    Manager.Add(stBonus{EBONUS_TYPE_LIFE, 3000, 480, 1});
    const int taken = Manager.AddDynamicPickup(EBONUS_TYPE_ION, 500, 480, true);
    // 2500 px from the camera and so still available at the restart, yet Reset drops it just like
    // the taken one.
    const int left = Manager.AddDynamicPickup(EBONUS_TYPE_ION, 3000, 480, true);
    Manager.Update(20.0f);
    EXPECT_EQ(Manager.GetBonus(0).available, 0);
    EXPECT_EQ(Manager.GetDynamicPickup(taken)->available, 0);

    Manager.Reset();
    ASSERT_EQ(Manager.GetBonusCount(), 2u);
    EXPECT_EQ(Manager.GetBonus(0).available, 1);
    EXPECT_EQ(Manager.GetBonus(1).available, 1);
    EXPECT_EQ(Manager.GetDynamicBonusCount(), 0u);
    EXPECT_EQ(Manager.GetDynamicPickup(taken), nullptr);
    EXPECT_EQ(Manager.GetDynamicPickup(left), nullptr);

    // A handle from before the restart names nothing, also not a new record.
    const int fresh = Manager.AddDynamicPickup(EBONUS_TYPE_BULLET, 10, 20, false);
    // Handles are not used again after a restart. If they were, an owner from before it could
    // change a record that belongs to somebody else.
    EXPECT_NE(fresh, taken);
    EXPECT_NE(fresh, left);
    // All three calls get handles without a record and must do nothing: the new record stays at x
    // 10 and unavailable.
    Manager.SetDynamicPickupPosition(taken, 99, 99);
    Manager.SetDynamicPickupAvailable(taken, true);
    Manager.DeleteDynamicPickup(left);
    ASSERT_EQ(Manager.GetDynamicBonusCount(), 1u);
    EXPECT_EQ(Manager.GetDynamicBonus(0).x, 10);
    EXPECT_EQ(Manager.GetDynamicBonus(0).available, 0);
}

TEST_F(Pickups, HandlesStayWithTheirRecordsAsEarlierOnesGo)
{
    const int a = Manager.AddDynamicPickup(EBONUS_TYPE_HP_SMALL, 1, 1, true);
    const int b = Manager.AddDynamicPickup(EBONUS_TYPE_LIFE, 2, 2, true);
    const int c = Manager.AddDynamicPickup(EBONUS_TYPE_ION, 3, 3, false);
    // AddDynamicBonus returns the index in the list, 3 after the three records before it, whereas
    // AddDynamicPickup returns a handle that stays valid when indices shift.
    EXPECT_EQ(Manager.AddDynamicBonus(stBonus{EBONUS_TYPE_BULLET, 4, 4, 1}), 3);
    Manager.DelDynamicBonus(0);
    EXPECT_EQ(Manager.GetDynamicPickup(a), nullptr);
    ASSERT_NE(Manager.GetDynamicPickup(c), nullptr);
    EXPECT_EQ(Manager.GetDynamicPickup(c)->type, EBONUS_TYPE_ION);

    // With the first two records gone, c has moved from index 2 to 0 and the bullet from 3 to 1.
    // The calls through the handle c must still reach the ion.
    Manager.DeleteDynamicPickup(b);
    Manager.SetDynamicPickupPosition(c, 30, 40);
    Manager.SetDynamicPickupAvailable(c, true);
    ASSERT_EQ(Manager.GetDynamicBonusCount(), 2u);
    EXPECT_EQ(Manager.GetDynamicBonus(0).type, EBONUS_TYPE_ION);
    EXPECT_EQ(Manager.GetDynamicBonus(0).x, 30);
    EXPECT_EQ(Manager.GetDynamicBonus(0).y, 40);
    EXPECT_EQ(Manager.GetDynamicBonus(0).available, 1);
    EXPECT_EQ(Manager.GetDynamicBonus(1).type, EBONUS_TYPE_BULLET);

    // Indices outside the lists are ignored.
    for (int index : {-1, 2, 100}) {
        Manager.DelDynamicBonus(index);
        Manager.Del(index);
    }
    EXPECT_EQ(Manager.GetDynamicBonusCount(), 2u);
}

TEST_F(Pickups, ACarrierReadsItsRecordThroughItsHandleAndAKindsBox)
{
    // Goes through the interface, since that is all a level hands out.
    IDynamicPickups& pickups = Manager;
    const int handle = pickups.AddDynamicPickup(EBONUS_TYPE_BULLET, 10, 20, false);
    int x = 0;
    int y = 0;
    // Starts as the opposite of the record's value, so the check below proves that it was written.
    bool available = true;
    ASSERT_TRUE(pickups.ReadDynamicPickup(handle, x, y, available));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_FALSE(available);
    EXPECT_EQ(pickups.GetPickupBox(EBONUS_TYPE_BULLET), BonusManager::m_colBox[EBONUS_TYPE_BULLET]);
    EXPECT_GT(pickups.GetPickupBox(EBONUS_TYPE_BULLET).getWidth(), 0);
    EXPECT_EQ(pickups.GetPickupBox(-1), vuz::core::rect<int>(0, 0, 0, 0));

    // Gone with a restart, it reads nothing and leaves the values alone.
    Manager.Reset();
    // The 7 shows that a failed read leaves the caller's variables untouched.
    x = 7;
    EXPECT_FALSE(pickups.ReadDynamicPickup(handle, x, y, available));
    EXPECT_EQ(x, 7);
}

TEST_F(Pickups, FindLooksUpStaticRecordsByValueOrByAPointInTheirBox)
{
    // Records 0 and 2 are equal, so the lookups below also show that the first match wins.
    // Comparison by value looks at kind and position and leaves out availability.
    Manager.Add(stBonus{EBONUS_TYPE_LIFE, 100, 100, 1});
    Manager.Add(stBonus{EBONUS_TYPE_ION, 100, 100, 0});
    Manager.Add(stBonus{EBONUS_TYPE_LIFE, 100, 100, 1});
    Manager.AddDynamicBonus(stBonus{EBONUS_TYPE_STAR, 300, 300, 1});
    EXPECT_EQ(Manager.Find(stBonus{EBONUS_TYPE_LIFE, 100, 100, 0}), 0);
    EXPECT_EQ(Manager.Find(stBonus{EBONUS_TYPE_ION, 100, 100, 1}), 1) << "whether available or not";
    EXPECT_EQ(Manager.Find(stBonus{EBONUS_TYPE_LIFE, 101, 100, 1}), -1);
    EXPECT_EQ(Manager.Find(stBonus{EBONUS_TYPE_STAR, 300, 300, 1}), -1) << "dynamic records are not looked up";
    // The box runs from 90 to 110 with its edges included. This differs from collecting, where a
    // box that only touches the hero is not taken.
    EXPECT_EQ(Manager.Find(90, 110), 0) << "a corner belongs to the box";
    EXPECT_EQ(Manager.Find(110, 90), 0);
    EXPECT_EQ(Manager.Find(111, 100), -1);
    EXPECT_EQ(Manager.Find(300, 300), -1);
    EXPECT_EQ(BonusManager::GetColBoxInWorld(stBonus{EBONUS_TYPE_ION, 100, 200, 1}), rect<int>(90, 190, 110, 210));
}

TEST_F(Pickups, InEditModeTheMouseSelectsAndDragsAStaticPickup)
{
    InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_MOUSE, MOUSE_NAME);
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    ASSERT_NE(mouse, nullptr);
    // Without heroes nothing but the mouse can change the pickups.
    World.Players.clear();
    Manager.Add(stBonus{EBONUS_TYPE_LIFE, 3000, 3000, 1});
    Manager.Add(stBonus{EBONUS_TYPE_LIFE, 300, 400, 1});
    // The camera at (500, 500): the pointer is the mouse from (260, 340) on.
    auto frame = [&](int x, int y, bool down) {
        mouse->m_cursorX = x;
        mouse->m_cursorY = y;
        if (down)
            mouse->PressButton(0);
        else
            mouse->ReleaseButton(0);
        // The mouse has to take in the button first, so that the manager sees this frame's press
        // and not the last one's.
        mouse->Update();
        Manager.Update(20.0f);
    };

    // (40, 60) is the pointer at (300, 400), right on the second pickup, so only the missing edit
    // mode keeps it from being selected.
    frame(40, 60, true);
    EXPECT_EQ(Manager.m_editDrag, 0) << "nothing happens outside edit mode";
    EXPECT_EQ(Manager.GetBonus(1).x, 300);
    frame(40, 60, false);

    Manager.m_bEditMode = true;
    // The pointer is at (309, 409), just inside the box that ends at (310, 410).
    frame(49, 69, true);
    EXPECT_EQ(Manager.m_editDrag, 1) << "pressed on the pickup's box";
    // The anchor jumps to the pointer itself, 260 + 100 = 360 and 340 + 100 = 440; the 9 px
    // between press and anchor are not kept.
    frame(100, 100, true);
    EXPECT_EQ(Manager.GetBonus(1).x, 360);
    EXPECT_EQ(Manager.GetBonus(1).y, 440);
    // The move to (120, 90) arrives together with the release and is not applied, so the pickup
    // stays at its last dragged place.
    frame(120, 90, false);
    EXPECT_EQ(Manager.m_editDrag, 0);
    EXPECT_EQ(Manager.GetBonus(1).x, 360) << "left where released";
    frame(0, 0, true);
    EXPECT_EQ(Manager.m_editDrag, 0) << "pressed where there is none";
    EXPECT_EQ(Manager.GetBonus(0).x, 3000);
    // Takes the mouse out of Root, which would otherwise still point to it after this test.
    Root::GetSingleton()->m_mouse = nullptr;
}

// The pickups a treasure box throws, with this manager as the level's.
TEST_F(Pickups, AThrownPickupIsDrawnAndTakenThroughItsOwnRecordToTheEnd)
{
    // Each actor adds its dynamic record as it is constructed, unavailable at first. World must
    // therefore already be the running level with its manager set.
    std::unique_ptr<CBonusActor> first(new CBonusActor(EBONUS_TYPE_LIFE));
    std::unique_ptr<CBonusActor> second(new CBonusActor(EBONUS_TYPE_ION));
    ASSERT_EQ(Manager.GetDynamicBonusCount(), 2u);
    EXPECT_EQ(Manager.GetDynamicBonus(0).available, 0) << "hidden until thrown";
    for (CBonusActor* treasure : {first.get(), second.get()}) {
        ASSERT_TRUE(treasure->LoadRes());
        EXPECT_EQ(treasure->m_spawnAnim, BonusManager::m_anims[treasure->m_kind]);
        treasure->Activate();
    }
    // Placing an active actor moves its record and makes it available. The record lies 10 px up
    // and to the left of the actor, so (800, 300) gives (790, 290).
    first->SetPosition(800.0f, 300.0f, 0.0f);
    second->SetPosition(510.0f, 500.0f, 0.0f);
    EXPECT_EQ(Manager.GetDynamicBonus(0).x, 790);
    EXPECT_EQ(Manager.GetDynamicBonus(0).y, 290);
    EXPECT_EQ(Manager.GetDynamicBonus(0).available, 1);

    // The first goes: the second's record, now the first of the list, still follows it.
    first.reset();
    ASSERT_EQ(Manager.GetDynamicBonusCount(), 1u);
    EXPECT_EQ(Manager.GetDynamicBonus(0).type, EBONUS_TYPE_ION);
    // Fractions are cut and not rounded: 510.2 - 10 gives 500 and 499.9 - 10 gives 489. At that
    // place the box overlaps the hero, so the next update collects it.
    second->SetPosition(510.2f, 499.9f, 0.0f);
    EXPECT_EQ(Manager.GetDynamicBonus(0).x, 500);
    EXPECT_EQ(Manager.GetDynamicBonus(0).y, 489);
    Manager.Update(20.0f);
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA], 1);
    EXPECT_EQ(Manager.GetDynamicBonus(0).available, 0) << "collected: hidden at once";
    EXPECT_TRUE(second->m_bActive) << "its actor lives on";

    // A restart takes its record; it then moves and goes without touching
    // the records made after.
    Manager.Reset();
    // Sits at index 0, where the ion's record was before the restart. If the actor went by index,
    // its move, update or destruction would change or delete this star.
    Manager.AddDynamicPickup(EBONUS_TYPE_STAR, 7, 8, true);
    second->SetPosition(100.0f, 100.0f, 0.0f);
    second->Update();
    second.reset();
    ASSERT_EQ(Manager.GetDynamicBonusCount(), 1u);
    EXPECT_EQ(Manager.GetDynamicBonus(0).x, 7);
    EXPECT_EQ(Manager.GetDynamicBonus(0).available, 1);
}

} // namespace
