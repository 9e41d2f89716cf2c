/*
 * Runs a stack of disk-throwing towers and the manager that leads it. On activation the manager
 * gathers the listed towers whose attach ID names it, piles them on its position and activates
 * them; on later frames it waits, has them shoot, and then has them leap one after another to a
 * new place. Manager and towers are built from records and a small script, and must be in
 * Blast.Actors before levelActivate for the stack to form. The place in that list also decides who
 * acts first in a frame, which the test of whole cycles relies on.
 */
#include "ai/elect/disktower/CDvdTower.h"
#include "ai/elect/disktower/CDvdTowerManager.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWorm.h"

#include "game/ai/elect/BlastLevel.h"
#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace disk_tower_test {

const char* const DVDROM_SPRITE = "data/2d/lv_elect/dvdrom.bsprite";
// A tower's box: 100 x 100 standing on its position, so the stack's
// spacing is 100 / 2 - 4.
const vuz::core::rect<int> TOWER_BOX(-50, -100, 50, 0);
const float SPACING = 46.0f;
// The heroes' gravity, which makes the towers' 4000 px/s^2.
const int HERO_G = 1000;
const float G = 4000.0f;

// The expected numbers come from here: 30 HP, 500 px/s for a disk, four times the hero's gravity,
// 50 px of jump height, one shot per tower before a leap and 600 px of range on each axis.
const char* const TOWER_SCRIPT = R"(
function actor_maxhp() return { DVD_TOWER = 30 } end
function elect_elements_params() return {
    DISK_FLY_V_X = 500, JUMP_VELOCITY_PARAM = 4, JUMP_HEIGHT = 50, JUMP_INTERVAL_TIME = 100,
    SHOOT_TIMES_BEFORE_JUMP = 1, JUMP_WAIT_STATE_TIME = 200, SHOOT_WAIT_STATE_TIME = 300,
    DVDTOWER_ACTIVE_RANGE_X = 600, DVDTOWER_ACTIVE_RANGE_Y = 600 } end
)";

// A stack's manager of ID 5 at (X, Y) and its towers on a level that
// activates what it is asked to.
class DiskTower : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        lua_tinker::dostring(L, TOWER_SCRIPT);
        // WORM_G is global to the program; TearDown puts it back so that other tests in the same
        // run are not affected.
        SavedG = WORM_G;
        WORM_G = HERO_G;
        // Jump once, the disk flying, standing.
        writeClassSprite(DVDROM_SPRITE, test::framesSprite("dvd.bmp", 1, TOWER_BOX, {{0, 0}, {0, 0}, {0, 0}}));
        Blast.Centre = Level.Centre;
    }

    void TearDown() override
    {
        // Towers and manager point at each other without owning, through m_pManager and m_towers,
        // so both are freed here, before the base fixture is taken down.
        Towers.clear();
        Manager.reset();
        WORM_G = SavedG;
        ElectTest::TearDown();
    }

    CDvdTowerManager& manager(int shootInterval = 100, int offset = 300, int id = 5)
    {
        std::vector<short> fields = record(CDvdTowerManager::CLASS_ID, X, Y);
        fields[CActor::RECORD_ID] = static_cast<short>(id);
        fields[CDvdTowerManager::RECORD_SHOOT_INTERVAL] = static_cast<short>(shootInterval);
        fields[CDvdTowerManager::RECORD_TARGET_OFFSET] = static_cast<short>(offset);
        Manager = make<CDvdTowerManager>(fields);
        Blast.Actors.push_back(Manager.get());
        return *Manager;
    }

    // A tower naming that manager, somewhere away from it.
    CDvdTower& tower(int managerId = 5)
    {
        // Placed 1000 px aside and 500 px lower, so a tower found on the stack can only have been
        // put there by the manager.
        std::vector<short> fields = record(CDvdTower::CLASS_ID, X - 1000, Y + 500);
        fields[CActor::RECORD_ATTACH_ACTOR_ID] = static_cast<short>(managerId);
        Towers.push_back(make<CDvdTower>(fields));
        Blast.Actors.push_back(Towers.back().get());
        return *Towers.back();
    }

    test::MechanismHero& heroAt(float x, float y)
    {
        test::MechanismHero& h = Heroes.Add(Blast, x, y);
        h.m_bActive = true;
        return h;
    }

    // A level frame: every active actor of the level updated in list order.
    void frame()
    {
        // Old hits are wiped first, so a hit seen after frame() was dealt during it.
        Heroes.ForgetAttacks();
        step(FRAME_MS);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + FRAME_MS);
        // The size is read anew on each turn, so the loop copes with a list that grows during an
        // Update. An actor activated by an earlier one is still updated in the same frame.
        for (vuz::u32 i = 0; i < Blast.Actors.size(); ++i)
            if (Blast.Actors[i]->m_bActive)
                Blast.Actors[i]->Update();
    }

    int shotsOut() const
    {
        // m_pDisk may still be null. Once made, the disk is used again for later shots, so
        // m_bActive is what tells whether it is in flight.
        int n = 0;
        for (const auto& t : Towers)
            n += t->m_pDisk && t->m_pDisk->m_bActive ? 1 : 0;
        return n;
    }

    // Where the towers stand, sorted.
    std::vector<std::pair<float, float>> standing() const
    {
        // Sorted, so it tells which places are filled and not by which tower; a leap changes the
        // order of the towers.
        std::vector<std::pair<float, float>> at;
        for (const auto& t : Towers)
            at.emplace_back(t->m_pos.X, t->m_pos.Y);
        std::sort(at.begin(), at.end());
        return at;
    }

    std::vector<std::pair<float, float>> stackAt(float x) const
    {
        std::vector<std::pair<float, float>> at;
        for (int i = 0; i < 3; ++i)
            at.emplace_back(x, static_cast<float>(Y) - static_cast<float>(i) * SPACING);
        std::sort(at.begin(), at.end());
        return at;
    }

    int SavedG = 0;
    test::BlastLevel Blast;
    std::unique_ptr<CDvdTowerManager> Manager;
    std::vector<std::unique_ptr<CDvdTower>> Towers;
};

TEST_F(DiskTower, TheManagerStacksTheTowersNamingItsIDOnItsPosition)
{
    heroAt(static_cast<float>(X - 2000), static_cast<float>(Y));
    CDvdTowerManager& m = manager();
    // Listing order becomes stacking order. The tower naming ID 6 is listed between the others and
    // must leave no gap in the stack.
    CDvdTower& bottom = tower();
    CDvdTower& stranger = tower(6);
    CDvdTower& middle = tower();
    CDvdTower& top = tower();
    EXPECT_EQ(bottom.GetType(), TQ_MESSAGE_TAG_DVD_TOWER);
    EXPECT_EQ(bottom.m_autoAimMask, 1) << "a target of the first hero";
    EXPECT_EQ(bottom.GetMaxHP(), 30);
    EXPECT_EQ(m.GetType(), TQ_MESSAGE_TAG_ELECTRIC);
    EXPECT_EQ(m.m_autoAimMask, 0);
    EXPECT_FALSE(bottom.CheckActivate(static_cast<float>(X), static_cast<float>(Y))) << "only its manager";

    levelActivate(m);
    ASSERT_TRUE(m.m_bActive);
    EXPECT_FALSE(m.m_visible);
    ASSERT_EQ(m.m_towers.size(), 3u);
    EXPECT_EQ(m.m_towers[0], &bottom);
    EXPECT_EQ(m.m_towers[1], &middle);
    EXPECT_EQ(m.m_towers[2], &top);
    EXPECT_EQ(m.m_fTowerSpacing, SPACING);
    EXPECT_EQ(m.m_nJumpIndex, 2);
    EXPECT_EQ(m.m_nStateTime, 100);
    EXPECT_EQ(m.m_nState, CDvdTowerManager::STATE_WAIT);
    for (int i = 0; i < 3; ++i) {
        CDvdTower* t = m.m_towers[static_cast<vuz::u32>(i)];
        EXPECT_TRUE(t->m_bActive) << i;
        EXPECT_EQ(t->m_pManager, &m) << i;
        EXPECT_EQ(t->m_pos.X, static_cast<float>(X)) << i;
        EXPECT_EQ(t->m_pos.Y, static_cast<float>(Y) - static_cast<float>(i) * SPACING) << i;
        EXPECT_EQ(t->m_curAnim, CDvdTower::ANIM_STAND) << i;
        EXPECT_FALSE(t->IsFace2Right()) << "the hero is to the left";
    }
    EXPECT_FALSE(stranger.m_bActive);
    EXPECT_EQ(stranger.m_pManager, nullptr);

    m.InActivate();
    EXPECT_TRUE(m.m_towers.empty());
    EXPECT_FALSE(bottom.m_bActive);
    EXPECT_TRUE(m.CheckInActivate(0.0f, 0.0f));
}

TEST_F(DiskTower, AManagerWithoutTowersIsRemovedOnItsFirstUpdate)
{
    heroAt(static_cast<float>(X), static_cast<float>(Y));
    CDvdTowerManager& m = manager(100, 300, 9);
    tower(5);
    levelActivate(m);
    // Activation finds no tower naming ID 9 but leaves the manager in play; the removal is left to
    // its first Update.
    EXPECT_TRUE(m.m_towers.empty());
    EXPECT_FALSE(m.m_bRemoved);
    frame();
    EXPECT_TRUE(m.m_bRemoved);
}

TEST_F(DiskTower, AHeroOutOfRangeKeepsTheStackWaiting)
{
    // Each axis is checked on its own against 600, the limit included: a hero at (-400, 600) is
    // 721 px away and still draws a shot.
    const struct
    {
        float dx, dy;
        bool shoots;
    } cases[] = {{601.0f, 0.0f, false}, {-601.0f, 0.0f, false}, {0.0f, 601.0f, false},
                 {600.0f, 0.0f, true},  {-400.0f, 600.0f, true}};
    for (const auto& c : cases) {
        Blast.Actors.clear();
        Blast.Heroes.clear();
        Blast.Alive.clear();
        Heroes.List.clear();
        Towers.clear();
        heroAt(static_cast<float>(X) + c.dx, static_cast<float>(Y) + c.dy);
        CDvdTowerManager& m = manager();
        for (int i = 0; i < 3; ++i)
            tower();
        levelActivate(m);
        bool shot = false;
        for (int f = 0; f < 100 && !shot; ++f) {
            frame();
            shot = shotsOut() > 0;
        }
        EXPECT_EQ(shot, c.shoots) << c.dx << "," << c.dy;
        if (!c.shoots) {
            EXPECT_EQ(m.m_nState, CDvdTowerManager::STATE_WAIT);
        }
        // Facing follows the hero even out of range. With the hero straight below, dx is 0 and the
        // towers face left.
        EXPECT_EQ(Towers[0]->IsFace2Right(), c.dx > 0.0f) << c.dx;
    }
}

TEST_F(DiskTower, AnOffsetBelowTwoNeverLeapsButShootsAgainAfterEachWait)
{
    heroAt(static_cast<float>(X + 100), static_cast<float>(Y));
    CDvdTowerManager& m = manager(100, 1);
    EXPECT_EQ(m.m_fJumpOffsetX, 0.0f);
    for (int i = 0; i < 3; ++i)
        tower();
    levelActivate(m);
    const auto start = standing();
    int launches = 0;
    for (int f = 0; f < 400; ++f) {
        const int before = shotsOut();
        frame();
        EXPECT_NE(m.m_nState, CDvdTowerManager::STATE_JUMP);
        for (const auto& t : Towers)
            EXPECT_FALSE(t->m_bJumping);
        // Counts a rise in the number of disks in flight. A disk that vanishes in the frame
        // another one starts hides that launch, so the sum is a lower bound; 6 is two rounds of
        // three towers.
        launches += std::max(0, shotsOut() - before);
    }
    EXPECT_EQ(standing(), start);
    EXPECT_GE(launches, 6) << "round after round";
    EXPECT_EQ(m.m_pos.X, static_cast<float>(X));
}

TEST_F(DiskTower, AJumpPeaksItsHeightAboveTheHigherEndAndStopsOnTheTarget)
{
    // With the hero out of range the manager gives no orders of its own, so the tower moves only
    // by the Jump calls below.
    heroAt(static_cast<float>(X - 2000), static_cast<float>(Y));
    CDvdTowerManager& m = manager();
    CDvdTower& t = tower();
    levelActivate(m);
    const struct
    {
        float dx, dy;
    } cases[] = {{300.0f, -100.0f}, {-300.0f, 100.0f}, {200.0f, 0.0f}, {0.0f, -46.0f}};
    for (const auto& c : cases) {
        const vuz::core::vector2df from(t.m_pos.X, t.m_pos.Y);
        const vuz::core::vector2df target(from.X + c.dx, from.Y + c.dy);
        t.Jump(target);
        ASSERT_TRUE(t.m_bJumping);
        EXPECT_EQ(t.GetTargetPos(), target);
        EXPECT_EQ(t.m_curAnim, CDvdTower::ANIM_JUMP);
        // The jump rises to 50 px above the higher end and falls from there. For dy = -100 the
        // rise is 150 and the fall 50: v.Y is -sqrt(2 * 150 * 4000) = -1095.4 and the time 0.274 +
        // 0.158 = 0.432 s, so 300 px across take a v.X of about 694.5.
        const float rise = (c.dy < 0.0f ? -c.dy : 0.0f) + 50.0f;
        const float fall = (c.dy > 0.0f ? c.dy : 0.0f) + 50.0f;
        EXPECT_NEAR(t.m_v.Y, -std::sqrt(2.0f * rise * G), 0.01f) << c.dy;
        EXPECT_NEAR(t.m_fJumpTime, std::sqrt(2.0f * rise / G) + std::sqrt(2.0f * fall / G), 1e-5f);
        EXPECT_NEAR(t.m_v.X * t.m_fJumpTime, c.dx, 0.01f);
        EXPECT_EQ(t.m_a.Y, G);
        float highest = from.Y;
        int frames = 0;
        while (t.m_bJumping && frames < 100) {
            frame();
            highest = std::min(highest, t.m_pos.Y);
            ++frames;
        }
        EXPECT_EQ(frames, static_cast<int>(std::ceil(t.m_fJumpTime * 1000.0f / FRAME_MS)));
        EXPECT_FALSE(t.m_bJumping);
        // Exact equality is meant: the last frame puts the tower on the target instead of where
        // the motion would have carried it.
        EXPECT_EQ(t.m_pos.X, target.X);
        EXPECT_EQ(t.m_pos.Y, target.Y);
        EXPECT_EQ(t.m_v, vuz::core::vector2df(0.0f, 0.0f));
        EXPECT_EQ(t.m_curAnim, CDvdTower::ANIM_STAND);
        EXPECT_EQ(t.GetTargetPos(), target);
        EXPECT_NEAR(highest, std::min(from.Y, target.Y) - 50.0f, 10.0f) << "the peak, within a frame's rise";
    }
}

TEST_F(DiskTower, AJumpWithoutGravityOrWithANegativeHeightLandsAtOnce)
{
    heroAt(static_cast<float>(X - 2000), static_cast<float>(Y));
    CDvdTowerManager& m = manager();
    CDvdTower& t = tower();
    levelActivate(m);
    // Values that would upset the jump's sums: gravity 0 divides by zero, a negative gravity or
    // height takes the root of a negative number, and height 0 on level ground leaves a flight
    // time of 0 to divide the distance by. The tower must go straight to the target and keep
    // finite speeds.
    const struct
    {
        int heroG;
        float height;
    } cases[] = {{0, 50.0f}, {-10, 50.0f}, {HERO_G, -1.0f}, {HERO_G, 0.0f}};
    for (const auto& c : cases) {
        WORM_G = c.heroG;
        JUMP_ABOVE_OFFSET = c.height;
        const vuz::core::vector2df target(t.m_pos.X + 100.0f, t.m_pos.Y);
        t.Jump(target);
        EXPECT_FALSE(t.m_bJumping) << c.heroG << " " << c.height;
        EXPECT_EQ(t.m_pos.X, target.X);
        EXPECT_EQ(t.m_pos.Y, target.Y);
        EXPECT_TRUE(std::isfinite(t.m_v.X) && std::isfinite(t.m_v.Y));
        EXPECT_EQ(t.m_curAnim, CDvdTower::ANIM_STAND);
    }
    // JUMP_ABOVE_OFFSET is a global that this fixture's TearDown does not restore, so it is set
    // back to the script's 50 here.
    JUMP_ABOVE_OFFSET = 50.0f;
}

TEST_F(DiskTower, AShotRequestLaunchesTheDiskWhichHurtsTheHeroItReaches)
{
    test::MechanismHero& target = heroAt(static_cast<float>(X + 200), static_cast<float>(Y));
    CDvdTowerManager& m = manager();
    CDvdTower& t = tower();
    levelActivate(m);
    ASSERT_TRUE(t.IsFace2Right());
    t.m_bShoot = true;
    frame();
    EXPECT_FALSE(t.m_bShoot) << "the request is carried out";
    CAttachActor* disk = t.m_pDisk;
    ASSERT_NE(disk, nullptr);
    EXPECT_TRUE(disk->m_bActive);
    EXPECT_TRUE(disk->m_visible);
    EXPECT_EQ(disk->m_curAnim, CDvdTower::ANIM_DISK_FLY);
    EXPECT_EQ(disk->m_v.X, 500.0f);
    EXPECT_EQ(disk->m_a.Y, static_cast<float>(CDvdTower::DISK_G));
    EXPECT_EQ(disk->m_autoAimMask, 0);
    EXPECT_EQ(t.m_fShootTime, 0.0f);
    // Stops in the frame the disk goes out; another frame() would wipe the hero's attack record,
    // which is read next.
    for (int f = 0; f < 30 && disk->m_bActive; ++f)
        frame();
    EXPECT_FALSE(disk->m_bActive) << "gone once it hit";
    ASSERT_TRUE(target.HasAttacker());
    EXPECT_EQ(target.GetAttackerInfo(0).attacker, disk);
    EXPECT_EQ(target.GetAttackerInfo(0).kind, CDvdTower::DISK_ATTACK_KIND);

    // Facing left it flies left, and with nobody there it goes once far off.
    t.SetFace2(false);
    t.ShootDisk(t.m_pos.X, t.m_pos.Y - 50.0f);
    EXPECT_EQ(disk->m_v.X, -500.0f);
    EXPECT_EQ(disk->m_pos.Y, t.m_pos.Y - 50.0f);
    int frames = 0;
    for (; frames < 500 && disk->m_bActive; ++frames) {
        // The manager turns the towers back to the hero on its update.
        t.Update();
        t.SetFace2(false);
    }
    EXPECT_FALSE(disk->m_bActive);
    EXPECT_GT(frames, 50);
}

TEST_F(DiskTower, ThreeWholeCyclesRunWithoutAStall)
{
    // 150 px from both X and X + 300, so the hero is in range at either end of the leaps.
    heroAt(static_cast<float>(X + 150), static_cast<float>(Y));
    // Listed after its towers, the manager's requests are seen between frames.
    for (int i = 0; i < 3; ++i)
        tower();
    CDvdTowerManager& m = manager();
    levelActivate(m);
    const auto anyJumping = [this] {
        return std::any_of(Towers.begin(), Towers.end(), [](const std::unique_ptr<CDvdTower>& t) { return t->m_bJumping; });
    };
    std::vector<float> places = {m.m_pos.X};
    int requests = 0;
    int jumps = 0;
    bool piling = false;
    for (int f = 0; f < 2000 && (places.size() < 4 || piling); ++f) {
        // Only the three cycles' own requests count.
        const bool counting = places.size() < 4;
        frame();
        // A jump begun this frame, by the manager after the towers' updates.
        for (const auto& t : Towers) {
            // A tower clears m_bShoot in its own update, and the manager asks after the towers
            // have had theirs, so a request is seen after one frame only.
            requests += counting && t->m_bShoot ? 1 : 0;
            // m_nStateTime is 0 in the frame a jump begins, so a jump lasting many frames counts
            // once.
            jumps += t->m_bJumping && t->m_nStateTime == 0 ? 1 : 0;
        }
        if (m.m_pos.X != places.back()) {
            // The last tower is still in the air when the manager moves.
            places.push_back(m.m_pos.X);
            piling = true;
        }
        if (piling && !anyJumping()) {
            EXPECT_EQ(standing(), stackAt(m.m_pos.X)) << "piled up again at " << m.m_pos.X;
            piling = false;
        }
    }
    ASSERT_EQ(places.size(), 4u) << "three leaps of the stack";
    EXPECT_EQ(places[1], static_cast<float>(X + 300));
    EXPECT_EQ(places[2], static_cast<float>(X));
    EXPECT_EQ(places[3], static_cast<float>(X + 300));
    // Three towers times three leaps; with one shot per tower before each leap the requests come
    // to 9 as well.
    EXPECT_EQ(jumps, 9);
    EXPECT_EQ(requests, 9) << "a round of three shots before each leap";
}

TEST_F(DiskTower, ItsBodyIsTwoSensorBoxesShiftedTowardsItsFacing)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    heroAt(static_cast<float>(X - 2000), static_cast<float>(Y));
    CDvdTower& t = tower();
    for (bool right : {true, false}) {
        t.SetFace2(right);
        // The box is built for the facing at this moment, so the body is made again for each side.
        // Turning shifts it on both axes: facing right it spans x -20 to 60 and y -75 to -15,
        // facing left x -80 to 0 and y -125 to -65.
        t.CreatePhysics(&world);
        ASSERT_NE(t.m_body, nullptr);
        const float x0 = right ? -20.0f : -80.0f;
        const float y0 = right ? -75.0f : -125.0f;
        const test::Corners box = test::sorted({{x0, y0}, {x0 + 80.0f, y0}, {x0 + 80.0f, y0 + 60.0f}, {x0, y0 + 60.0f}});
        std::set<int> categories;
        int shapes = 0;
        for (b2Shape* s = t.m_body->GetShapeList(); s; s = s->GetNext()) {
            ++shapes;
            EXPECT_TRUE(s->IsSensor());
            EXPECT_EQ(test::cornersOf(s), box) << right;
            categories.insert(s->GetFilterData().categoryBits);
            const ShapeProperties* p = static_cast<const ShapeProperties*>(s->GetUserData());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_owner, &t);
            if (s->GetFilterData().categoryBits == PHY_BOX_TYPE_HURT) {
                EXPECT_EQ(p->m_damage, 255);
                EXPECT_EQ(p->m_direction, 4);
            } else {
                EXPECT_EQ(p->m_damage, 0);
                EXPECT_EQ(p->m_direction, 0);
            }
        }
        EXPECT_EQ(shapes, 2);
        EXPECT_EQ(categories, (std::set<int>{PHY_BOX_TYPE_GROUND, PHY_BOX_TYPE_HURT}));
        t.DestroyPhysics(&world);
        EXPECT_EQ(t.m_body, nullptr);
    }
}

TEST_F(DiskTower, TheStackSwapsPlacesAndHPUpwardsAndClosesUpOverALostTower)
{
    heroAt(static_cast<float>(X - 2000), static_cast<float>(Y));
    CDvdTowerManager& m = manager();
    for (int i = 0; i < 4; ++i)
        tower();
    levelActivate(m);
    for (int i = 0; i < 4; ++i)
        Towers[static_cast<size_t>(i)]->SetHP(10 + i);
    // Height and HP move round in a ring from the jump index up. Before the swap, towers 0 to 3
    // stand 0, 1, 2 and 3 spacings up with HP 10 to 13. Tower 1 takes over the height and HP of 2,
    // 2 those of 3, and 3 those of 1, so each height keeps its HP while the towers change places.
    // Tower 0 is below the index and stays as it was.
    m.m_nJumpIndex = 1;
    m.SwapDvd();
    const float ys[] = {0.0f, 2.0f * SPACING, 3.0f * SPACING, SPACING};
    const int hps[] = {10, 12, 13, 11};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Towers[static_cast<size_t>(i)]->m_pos.Y, static_cast<float>(Y) - ys[i]) << i;
        EXPECT_EQ(Towers[static_cast<size_t>(i)]->GetHP(), hps[i]) << i;
        EXPECT_EQ(m.m_towers[static_cast<vuz::u32>(i)], Towers[static_cast<size_t>(i)].get()) << "not reordered";
    }

    m.m_nShootIndex = 2;
    CDvdTower* lost = Towers[1].get();
    // The lost tower leaves m_towers at index 1. The shoot index 2 lies past it and steps down to
    // 1; the jump index becomes 2, the last of the three left. The object itself stays owned by
    // Towers.
    m.UpdatePositionWhenDestory(lost);
    ASSERT_EQ(m.m_towers.size(), 3u);
    EXPECT_EQ(m.m_nShootIndex, 1);
    EXPECT_EQ(m.m_nJumpIndex, 2);
    EXPECT_FALSE(Towers[0]->m_bJumping) << "below the lost one";
    // The towers listed after the lost one are sent one spacing down: tower 2 stands 138 px up and
    // jumps to 92.
    for (size_t i : {size_t(2), size_t(3)}) {
        EXPECT_TRUE(Towers[i]->m_bJumping) << i;
        EXPECT_EQ(Towers[i]->m_jumpTarget.Y, static_cast<float>(Y) - ys[i] + SPACING) << i;
    }
}

} // namespace disk_tower_test
