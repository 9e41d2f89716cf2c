/*
 * Moves a disk along a line of the line physics and starts, turns or stops it by mode. Update()
 * counts standing time while the disk rests, then Ride() asks GetNextPosition() for the frame's
 * point and deals with the line's end. The sign of m_fSpeed is the direction of travel, and m_step
 * holds the frame's movement for GetFrameMovement(). Activate() puts the disk on the lines and
 * InActivate() takes it off them.
 */
#include "ai/elect/diskplatform/CSoftwareDiskPlatform.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "common/runtime/Root.h"

#include <cmath>

CSoftwareDiskPlatform::CSoftwareDiskPlatform()
    : m_nStandTime(0), m_fSpeed(0.0f), m_fStartSpeed(0.0f), m_step(0.0f, 0.0f), m_nMode(MODE_SHUTTLE),
      m_bMoving(false)
{
    m_classId = CLASS_ID;
    CSoftwareDiskPlatform::Init();
}

bool CSoftwareDiskPlatform::Init()
{
    m_type = TQ_MESSAGE_TAG_SOFTWARE_DISK_PLATFORM;
    m_autoAimMask = 0;
    return true;
}

bool CSoftwareDiskPlatform::Init(const short*)
{
    return false;
}

void CSoftwareDiskPlatform::CreatePhysics(b2World* world)
{
    if (!world || m_body)
        return;
    const vuz::core::rect<int> box = GetActorColBox();
    const int L = box.UpperLeftCorner.X, T = box.UpperLeftCorner.Y;
    const int R = box.LowerRightCorner.X, B = box.LowerRightCorner.Y;
    const int M = T + (B - T) / 2;
    const int w3 = (R - L) / 3;
    // A box from (-60, -20) to (60, 20) has its middle at 0 and a third of 40, so this trapezoid
    // narrows from (-60, 0) and (60, 0) to (20, 20) and (-20, 20). The strip made further down
    // covers y -20 to -1.
    const b2Vec2 lower[] = {Corner(L, M), Corner(R, M), Corner(R - w3, B), Corner(L + w3, B)};
    MechanismBody::Create(*this, world, lower, 4, PHY_BOX_TYPE_GROUND, 0);
    if (!m_body)
        return;
    m_shapeProperties.m_direction = 0;
    m_topShapeProperties.m_owner = this;
    m_topShapeProperties.m_direction = 0;
    m_topShapeProperties.m_damage = 0;
    const b2Vec2 top[] = {Corner(L, M - TOP_STRIP), Corner(R, M - TOP_STRIP), Corner(R, M - 1), Corner(L, M - 1)};
    b2PolygonDef strip = MechanismBody::SensorPolygon(top, 4, 1);
    if (b2Shape* shape = m_body->CreateShape(&strip))
        shape->SetUserData(&m_topShapeProperties);
    // The mass is worked out from the shapes present, so this comes after both are made.
    m_body->SetMassFromShapes();
}

void CSoftwareDiskPlatform::Activate()
{
    CActor::Activate();
    SetA(0.0f, 0.0f);
    SetV(0.0f, 0.0f);
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics())
        lines->RideLines(this);
    m_bMoving = false;
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CSoftwareDiskPlatform::InActivate()
{
    CActor::InActivate();
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics())
        lines->LeaveLines(this);
}

void CSoftwareDiskPlatform::ActivateByTrigger()
{
    if (m_nMode == MODE_SHUTTLE)
        m_bMoving = true;
}

bool CSoftwareDiskPlatform::CheckInActivate(float cx, float cy)
{
    if (m_nMode == MODE_SHUTTLE)
        return false;
    // At the far end a mode 1 disk has a step of 0 too, but its speed is then the negative of its
    // start speed, which keeps it active until it is home.
    if (std::fabs(m_fSpeed - m_fStartSpeed) >= 0.001f || m_step.getLengthSQ() >= 0.01f)
        return false;
    return CActor::CheckInActivate(cx, cy);
}

bool CSoftwareDiskPlatform::IsCollisionWithWorm(CActor* hero)
{
    if (!hero)
        return false;
    vuz::core::rect<int> feet = hero->GetActorColBoxInWorld();
    feet += vuz::core::position2d<int>(0, STAND_REACH);
    const vuz::core::rect<int> box = GetActorColBoxInWorld();
    if (!feet.isRectCollided(box))
        return false;
    const int heroCentre = (feet.UpperLeftCorner.X + feet.LowerRightCorner.X) / 2;
    const int centre = (box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2;
    const int halfWidth = (box.LowerRightCorner.X - box.UpperLeftCorner.X) / 2;
    // Y grows downwards, so a negative speed is a rise, and a hero jumping up through the disk
    // does not count. On a disk 120 px wide his centre may be 59 px off, not 60.
    return std::abs(heroCentre - centre) < halfWidth && hero->m_v.Y >= 0.0f;
}

void CSoftwareDiskPlatform::UpdateStateTime()
{
    m_nStandTime += static_cast<int>(FrameIntervalTime());
}

bool CSoftwareDiskPlatform::GetNextPosition(vuz::core::position2df& pos)
{
    CLinePhysics* lines = IActorLevel::CurrentLinePhysics();
    const vuz::core::vector2df d = lines ? lines->GetCurLineDirection(this) : vuz::core::vector2df(0.0f, 0.0f);
    // Speed is per second and the frame in ms: 100 px/s over 40 ms gives 4 px.
    const float s = m_fSpeed * static_cast<float>(FrameIntervalTime()) / 1000.0f;
    vuz::core::vector2df dir;
    if (lines && lines->GetPosition(pos, dir, this, s, true, nullptr)) {
        m_step = d * s;
        return true;
    }
    // At the line's end, or without line physics, nothing moves this frame, so the last step must
    // not linger in GetFrameMovement().
    m_step = vuz::core::vector2df(0.0f, 0.0f);
    if (m_nMode == MODE_SHUTTLE)
        m_fSpeed = -m_fSpeed;
    return false;
}

void CSoftwareDiskPlatform::CountStanding()
{
    IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (!IsCollisionWithWorm(level->GetMainPlayer(i)))
            continue;
        UpdateStateTime();
        const int needed = m_nMode == MODE_JUMP_BACK ? JUMP_BACK_STAND_TIME : RETURN_STAND_TIME;
        if (m_nStandTime >= needed)
            m_bMoving = true;
        // One hero is enough; a second one on the disk does not make the time run twice as fast.
        return;
    }
    m_nStandTime = 0;
}

void CSoftwareDiskPlatform::Ride()
{
    vuz::core::position2df next(m_pos.X, m_pos.Y);
    if (GetNextPosition(next)) {
        SetPosition(next.X, next.Y, 0.0f);
        return;
    }
    if (m_nMode == MODE_RETURN) {
        // From a start speed of 100 the far end gives -100 and it rides on; the home end gives 100
        // again, which matches and stops it. Mode 0 needs no branch here, as GetNextPosition() has
        // already turned it.
        m_fSpeed = -m_fSpeed;
        if (std::fabs(m_fSpeed - m_fStartSpeed) < 0.001f)
            m_bMoving = false;
    } else if (m_nMode == MODE_JUMP_BACK) {
        SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
        m_bMoving = false;
    }
}

void CSoftwareDiskPlatform::Update()
{
    // Counting comes first, so the frame that fills the standing time also makes the first move.
    if (!m_bMoving && (m_nMode == MODE_RETURN || m_nMode == MODE_JUMP_BACK))
        CountStanding();
    if (m_bMoving)
        Ride();
    CActor::Update();
}
