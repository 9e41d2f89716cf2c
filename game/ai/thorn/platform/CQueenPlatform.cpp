/*
 * Moves a platform round the circle given by its record, setting velocity and acceleration afresh
 * from its position before each framework update. The centre must be read before the radius can be
 * measured from the spawn point. Two flags set by the activation checks link the camera to the
 * motion: one keeps the platform asking to be activated after its first entry, the other makes
 * Activate() resume where it stopped.
 */
#include "ai/thorn/platform/CQueenPlatform.h"

#include "ai/framework/ActorReset.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "ai/thorn/platform/CQueenPlatformStateInit.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

const int PLATFORM_MAX_HP = 1;

} // namespace

CQueenPlatform::CQueenPlatform()
    : m_pTimer(nullptr), m_bActivatedOnce(false), m_bInactivatedOnce(false), m_bClockwise(false),
      m_center(0.0f, 0.0f), m_radius(0.0f), m_velocity(0.0f), m_acceleration(0.0f)
{
    m_type = TQ_MESSAGE_TAG_QUEEN_PLATFORM;
}

CQueenPlatform::~CQueenPlatform()
{
    CQueenPlatform::Release();
}

CQueenPlatform* CQueenPlatform::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CQueenPlatform>(machine, TQ_MESSAGE_TAG_QUEEN_PLATFORM, __FILE__, __LINE__,
                                               __PRETTY_FUNCTION__);
}

bool CQueenPlatform::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    m_center = vuz::core::vector2df(static_cast<float>(m_params[RECORD_CENTER_X]),
                                    static_cast<float>(m_params[RECORD_CENTER_Y]));
    m_velocity = static_cast<float>(m_params[RECORD_VELOCITY]);
    m_acceleration = static_cast<float>(m_params[RECORD_ACCELERATION]);
    m_bClockwise = m_params[RECORD_CLOCKWISE] != 0;
    Init();
    // The parameterless Init() marks the platform as removed, so the disk's entry into play has to
    // come after it.
    if (m_classId == CLASS_ID_DISK)
        m_bRemoved = false;
    // The spawn point fixes the radius: 30 right of the centre and 40 below it gives 50.
    const float dx = m_spawnPos.X - m_center.X;
    const float dy = m_spawnPos.Y - m_center.Y;
    m_radius = std::sqrt(dx * dx + dy * dy);
    return loaded;
}

bool CQueenPlatform::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    m_pTimer = Root::GetSingleton()->m_timer;
    m_autoAimMask = 0;
    m_bRemoved = true;
    m_playing = true;
    return true;
}

void CQueenPlatform::RefreshLua()
{
    m_maxHP = PLATFORM_MAX_HP;
    m_hp = PLATFORM_MAX_HP;
}

void CQueenPlatform::Reset()
{
    ResetKeepingHPFlagsAndPlay(*this);
}

void CQueenPlatform::Update()
{
    ComputeTrack();
    CActor::Update();
}

void CQueenPlatform::Activate()
{
    // Taken before the framework's activation, so that a platform deactivated earlier can be put
    // back there and keep its phase.
    const vuz::core::vector3df where = m_pos;
    CActor::Activate();
    ChangeState(CQueenPlatformStateInit::GetSingletonPtr());
    if (m_bInactivatedOnce)
        SetPosition(where.X, where.Y, where.Z);
    else
        ComputeTrack();
    m_drawFlags = m_bFaceRight ? 1 : 0;
}

void CQueenPlatform::InActivate()
{
    m_bActive = false;
    m_bActivateArmed = false;
    m_visible = true;
    m_playing = true;
}

bool CQueenPlatform::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    if (CActor::CheckActivate(cx, cy))
        m_bActivatedOnce = true;
    return m_bActivatedOnce;
}

bool CQueenPlatform::CheckInActivate(float cx, float cy)
{
    const bool out = CActor::CheckInActivate(cx, cy);
    // Being out of range before the first entry does not count; the first Activate() must still
    // start the track from the spawn point.
    if (out && m_bActivatedOnce)
        m_bInactivatedOnce = true;
    return out;
}

void CQueenPlatform::ComputeTrack()
{
    float dx = m_pos.X - m_center.X;
    float dy = m_pos.Y - m_center.Y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float r = m_radius;
    // Moving along the tangent leads off the circle, so an outside position is scaled back: with
    // radius 50, an offset of (36, 48) is 60 long and becomes (30, 40). A position inside is left
    // alone.
    if (d > r) {
        dx = dx * r / d;
        dy = dy * r / d;
        SetPosition(m_center.X + dx, m_center.Y + dy, m_pos.Z);
    }
    // A platform spawned on its centre has no circle to follow: it stays.
    if (r <= 0.0f) {
        SetV(0.0f, 0.0f);
        SetA(0.0f, 0.0f);
        return;
    }
    // The velocity is the offset turned by a right angle: at (30, 40) with radius 50 and speed
    // 100, clockwise gives (-80, 60) and the other way (80, -60).
    if (m_bClockwise)
        SetV(-dy * m_velocity / r, dx * m_velocity / r);
    else
        SetV(dy * m_velocity / r, -dx * m_velocity / r);
    // The pull points back at the centre: an acceleration of 10 at (30, 40) gives (-6, -8).
    SetA(-m_acceleration * dx / r, -m_acceleration * dy / r);
}

// The disk: a trapezoid from the box's middle down, its foot a third in from
// each side. The queen's platforms: a flat box a tenth wider on each side,
// cut from the box moved down an eighth of its height. Every division
// truncates towards zero.
void CQueenPlatform::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int left = box.UpperLeftCorner.X, top = box.UpperLeftCorner.Y;
    const int right = box.LowerRightCorner.X, bottom = box.LowerRightCorner.Y;
    if (m_classId == CLASS_ID_DISK) {
        // A box from (0, 0) to (90, 60) gives the corners (0, 30), (90, 30), (60, 60) and (30,
        // 60).
        const int m = top + (bottom - top) / 2;
        const int t = (right - left) / 3;
        const b2Vec2 vertices[] = {Corner(left, m), Corner(right, m), Corner(right - t, bottom),
                                   Corner(left + t, bottom)};
        MechanismBody::Create(*this, world, vertices, 4, PHY_BOX_TYPE_MOVING, 0);
        return;
    }
    // This is negative, so subtracting it moves the box down. A box from (0, 0) to (100, 80) gives
    // -10, then edges at 10 and 90, cut to 14 and 71, with sides at -10 and 110.
    const int e = (top - bottom) / 8;
    const int top1 = top - e;
    const int bottom1 = bottom - e;
    const int top2 = top1 + (bottom1 - top1) / 20;
    const int bottom2 = bottom1 - (bottom1 - top2) / 4;
    const int w = (right - left) / 10;
    const b2Vec2 vertices[] = {Corner(left - w, top2), Corner(right + w, top2), Corner(right + w, bottom2),
                               Corner(left - w, bottom2)};
    MechanismBody::Create(*this, world, vertices, 4, PHY_BOX_TYPE_MOVING, 0);
}

void CQueenPlatform::ResetActorState()
{
    ChangeState(CQueenPlatformStateInit::GetSingletonPtr());
}
