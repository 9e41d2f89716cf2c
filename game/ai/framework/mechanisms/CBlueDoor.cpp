/*
 * A solid door that blocks the way until a trigger opens it, then accelerates away from its
 * starting height and is removed. The trigger only sets a flag; the per-frame update does the
 * moving and the removal, and the activity checks read the same flag so that an opening door is
 * not put to sleep halfway. Activation has to come before the opening, because it records the
 * height from which the drop is measured.
 */
#include "ai/framework/mechanisms/CBlueDoor.h"

#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/CBlueDoorInit.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "core/os.h"

namespace {
const int DOOR_CLASS_ID = 67;
const int DOOR_MAX_HP = 1;
} // namespace

CBlueDoor::CBlueDoor() : m_startY(0.0f), m_bOpening(false), m_bDoorDirection(false)
{
    m_type = TQ_MESSAGE_TAG_NONE;
    m_classId = DOOR_CLASS_ID;
    // The qualified name picks this class's own version; a constructor would not reach a derived
    // override anyway.
    CBlueDoor::Init();
}

bool CBlueDoor::Init()
{
    CActor::Init();
    m_bOpening = false;
    m_startY = 0.0f;
    m_maxHP = DOOR_MAX_HP;
    m_hp = DOOR_MAX_HP;
    m_visible = true;
    return true;
}

bool CBlueDoor::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // Only the value 1 sets the flag, which CreatePhysics later turns into the box's direction
    // mask.
    m_bDoorDirection = m_params[RECORD_DOOR_DIRECTION] == 1;
    return true;
}

void CBlueDoor::Activate()
{
    CActor::Activate();
    // Zero stands for a height not yet recorded, so a later activation keeps the first one until
    // Init clears it.
    if (m_startY == 0.0f)
        m_startY = m_pos.Y;
    SetAnimation(0, -1, true);
    ChangeState(CBlueDoorInit::GetSingletonPtr());
}

void CBlueDoor::ActivateByTrigger()
{
    m_bOpening = true;
}

void CBlueDoor::Update()
{
    CActor::Update();
    if (!m_bOpening)
        return;
    // The distance is measured from the recorded height, not from the last frame, and must exceed
    // OPEN_DROP; exactly OPEN_DROP still accelerates.
    if (m_pos.Y - m_startY > OPEN_DROP) {
        m_bRemoved = true;
        SetHP(0);
        SetA(0.0f, 0.0f);
    } else {
        SetA(0.0f, OPEN_FALL_ACCELERATION);
    }
}

// A door that leaves the view while it falls would come back closed: it is
// gone instead.
void CBlueDoor::InActivate()
{
    if (m_bOpening)
        m_bRemoved = true;
    CActor::InActivate();
}

bool CBlueDoor::CheckInActivate(float cx, float cy)
{
    // This test must come before the next one: m_bOpening stays set after the drop, so in the
    // other order a removed door would never be let go.
    if (m_bRemoved)
        return true;
    if (m_bOpening)
        return false;
    return CActor::CheckInActivate(cx, cy);
}

void CBlueDoor::CreatePhysics(b2World* world)
{
    if (!world)
        return;
    const vuz::core::rect<int> box = GetActorColBox();
    const float left = static_cast<float>(box.UpperLeftCorner.X);
    const float top = static_cast<float>(box.UpperLeftCorner.Y);
    const float right = static_cast<float>(box.LowerRightCorner.X);
    const float bottom = static_cast<float>(box.LowerRightCorner.Y);
    const b2Vec2 corners[] = {b2Vec2(left, top), b2Vec2(right, top), b2Vec2(right, bottom), b2Vec2(left, bottom)};
    MechanismBody::Create(*this, world, corners, 4, PHY_BOX_TYPE_SOLID, 0);
    if (!m_shape)
        vuz::os::Printer::log("A door without a collision box in its frame does not block the way.",
                              vuz::ELL_WARNING);
    // Without an owner the box is ground to every other actor, and the door
    // itself hears of no contact.
    m_shapeProperties.m_owner = nullptr;
    m_shapeProperties.m_direction = static_cast<std::int16_t>(m_bDoorDirection ? DIRECTION_MASK_SET
                                                                                 : DIRECTION_MASK_CLEAR);
    m_shapeProperties.m_damage = 0;
}
