/*
 * Moves a thrown pickup as an actor and mirrors it into a record that the level's dynamic pickups
 * hold. Init creates the record hidden, LoadRes measures the frame that SetPosition needs to
 * anchor it, Activate shows it, and Update hides it when its time is over. The record is reached
 * by m_bonusHandle, and each step that touches it first checks that the level has pickups.
 */
#include "ai/framework/CBonusActor.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/Physics.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "io/IFileSystem.h"

#include <limits>

namespace {

// Every solid box but the conveyor, which carries instead of pushing.
const int SOLID_BOX_TYPES = 0x1F7E;

} // namespace

CBonusActor::CBonusActor(EBONUS_TYPE kind)
    : m_kind(kind), m_bonusHandle(NO_RECORD), m_age(0), m_frameBox(0, 0, 0, 0)
{
    // Init passes m_bonusHandle to the pickups before it makes a record, so the handle has to hold
    // NO_RECORD by now.
    Init();
}

CBonusActor::~CBonusActor()
{
    CBonusActor::Release();
}

IDynamicPickups* CBonusActor::Pickups()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetDynamicPickups() : nullptr;
}

int CBonusActor::AnchorX(float x) const
{
    // If the frame's right edge lies 16 right of the anchor, an actor at x = 100 gets its anchor
    // at 84. Until LoadRes has filled m_frameBox the offset is 0.
    return vuz::core::truncateSaturated<int>(static_cast<double>(x) - m_frameBox.LowerRightCorner.X);
}

int CBonusActor::AnchorY(float y) const
{
    return vuz::core::truncateSaturated<int>(static_cast<double>(y) - m_frameBox.LowerRightCorner.Y);
}

bool CBonusActor::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    IDynamicPickups* pickups = Pickups();
    if (!pickups)
        return true;
    // A second Init does not leave its first record behind.
    pickups->DeleteDynamicPickup(m_bonusHandle);
    m_bonusHandle = pickups->AddDynamicPickup(m_kind, vuz::core::truncateSaturated<int>(m_pos.X),
                                              vuz::core::truncateSaturated<int>(m_pos.Y), false);
    return true;
}

bool CBonusActor::Release()
{
    if (IDynamicPickups* pickups = Pickups())
        pickups->DeleteDynamicPickup(m_bonusHandle);
    // Forgets the handle, so that a second Release, such as the destructor's, does not name the
    // deleted record again.
    m_bonusHandle = NO_RECORD;
    return true;
}

// A pickup whose sprite cannot be had only fails to appear.
bool CBonusActor::LoadRes()
{
    const char* file = GetSpriteName(SPRITE_BONUS);
    if (!TryLoad(file, false))
        return false;
    IDynamicPickups* pickups = Pickups();
    // Without pickups the index is -1 and the load fails in the range test below, which also
    // guards the sprite's animation table.
    const int anim = pickups ? pickups->GetPickupAnimation(m_kind) : -1;
    if (anim < 0 || anim >= m_pSprite->GetNumberOfAnims())
        return false;
    m_spawnAnim = anim;
    SetAnimation(anim, 1, true);
    SetCurrentFrameID(0);
    m_frameBox = vuz::core::rect<int>(0, 0, 0, 0);
    m_pSprite->GetAnimFrameBoundingRect(m_frameBox, anim, 0, 0);
    return true;
}

void CBonusActor::Activate()
{
    CActor::Activate();
    if (IDynamicPickups* pickups = Pickups())
        pickups->SetDynamicPickupAvailable(m_bonusHandle, true);
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CBonusActor::SetPosition(float x, float y, float z)
{
    if (IDynamicPickups* pickups = Pickups())
        pickups->SetDynamicPickupPosition(m_bonusHandle, AnchorX(x), AnchorY(y));
    CActor::SetPosition(x, y, z);
}

void CBonusActor::Update()
{
    const unsigned ms = FrameIntervalTime();
    // The sum stops at the largest unsigned value; wrapping would make an old pickup young again.
    m_age = m_age > std::numeric_limits<unsigned>::max() - ms ? std::numeric_limits<unsigned>::max() : m_age + ms;
    // With 20 ms frames the 250th update reaches 5000 and hides the record. The actor is only
    // marked as removed here, and its base update still runs.
    if (m_age > LAST_SHOWN_MS) {
        if (IDynamicPickups* pickups = Pickups())
            pickups->SetDynamicPickupAvailable(m_bonusHandle, false);
        m_bRemoved = true;
    }
    CActor::Update();
}

void CBonusActor::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    // The current state sees the contact first and, by answering true, keeps the handling below
    // from running.
    if (CActorState* state = dynamic_cast<CActorState*>(m_currentState))
        if (state->CheckCollision(this, other, point))
            return;
    const int category = other->GetFilterData().categoryBits;
    if (category & PHY_BOX_TYPE_TRANSFER) {
        const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
        const float speed = properties ? static_cast<float>(properties->m_damage) : 0.0f;
        // On a conveyor m_damage holds the belt's speed in px per second: 60 over a 20 ms frame
        // moves the pickup 1.2 px. SetPosition takes the record along.
        SetPosition(m_pos.X + static_cast<float>(FrameIntervalTime()) * speed / 1000.0f, m_pos.Y, 0.0f);
        return;
    }
    const float s = point->separation;
    if (!(category & SOLID_BOX_TYPES) || s == 0.0f)
        return;
    // The listener's normal points from shape1 to shape2; here it points at the pickup.
    const float toPickup = point->shape1 == other ? 1.0f : -1.0f;
    const float nx = toPickup * point->normal.x;
    const float ny = toPickup * point->normal.y;
    float dx = 0.0f;
    // Separation is negative in an overlap, so subtracting the product pushes outwards: s = -3 on
    // a floor with ny = -1 gives dy = 3, and Y drops by 3, which is up.
    const float dy = s * ny;
    // A wall stops the pickup; on a floor it keeps its sideways speed.
    if (ny >= FLOOR_NORMAL_Y) {
        // Only here is the sideways push applied. On a sloping floor dx stays 0, so resting there
        // does not shift the pickup sideways.
        dx = s * nx;
        SetV(0.0f, 0.0f);
    } else {
        ResetVY();
    }
    SetPosition(m_pos.X - dx, m_pos.Y - dy, 0.0f);
}
