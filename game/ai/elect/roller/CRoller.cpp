/*
 * Sets up a motionless drum and the box a hero sinks through. The constructor sets the type and
 * reads the tuning, then Init with a record works out the fall speed and the box's place from it.
 * CreatePhysics and GetPhysicsPos give the body its shape and its centre, so the record must be
 * read before the body is made.
 */
#include "ai/elect/roller/CRoller.h"

#include "ai/elect/roller/CRollerInit.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "ai/framework/Physics.h"
#include "common/runtime/LuaScript.h"

float ROLLER_RADIO = 200.0f;
float ROLLER_SLICE_WIDTH = 800.0f;
float ROLLER_PHYSICS_HEIGHT = 200.0f;
float ROLLER_FALL_SPEED = 400.0f;
float ROLLER_PHYSICS_TOP = 34.0f;

namespace {

const char* const ROLLER_TUNING_TABLE = "roller_params";

void ReadRollerTuning()
{
    ROLLER_FALL_SPEED = getConfigValue<float>("ROLLER_FALL_SPEED", ROLLER_TUNING_TABLE);
    ROLLER_PHYSICS_TOP = getConfigValue<float>("ROLLER_PHYSICS_TOP", ROLLER_TUNING_TABLE);
    ROLLER_PHYSICS_HEIGHT = getConfigValue<float>("ROLLER_PHYSICS_HEIGHT", ROLLER_TUNING_TABLE);
}

} // namespace

CRoller::CRoller() : m_physicsCenter(0.0f, 0.0f), m_fFallSpeed(0.0f)
{
    m_classId = CLASS_ID;
    CRoller::Init();
}

bool CRoller::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    RefreshLua();
    m_type = TQ_MESSAGE_TAG_ROLLER;
    return true;
}

void CRoller::RefreshLua()
{
    // One flag for the whole class, so rollers share a single reading. Without a Lua state the
    // starting values above stand.
    static bool loaded = false;
    if (L)
        ReadClassTuning(loaded, ReadRollerTuning);
}

bool CRoller::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    const short speed = m_params[RECORD_TRANSFER_BELT_SPEED];
    // A speed of 0 is kept as 0; only negative values take the default.
    m_fFallSpeed = speed <= -1 ? ROLLER_FALL_SPEED : static_cast<float>(speed);
    const int left = m_params[RECORD_LEFT_END] > 0 ? m_params[RECORD_LEFT_END] : DEFAULT_LEFT;
    const int right = m_params[RECORD_RIGHT_END] > 0 ? m_params[RECORD_RIGHT_END] : DEFAULT_RIGHT;
    ROLLER_SLICE_WIDTH = static_cast<float>(right - left);
    ROLLER_RADIO = static_cast<float>(GetFrameHeight(0) / 2);
    // With the default ends, 170 and 720, the width is 550 and the centre lies 170 + 275 = 445
    // right of the spawn point. A top of 34 and a height of 200 put it 134 below.
    m_physicsCenter = vuz::core::vector2df(m_spawnPos.X + left + ROLLER_SLICE_WIDTH * 0.5f,
                                           m_spawnPos.Y + ROLLER_PHYSICS_TOP + ROLLER_PHYSICS_HEIGHT * 0.5f);
    return true;
}

bool CRoller::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() > ANIM_TURN;
}

void CRoller::Activate()
{
    CActor::Activate();
    SetAnimation(ANIM_TURN, -1, true);
    ChangeState(CRollerInit::GetSingletonPtr());
}

void CRoller::CreatePhysics(b2World* world)
{
    const float w = ROLLER_SLICE_WIDTH * 0.5f;
    const float h = ROLLER_PHYSICS_HEIGHT * 0.5f;
    // Corners are relative to the centre and run in order round the box, as Box2D expects of a
    // polygon: for 550 by 200 they lie at 275 and 100 either way.
    const b2Vec2 box[] = {b2Vec2(-w, -h), b2Vec2(w, -h), b2Vec2(w, h), b2Vec2(-w, h)};
    MechanismBody::Create(*this, world, box, 4, PHY_BOX_TYPE_ROLLER, 0);
}

vuz::core::vector2df CRoller::GetPhysicsPos()
{
    // The centre already includes the spawn point, so only the shift from it is added.
    return m_physicsCenter + (vuz::core::vector2df(m_pos.X, m_pos.Y) - m_spawnPos);
}

float CRoller::GetRadio() const
{
    return ROLLER_RADIO;
}
