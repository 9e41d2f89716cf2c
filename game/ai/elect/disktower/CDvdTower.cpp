/*
 * Runs one piece of a tower and the single disk it fires. The manager calls Jump() and sets
 * m_bShoot; Update() carries both out, ending a jump by the clock, launching the disk and then
 * updating it. The disk is borrowed from a shared pool in Init(record) and kept between shots
 * until Release(). The tuning values are globals shared by all towers.
 */
#include "ai/elect/disktower/CDvdTower.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "ai/hero/CWorm.h"
#include "common/runtime/Root.h"

#include <cmath>

// These values hold until ReadTowerTuning() overwrites them.
float DISK_FLY_V_X = 500.0f;
float JUMP_VELOCITY_PARAM = 4.0f;
float JUMP_ABOVE_OFFSET = 50.0f;

namespace {

const char* const TOWER_TUNING_TABLE = "elect_elements_params";
// The disk's shape: it hurts whoever walks into it from the left.
const std::int16_t DISK_SHAPE_VALUE = 255;
const std::int16_t DISK_SHAPE_DIRECTION = 4;

void ReadTowerTuning()
{
    DISK_FLY_V_X = getConfigValue<float>("DISK_FLY_V_X", TOWER_TUNING_TABLE);
    JUMP_VELOCITY_PARAM = getConfigValue<float>("JUMP_VELOCITY_PARAM", TOWER_TUNING_TABLE);
    JUMP_ABOVE_OFFSET = getConfigValue<float>("JUMP_HEIGHT", TOWER_TUNING_TABLE);
}

} // namespace

CDvdTower::CDvdTower()
    : m_pDisk(nullptr), m_nStateTime(0), m_nManagerId(-1), m_pManager(nullptr), m_bShoot(false),
      m_fShootTime(0.0f), m_bJumping(false), m_fJumpTime(0.0f), m_jumpTarget(0.0f, 0.0f)
{
    m_classId = CLASS_ID;
    CDvdTower::Init();
}

CDvdTower::~CDvdTower()
{
    CDvdTower::Release();
}

bool CDvdTower::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_DVD_TOWER;
    m_autoAimMask = 1;
    RefreshLua();
    return true;
}

void CDvdTower::RefreshLua()
{
    // One flag for the whole class; as a member it would make each tower read the tuning table
    // again.
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, "DVD_TOWER", loaded, ReadTowerTuning);
}

bool CDvdTower::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_nManagerId = m_params[RECORD_ATTACH_ACTOR_ID];
    // A second load reuses the disk, as taking another would lose the first without handing it
    // back.
    if (!m_pDisk) {
        m_pDisk = CAttachActorManager::GetSingleton()->CreateAttachActor();
        m_pDisk->m_owner = this;
    }
    m_diskShapeProperties.m_owner = this;
    m_diskShapeProperties.m_damage = DISK_SHAPE_VALUE;
    m_diskShapeProperties.m_direction = DISK_SHAPE_DIRECTION;
    // The disk's animations are counted only once its own load has succeeded. It needs at least
    // two, and the tower three, for index 2.
    return m_pDisk->Init(record) && m_pDisk->GetNumAnimations() > ANIM_DISK_FLY &&
           GetNumAnimations() > ANIM_STAND;
}

bool CDvdTower::Release()
{
    if (!m_pDisk)
        return true;
    // The pool may have gone first at exit; it deleted the disk then.
    if (CAttachActorManager* pool = CAttachActorManager::Instance())
        pool->ReleaseAttachActor(m_pDisk);
    m_pDisk = nullptr;
    return true;
}

void CDvdTower::Draw()
{
    CActor::Draw();
    if (m_pDisk)
        m_pDisk->Draw();
}

void CDvdTower::Activate()
{
    CActor::Activate();
    SetAnimation(ANIM_STAND, LOOP_FOREVER, true);
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CDvdTower::BodyCorners(b2Vec2 corners[4])
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int s = m_bFaceRight ? 1 : -1;
    // Facing right, a box corner at (-70, -50) gives a body from (-40, -25) to (40, 35).
    const int x0 = box.UpperLeftCorner.X + BODY_SHIFT_X * s;
    const int y0 = box.UpperLeftCorner.Y + BODY_SHIFT_Y * s;
    corners[0] = Corner(x0, y0);
    corners[1] = Corner(x0 + BODY_WIDTH, y0);
    corners[2] = Corner(x0 + BODY_WIDTH, y0 + BODY_HEIGHT);
    corners[3] = Corner(x0, y0 + BODY_HEIGHT);
}

void CDvdTower::CreatePhysics(b2World* world)
{
    if (m_body)
        return;
    b2Vec2 corners[4];
    BodyCorners(corners);
    MechanismBody::Create(*this, world, corners, 4, PHY_BOX_TYPE_GROUND, 0);
    if (!m_body)
        return;
    // The same corners as the ground shape, but with its own user data, which tells the hurting
    // shape from the one to stand on.
    b2PolygonDef disk = MechanismBody::SensorPolygon(corners, 4, PHY_BOX_TYPE_HURT);
    if (b2Shape* shape = m_body->CreateShape(&disk))
        shape->SetUserData(&m_diskShapeProperties);
    m_body->SetMassFromShapes();
}

void CDvdTower::Jump(const vuz::core::vector2df& target)
{
    const float g = 4.0f * static_cast<float>(WORM_G);
    const float h = JUMP_ABOVE_OFFSET;
    m_jumpTarget = target;
    // Update() measures the flight on this clock, so it has to start from 0 with the jump.
    m_nStateTime = 0;
    if (g <= 0.0f || h < 0.0f) {
        // No parabola fits: it stands on the target at once.
        m_fJumpTime = 0.0f;
        Land();
        return;
    }
    m_bJumping = true;
    float up = 0.0f;
    float down = 0.0f;
    // Y grows downwards, so a smaller target Y is higher and the rise is the longer part;
    // otherwise the fall is. With g 400 and h 50, a target 150 px higher takes sqrt(400 / 400) = 1
    // s up and sqrt(100 / 400) = 0.5 s down.
    if (target.Y < m_pos.Y) {
        up = std::sqrt(2.0f * (m_pos.Y - target.Y + h) / g);
        down = std::sqrt(2.0f * h / g);
    } else {
        up = std::sqrt(2.0f * h / g);
        down = std::sqrt(2.0f * (target.Y - m_pos.Y + h) / g);
    }
    m_fJumpTime = up + down;
    // Both ends at one height with no rise: no time to fly.
    if (m_fJumpTime <= 0.0f) {
        Land();
        return;
    }
    // The upward speed is what g uses up during the rise: 400 px/s in that example, for a peak 200
    // px up. Covering 300 px sideways in its 1.5 s takes 200 px/s.
    SetV((target.X - m_pos.X) / m_fJumpTime, -up * g);
    SetA(0.0f, g);
    SetAnimation(ANIM_JUMP, ONCE, true);
}

void CDvdTower::Land()
{
    // A frame need not end exactly on the landing time, so the place is set outright; otherwise
    // the stack would drift a little with each jump.
    SetPosition(m_jumpTarget.X, m_jumpTarget.Y, 0.0f);
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    m_bJumping = false;
    SetAnimation(ANIM_STAND, LOOP_FOREVER, true);
}

vuz::core::vector2df CDvdTower::GetTargetPos()
{
    // The manager lowers pieces from this point, so one caught in mid-air still ends in its proper
    // place.
    return m_bJumping ? m_jumpTarget : vuz::core::vector2df(m_pos.X, m_pos.Y);
}

void CDvdTower::ShootDisk(float x, float y)
{
    if (!m_pDisk)
        return;
    CAttachActor* disk = m_pDisk;
    // There is one disk per tower, so a shot while it still flies calls it back to (x, y).
    disk->Activate();
    disk->m_visible = true;
    disk->m_playing = true;
    disk->SetFace2(m_bFaceRight);
    disk->SetAnimation(ANIM_DISK_FLY, LOOP_FOREVER, true);
    // At 500 px/s with a fall of 300 px/s^2 it is 500 px away and 150 px lower after 1 s.
    disk->SetV(m_bFaceRight ? DISK_FLY_V_X : -DISK_FLY_V_X, 0.0f);
    disk->SetA(0.0f, static_cast<float>(DISK_G));
    disk->SetPosition(x, y, 0.0f);
    disk->ChangeState(CActorInitState::GetSingletonPtr());
    m_fShootTime = 0.0f;
    disk->m_autoAimMask = 0;
}

void CDvdTower::UpdateStateTime()
{
    m_nStateTime += static_cast<int>(FrameIntervalTime());
}

void CDvdTower::Update()
{
    if (!m_bActive)
        return;
    UpdateStateTime();
    CActor::Update();
    if (m_bJumping && static_cast<float>(m_nStateTime) >= m_fJumpTime * 1000.0f)
        Land();
    // Comes after the landing check, so a shot in the landing frame leaves from the final place.
    if (m_bShoot) {
        const vuz::core::rect<int> box = GetActorColBox();
        // The box is relative to the tower, so half the sum of its top and bottom is the offset of
        // its middle: -50 and 10 give -20.
        ShootDisk(m_pos.X, m_pos.Y + static_cast<float>(box.UpperLeftCorner.Y + box.LowerRightCorner.Y) * 0.5f);
        // The manager holds back the next tower's shot until this is cleared.
        m_bShoot = false;
    }
    UpdateDisk();
}

void CDvdTower::UpdateDisk()
{
    if (!m_pDisk || !m_pDisk->m_bActive)
        return;
    m_pDisk->Update();
    const float dx = m_pDisk->m_pos.X - m_pos.X;
    const float dy = m_pDisk->m_pos.Y - m_pos.Y;
    // The hit test runs first, so a disk passing its reach in this frame can still hit. Distances
    // are compared as squares, against 1440000.
    if (m_pDisk->TryToAttack(DISK_ATTACK_KIND) || dx * dx + dy * dy > DISK_REACH * DISK_REACH)
        PutDiskAway();
}

void CDvdTower::PutDiskAway()
{
    // The disk stays with the tower for the next shot; while inactive it is skipped by
    // UpdateDisk().
    m_pDisk->InActivate();
    m_pDisk->m_visible = false;
}
