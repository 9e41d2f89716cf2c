#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/lasercamera/CLaserCameraStateAttack.h"
#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseAttackState.h"
#include "ai/elect/mouse/CComputerMouseDeadState.h"
#include "ai/elect/mouse/CComputerMouseInitState.h"
#include "ai/elect/mouse/CComputerMouseJumpState.h"
#include "ai/elect/mouse/CComputerMouseLandState.h"
#include "ai/elect/mouse/CComputerMouseWarningState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/egg/CEggWeaponShotState.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace computer_mouse_test {

// The default ranges differ from those the tests arm the mouse with.
const char* const MOUSE_SCRIPT = R"(
function computer_mouse_params()
  return { JUMP_HEIGHT = 200, LAND_WAIT_TIME = 500, DEFAULT_WARNING_RANGE = 700, DEFAULT_ATTACKING_RANGE = 350 }
end
)";

// 40 x 40 standing on its position.
const vuz::core::rect<int> MOUSE_BOX(-20, -40, 20, 0);
const char* const CAMERA_SPRITE = "data/2d/lv_elect/elect_cam.bsprite";

// Ranges 600 and 300 px, firing 100 ms into an attack of 500 ms.
const float WARNING = 600.0f;
const float ATTACKING = 300.0f;
const int FIRE_MS = 100;
const int ATTACK_MS = 500;

// A camera that writes down when it leaves play and when it is deleted.
class SpyCamera : public CLaserCamera
{
public:
    explicit SpyCamera(std::vector<std::string>& log) : Log(log) {}
    ~SpyCamera() override { Log.push_back("deleted"); }
    void InActivate() override
    {
        Log.push_back("out of play");
        CLaserCamera::InActivate();
    }
    std::vector<std::string>& Log;
};

std::string StateName(const CComputerMouse& mouse)
{
    const CState* state = mouse.GetCurrentState();
    if (state == CComputerMouseInitState::GetSingletonPtr())
        return "Init";
    if (state == CComputerMouseWarningState::GetSingletonPtr())
        return "Warning";
    if (state == CComputerMouseJumpState::GetSingletonPtr())
        return "Jump";
    if (state == CComputerMouseAttackState::GetSingletonPtr())
        return "Attack";
    if (state == CComputerMouseLandState::GetSingletonPtr())
        return "Land";
    if (state == CComputerMouseDeadState::GetSingletonPtr())
        return "Dead";
    return "none";
}

class ComputerMouse : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        lua_tinker::dostring(L, MOUSE_SCRIPT);
        // Animation 4, the landing, lasts two steps.
        writeClassSprite(CComputerMouse::SPRITE,
                         test::framesSprite("mouse.bmp", 1, MOUSE_BOX, {{0, 0}, {0}, {0}, {0}, {0, 0}, {0}}));
        writeClassSprite(CAMERA_SPRITE, test::boxSprite("cam.bmp", 64, 64, {-16, -32, 16, 0}, 4));
        writeClassSprite(CLaserCamera::LASER_SPRITE, test::boxSprite("laser.bmp", 64, 128, {-1, 0, 1, 100}, 3));
    }

    void TearDown() override
    {
        Mouse.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        ElectTest::TearDown();
    }

    // Made as its creator makes it: tuning read afresh, sheet loaded, its
    // spawn point at the camera centre.
    CComputerMouse& mouse()
    {
        g_bForceRefreshLua = true;
        Mouse.reset(new CComputerMouse());
        g_bForceRefreshLua = false;
        EXPECT_TRUE(Mouse->LoadRes());
        Mouse->m_spawnPos = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        Mouse->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        return *Mouse;
    }

    // A laser camera loaded from a record, sweeping 30 degrees either way.
    template <class Camera = CLaserCamera, class... Args> std::unique_ptr<CLaserCamera> camera(Args&... args)
    {
        std::vector<short> fields = record(CLaserCamera::CLASS_ID, X, Y);
        const int sweep[] = {100, 30, -30, 600, -200, 200, 0, 2};
        for (int i = 0; i < 8; ++i)
            fields[CLaserCamera::RECORD_IDLE_TIME + i] = static_cast<short>(sweep[i]);
        std::unique_ptr<CLaserCamera> cam(new Camera(args...));
        EXPECT_TRUE(cam->Init(fields.data()));
        EXPECT_TRUE(cam->LoadRes());
        return cam;
    }

    // Mode 0 with a camera, or mode 1 with two shots, and the round numbers.
    CComputerMouse& armed(int mode)
    {
        CComputerMouse& m = mouse();
        EXPECT_TRUE(m.SetUp(mode, mode == CComputerMouse::WEAPON_CAMERA ? camera() : nullptr, 2, FIRE_MS, ATTACK_MS,
                            WARNING, ATTACKING));
        return m;
    }

    // Level frames until the state is left, at most `limit` of them.
    int framesIn(CComputerMouse& m, const std::string& state, int limit = 200)
    {
        int frames = 0;
        while (StateName(m) == state && frames < limit) {
            levelFrame(m);
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<CComputerMouse> Mouse;
};

TEST_F(ComputerMouse, StartsAsItsCreatorLeavesIt)
{
    CComputerMouse& m = mouse();
    EXPECT_EQ(m.GetType(), TQ_MESSAGE_TAG_COMPUTER_MOUSE);
    EXPECT_EQ(m.GetMaxHP(), CComputerMouse::MAX_HP);
    EXPECT_EQ(m.m_autoAimMask, CComputerMouse::AUTO_AIM_MASK);
    EXPECT_FLOAT_EQ(m.m_warningRange, 700.0f) << "the tuning's default";
    EXPECT_FLOAT_EQ(m.m_attackRange, 350.0f);
    EXPECT_FALSE(m.HasCollision());
    ASSERT_TRUE(m.m_glow);
    EXPECT_FALSE(m.m_glow->m_pSprite) << "the glow has no sheet";
    const std::vector<short> fields = record(1, 5, 5);
    EXPECT_TRUE(m.Init(fields.data()));
    EXPECT_EQ(m.m_spawnPos.X, static_cast<float>(X)) << "the record is not read";
}

// The whole cycle with either weapon: a hero 250 px away is within both
// ranges; once the mouse is back it walks 700 px away.
TEST_F(ComputerMouse, WaitsRisesFiresOnceAndLands)
{
    test::MechanismHero& h = hero(static_cast<float>(X + 250), static_cast<float>(Y));
    for (int mode : {CComputerMouse::WEAPON_CAMERA, CComputerMouse::WEAPON_SHOTS}) {
        SCOPED_TRACE(mode);
        Level.Activations.clear();
        Level.Deactivations.clear();
        test::LevelHeroes::Move(h, static_cast<float>(X + 250), static_cast<float>(Y));
        CComputerMouse& m = armed(mode);
        levelFrame(m);
        ASSERT_TRUE(m.m_bActive);
        EXPECT_EQ(StateName(m), "Init");
        EXPECT_FALSE(m.IsFace2Right()) << "the flag is set only while the mouse's x is the larger";
        // Init frames: the first is the activation frame's update.
        const int waited = 1 + framesIn(m, "Init");
        EXPECT_EQ(waited * static_cast<int>(FRAME_MS), 520) << "500 ms passed, then the next frame's check";
        EXPECT_EQ(StateName(m), "Warning");
        levelFrame(m);
        EXPECT_EQ(StateName(m), "Jump") << "from waiting a hero within range rises it at once";
        EXPECT_LT(m.m_v.Y, 0.0f);

        float lowestY = m.m_pos.Y;
        while (StateName(m) == "Jump") {
            lowestY = std::min(lowestY, m.m_pos.Y);
            levelFrame(m);
            ASSERT_LT(m.m_stateTime, 1000) << "the rise must end";
        }
        ASSERT_EQ(StateName(m), "Attack");
        EXPECT_LE(lowestY, Y - 200.0f + 10.0f);
        EXPECT_FLOAT_EQ(m.m_pos.Y, Y - 200.0f) << "at the top";

        // Fired in the frame whose step crosses 100 ms, once.
        CActor* weapon = mode == CComputerMouse::WEAPON_CAMERA ? m.m_weapon.get() : m.m_weapons[0];
        int firedAt = -1;
        while (StateName(m) == "Attack") {
            const size_t before = Level.Activations.size();
            levelFrame(m);
            if (Level.Activations.size() != before) {
                EXPECT_EQ(firedAt, -1) << "fired twice";
                firedAt = m.m_stateTime;
            }
        }
        EXPECT_EQ(firedAt, 120);
        ASSERT_EQ(std::count(Level.Activations.begin(), Level.Activations.end(), weapon), 1);
        if (mode == CComputerMouse::WEAPON_CAMERA) {
            EXPECT_FALSE(weapon->m_bActive) << "deactivated when the attack ended";
            EXPECT_EQ(std::count(Level.Deactivations.begin(), Level.Deactivations.end(), weapon), 1);
        } else {
            EXPECT_EQ(weapon->GetCurrentState(), CEggWeaponShotState::GetSingletonPtr());
            EXPECT_FALSE(m.m_weapons[1]->m_bActive) << "one shot an attack";
        }
        ASSERT_EQ(StateName(m), "Land");

        // The landing shows from 140 px above the spawn point and ends there.
        while (StateName(m) == "Land") {
            const float y = m.m_pos.Y;
            const int anim = m.m_curAnim;
            levelFrame(m);
            if (y < Y - 140.0f && StateName(m) == "Land") {
                EXPECT_NE(anim, CComputerMouse::ANIM_LAND) << y;
            }
            ASSERT_LT(m.m_stateTime, 2000) << "the landing must end";
        }
        EXPECT_EQ(StateName(m), "Warning");
        EXPECT_EQ(m.m_pos, vuz::core::vector3df(static_cast<float>(X), static_cast<float>(Y), 0.0f));

        // The hero walks out of the warning range: waiting again.
        test::LevelHeroes::Move(h, static_cast<float>(X + 700), static_cast<float>(Y));
        framesIn(m, "Warning", 40);
        EXPECT_EQ(StateName(m), "Init");
        Mouse.reset();
    }
}

// The camera fires where the mouse hovers, invisible, already in its
// attack, sweeping up while the mouse faces right.
TEST_F(ComputerMouse, SweepsTheCameraFromItself)
{
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        CComputerMouse& m = armed(CComputerMouse::WEAPON_CAMERA);
        m.SetPosition(1234.0f, 456.0f, 0.0f);
        m.SetFace2(right);
        m.Fire();
        CLaserCamera& cam = static_cast<CLaserCamera&>(*m.m_weapon);
        EXPECT_TRUE(cam.m_bActive);
        EXPECT_EQ(cam.m_pos, vuz::core::vector3df(1234.0f, 456.0f, 0.0f));
        EXPECT_EQ(cam.m_spawnPos, vuz::core::vector2df(1234.0f, 456.0f));
        ASSERT_TRUE(cam.m_pLaser);
        EXPECT_EQ(cam.m_pLaser->m_pos, cam.m_pos) << "the beam leaves from the mouse";
        EXPECT_EQ(cam.GetCurrentState(), CLaserCameraStateAttack::GetSingletonPtr());
        EXPECT_FALSE(cam.m_visible);
        EXPECT_EQ(cam.m_bIncrease, right);
        EXPECT_FLOAT_EQ(cam.m_fStartAngle, 0.0f);
        m.EndFire();
        EXPECT_FALSE(cam.m_bActive);
    }
}

// Shots go one a time from the mouse; with every shot out nothing fires.
TEST_F(ComputerMouse, FiresFreeShotsOnly)
{
    CComputerMouse& m = armed(CComputerMouse::WEAPON_SHOTS);
    ASSERT_EQ(m.m_weapons.size(), 2u);
    for (CAttachActor* shot : {m.m_weapons[0], m.m_weapons[1]}) {
        EXPECT_EQ(shot->m_owner, &m);
        shot->m_bOnGround = true;
    }
    m.Fire();
    EXPECT_TRUE(m.m_weapons[0]->m_bActive);
    EXPECT_FALSE(m.m_weapons[0]->m_bOnGround);
    EXPECT_EQ(m.m_weapons[0]->m_curAnim, CComputerMouse::ANIM_SHOT);
    EXPECT_FALSE(m.m_weapons[1]->m_bActive);
    m.Fire();
    EXPECT_TRUE(m.m_weapons[1]->m_bActive);
    const size_t activations = Level.Activations.size();
    EXPECT_EQ(m.GetWeapon(), nullptr);
    m.Fire();
    EXPECT_EQ(Level.Activations.size(), activations) << "nothing when all are out";
}

// A hit of 2 costs it once while waiting and twice in every other state.
TEST_F(ComputerMouse, HitCostsTwiceOutsideWaiting)
{
    const struct
    {
        CState* state;
        int lost;
    } cases[] = {
        {CComputerMouseInitState::GetSingletonPtr(), 2},   {CComputerMouseWarningState::GetSingletonPtr(), 4},
        {CComputerMouseJumpState::GetSingletonPtr(), 4},   {CComputerMouseAttackState::GetSingletonPtr(), 4},
        {CComputerMouseLandState::GetSingletonPtr(), 4},
    };
    test::MechanismHero& attacker = hero(X + 3000.0f, static_cast<float>(Y));
    for (const auto& c : cases) {
        CComputerMouse& m = armed(CComputerMouse::WEAPON_SHOTS);
        levelFrame(m);
        m.ChangeState(c.state);
        SCOPED_TRACE(StateName(m));
        m.AddAttacker(&attacker, 2, ACTOR_ATTACK_GENERAL);
        levelFrame(m);
        EXPECT_EQ(m.GetHP(), CComputerMouse::MAX_HP - c.lost);
        EXPECT_FALSE(m.m_bRemoved);
        EXPECT_EQ(puffs(), 0u);
    }
}

// A killing hit removes it with the death puff, in any state.
TEST_F(ComputerMouse, KillingHitRemovesIt)
{
    test::MechanismHero& attacker = hero(X + 3000.0f, static_cast<float>(Y));
    for (CState* state : {static_cast<CState*>(CComputerMouseInitState::GetSingletonPtr()),
                          static_cast<CState*>(CComputerMouseAttackState::GetSingletonPtr())}) {
        CComputerMouse& m = armed(CComputerMouse::WEAPON_SHOTS);
        levelFrame(m);
        m.ChangeState(state);
        const size_t before = puffs();
        m.AddAttacker(&attacker, CComputerMouse::MAX_HP, ACTOR_ATTACK_GENERAL);
        levelFrame(m);
        EXPECT_TRUE(m.IsDead());
        EXPECT_EQ(puffs(), before + 1);
        EXPECT_FALSE(m.m_bActive) << "the level takes it out";
        EXPECT_TRUE(m.m_bRemoved);
        EXPECT_FALSE(m.CheckActivate(static_cast<float>(X), static_cast<float>(Y)));
    }
}

// The warning range widens the area on both sides, not above or below.
TEST_F(ComputerMouse, WarningRangeWidensItsArea)
{
    const float halfWidth = Level.Width / 2.0f;
    const float halfHeight = Level.Height / 2.0f;
    const struct
    {
        float dx, dy, warning;
        bool active;
    } cases[] = {
        // 150 px beyond the default area's right edge.
        {halfWidth + 100.0f + 20.0f + 150.0f, 0.0f, 0.0f, false},
        {halfWidth + 100.0f + 20.0f + 150.0f, 0.0f, 200.0f, true},
        {-(halfWidth + 100.0f + 20.0f + 150.0f), 0.0f, 200.0f, true},
        {0.0f, halfHeight + 100.0f + 150.0f, 2000.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        CComputerMouse& m = mouse();
        ASSERT_TRUE(m.SetUp(CComputerMouse::WEAPON_SHOTS, nullptr, 0, 0, 0, c.warning, 0.0f));
        m.m_spawnPos = vuz::core::vector2df(X + c.dx, Y + c.dy);
        m.SetPosition(X + c.dx, Y + c.dy, 0.0f);
        m.m_bActivateArmed = true;
        levelActivate(m);
        EXPECT_EQ(m.m_bActive, c.active);
        if (c.active) {
            EXPECT_FALSE(m.CheckInActivate(static_cast<float>(X), static_cast<float>(Y)));
        }
    }
}

// A shot in play within the widened area keeps the mouse in play; out of
// it, the level takes the shot out, then the mouse.
TEST_F(ComputerMouse, ShotInTheAreaKeepsItActive)
{
    CComputerMouse& m = armed(CComputerMouse::WEAPON_SHOTS);
    levelFrame(m);
    m.Fire();
    CAttachActor& shot = *m.m_weapons[0];
    ASSERT_TRUE(shot.m_bActive);
    const float cx = static_cast<float>(X), cy = static_cast<float>(Y);
    m.SetPosition(cx + 5000.0f, cy, 0.0f);
    shot.SetPosition(cx, cy, 0.0f);
    EXPECT_FALSE(m.CheckInActivate(cx, cy));
    EXPECT_TRUE(shot.m_bActive);
    shot.SetPosition(cx - 5000.0f, cy, 0.0f);
    EXPECT_TRUE(m.CheckInactiveForRock(&shot, cx, cy));
    EXPECT_TRUE(m.CheckInActivate(cx, cy));
    EXPECT_FALSE(shot.m_bActive);
    EXPECT_EQ(std::count(Level.Deactivations.begin(), Level.Deactivations.end(), &shot), 1);
}

// A camera in play leaves play before the mouse deletes it.
TEST_F(ComputerMouse, ReleaseTakesTheCameraOutOfPlayFirst)
{
    std::vector<std::string> log;
    CComputerMouse& m = mouse();
    ASSERT_TRUE(m.SetUp(CComputerMouse::WEAPON_CAMERA, camera<SpyCamera>(log), 0, FIRE_MS, ATTACK_MS, WARNING,
                        ATTACKING));
    m.Fire();
    ASSERT_TRUE(m.m_weapon->m_bActive);
    Mouse.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"out of play", "deleted"}));
}

} // namespace computer_mouse_test
