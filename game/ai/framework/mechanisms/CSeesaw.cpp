/*
 * Supplies the measurements, contacts and physics of a seesaw whose motion is driven by a separate
 * state class. Activate fixes the kind from the level angle, and CreatePhysics builds the plank
 * and the needle on one body. CheckCollision notes who has landed and ClearCollideState drops
 * those notes again, while IsActorUpon and IsActorLeave judge by boxes alone. SendMsgToWoffel
 * works out the angle and place first and then sends the message, because the companion reads them
 * from the sender.
 */
#include "ai/framework/mechanisms/CSeesaw.h"

#include "ai/framework/CActorState.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/mechanisms/CSeesawStateInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "core/quaternion.h"
#include "core/vuzMath.h"

#include <algorithm>
#include <cmath>

float SEESAW_PRESS_ANGLE = -5.0f;
float SEESAW_PRESS_ACTUAL_ANGLE = -3.0f;
float SEESAW_SWAY_SPEED_ANGLE = 360.0f;
float SEESAW_SWAY_FLITTER_ANGLE = 5.0f;
float SEESAW_PHYSICS_RECTIFICATION = 50.0f;

namespace {

const float DEG_TO_RAD = 0.01745329238474369f;
const float WOFFEL_NORMAL_OFFSET = 90.0f;

// The plank's top lies this far below the frame box's top, and its foot is
// narrower by as much on each side, px.
const int PLANK_INSET = 10;
// The needle reaches this far above the box's top and ends this far above
// its bottom, px.
const int NEEDLE_RISE = 120;
const int NEEDLE_END = 20;
// A rider's box is looked at this far lower when deciding whether it
// stands on the plate, px.
const int UPON_DROP = 20;

// The two press angles are not among the values read, so the scripts do not change them here.
void ReadSeesawTuning()
{
    SEESAW_SWAY_SPEED_ANGLE = getConfigValue<float>("SEESAW_SWAY_SPEED_ANGLE", "seesaw_params");
    SEESAW_SWAY_FLITTER_ANGLE = getConfigValue<float>("SEESAW_SWAY_FLITTER_ANGLE", "seesaw_params");
    SEESAW_PHYSICS_RECTIFICATION = getConfigValue<float>("SEESAW_PHYSICS_RECTIFICATION", "seesaw_params");
}

// Sensor shapes report contacts but push nothing apart, so holding a rider up is left to the code
// that handles those contacts. Group 0 leaves filtering to the category and mask bits, and the
// full mask accepts every category. The vertex count matches the four corners SetQuad fills in.
b2PolygonDef PlankShapeDef(std::uint16_t category)
{
    b2PolygonDef def;
    def.friction = 0.2f;
    def.restitution = 0.0f;
    def.density = 1.0f;
    def.isSensor = true;
    def.filter.categoryBits = category;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    def.vertexCount = 4;
    return def;
}

// The corners run counter-clockwise by their coordinates, though clockwise on a screen where y
// grows downward; Box2D requires this order. The inset must stay below half the width, or the
// bottom corners meet or cross.
void SetQuad(b2PolygonDef& def, float left, float top, float right, float bottom, float inset)
{
    def.vertices[0].Set(left, top);
    def.vertices[1].Set(right, top);
    def.vertices[2].Set(right - inset, bottom);
    def.vertices[3].Set(left + inset, bottom);
}

int CentreX(const vuz::core::rect<int>& box)
{
    return box.getCenter().X;
}

int CentreY(const vuz::core::rect<int>& box)
{
    return box.getCenter().Y;
}

} // namespace

CSeesaw::CSeesaw()
    : m_needleProperties(), m_mailbox(nullptr), m_startX(0.0f), m_startY(0.0f), m_seesawAngle(0.0f),
      m_woffelAngle(0.0f), m_woffelPos(0.0f), m_companion(nullptr), m_needleShape(nullptr), m_curAngle(0.0f),
      m_length(0.0f), m_bHeroOn(false), m_bCompanionOn(false), m_heroContact(), m_companionContact(),
      m_swayPhase(SWAY_REST_POSITIVE), m_swaySpeed(0.0f), m_bFlitter(true), m_bPressDone(false), m_onPlate(),
      m_bPressPlate(false)
{
    m_type = TQ_MESSAGE_TAG_SEESAW;
    m_classId = 84;
    Init();
}

CSeesaw::~CSeesaw()
{
    CSeesaw::Release();
}

CSeesaw* CSeesaw::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSeesaw>(machine, TQ_MESSAGE_TAG_SEESAW, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CSeesaw::Init()
{
    m_visible = true;
    m_autoAimMask = 0;
    // The delete comes first so that a repeated Init leaks nothing; it relies on the constructor
    // having set the pointer to null before the first call.
    SAFE_DELETE(m_mailbox);
    m_mailbox = new CMessagePool();
    RefreshLua();
    return true;
}

bool CSeesaw::Release()
{
    SAFE_DELETE(m_mailbox);
    return true;
}

void CSeesaw::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    // One flag serves all seesaws, as the tuning values are shared by them too.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadSeesawTuning);
}

void CSeesaw::Activate()
{
    CActor::Activate();
    m_startX = m_pos.X;
    m_startY = m_pos.Y;
    m_seesawAngle = static_cast<float>(m_params[RECORD_SEESAW_ANGLE]);
    // The exact float comparison works because the record's angle is a whole number and -5 has an
    // exact float form.
    m_bPressPlate = m_seesawAngle == SEESAW_PRESS_ANGLE;
    // Only a sway plank is given a length; a press plate leaves m_length at the constructor's 0.
    if (m_bPressPlate)
        CalcAndSetPress(SEESAW_PRESS_ACTUAL_ANGLE);
    else
        m_length = static_cast<float>(GetFrameWidth(0));
    // Forgotten here, so the companion has to touch the plank again after each activation.
    m_companion = nullptr;
    ChangeState(CSeesawStateInit::GetSingletonPtr());
}

void CSeesaw::Update()
{
    CActor::Update();
    if (m_mailbox)
        m_mailbox->CleanMsgPool();
}

void CSeesaw::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_mailbox)
        m_mailbox->ReceiveMsg(pack);
}

vuz::core::vector2df CSeesaw::GetPhysicsPos()
{
    // CreatePhysics lays its shapes out evenly about the origin, so the matching world point is
    // the box's centre and not m_pos. CalcAndSetSway turns the sprite about the same point.
    const vuz::core::rect<int> box = GetActorColBoxInWorld();
    return vuz::core::vector2df(static_cast<float>(CentreX(box)), static_cast<float>(CentreY(box)));
}

void CSeesaw::CreatePhysics(b2World* world)
{
    if (!world)
        return;
    const vuz::core::rect<int> box = GetActorColBox();
    const int hw = box.getWidth() / 2;
    const int hh = box.getHeight() / 2;
    const float left = static_cast<float>(-hw);
    const float right = static_cast<float>(hw);

    // The plank becomes the actor's own shape, with its shape properties.
    b2PolygonDef* plank = new b2PolygonDef(PlankShapeDef(PHY_BOX_TYPE_GROUND));
    // For a box of 200 by 40 and a rectification of 50, the top lies at -10 and runs from -100 to
    // 100, and the foot lies at 80 and runs from -90 to 90.
    SetQuad(*plank, left, static_cast<float>(-hh + PLANK_INSET), right,
            static_cast<float>(hh + PLANK_INSET) + SEESAW_PHYSICS_RECTIFICATION, static_cast<float>(PLANK_INSET));
    // The actor's definition has to be replaced before CActor::CreatePhysics runs, or the plank
    // would not be the shape it builds.
    delete m_shapeDef;
    m_shapeDef = plank;
    CActor::CreatePhysics(world);
    if (!m_body)
        return;

    // Category 1: no ground type, so the hero's ground rules pass it by.
    b2PolygonDef needle = PlankShapeDef(1);
    // With the same 200 by 40 box the needle is a plain rectangle from -140 down to 0, as wide as
    // the plank's top.
    SetQuad(needle, left, static_cast<float>(-hh - NEEDLE_RISE), right, static_cast<float>(hh - NEEDLE_END), 0.0f);
    m_needleProperties.m_owner = this;
    m_needleProperties.m_direction = 0;
    m_needleProperties.m_damage = 0;
    // The shape points into this object, so the seesaw must outlive the needle.
    needle.userData = &m_needleProperties;
    m_needleShape = m_body->CreateShape(&needle);
    // The mass is worked out again now that the body carries a second shape.
    m_body->SetMassFromShapes();
}

void CSeesaw::DestroyPhysics(b2World* world)
{
    CActor::DestroyPhysics(world);
    // The needle goes with its body, so the pointer is cleared to keep later comparisons from
    // matching a dead shape's address.
    m_needleShape = nullptr;
}

void CSeesaw::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    // Touching the needle is not a landing, so these contacts are dropped before the state or the
    // rider notes see them.
    if (m_needleShape && (point->shape1 == m_needleShape || point->shape2 == m_needleShape))
        return;
    // The state has first say: when it returns true the contact is used up and no landing is
    // noted.
    CActorState* state = dynamic_cast<CActorState*>(m_currentState);
    if (state && state->CheckCollision(this, other, point))
        return;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    CActor* owner = properties ? properties->m_owner : nullptr;
    if (!owner)
        return;
    // Y grows downward, so a positive speed means falling; a rider that is rising or has no
    // vertical speed does not land.
    const bool landing = point->normal.y < 0.0f && owner->m_v.Y > 0.0f;
    if (owner->GetType() == TQ_MESSAGE_TAG_WORM) {
        // The hero's foot probe is its shape beside the body's own.
        if (other != owner->m_shape || !landing)
            return;
        // The first hero to land keeps the plank until it is off again.
        if (m_bHeroOn && m_boundActor && m_boundActor != owner)
            return;
        m_bHeroOn = true;
        m_heroContact[0] = point->position.x;
        m_heroContact[1] = point->position.y;
        m_boundActor = owner;
    } else if (owner->GetType() == TQ_MESSAGE_TAG_WOFFEL) {
        // Any touch of the plank is enough to remember the companion, but the flag and the contact
        // point below need a landing.
        if (!m_companion)
            m_companion = owner;
        if (!landing)
            return;
        m_bCompanionOn = true;
        m_companionContact[0] = point->position.x;
        m_companionContact[1] = point->position.y;
    }
}

bool CSeesaw::IsNeedleShape(b2Shape* shape, int index) const
{
    if (!m_bPressPlate || index < 0 || index >= MAX_PLAYERS || !m_onPlate[index])
        return false;
    // A null shape is refused first, since it would otherwise equal the needle pointer while no
    // body exists.
    return shape && shape == m_needleShape;
}

void CSeesaw::CalcAndSetPress(float deg)
{
    // Stored in radians, so -3 degrees becomes about -0.052; unlike CalcAndSetSway, this leaves
    // the sprite unturned.
    m_angle = deg * DEG_TO_RAD;
}

void CSeesaw::CalcAndSetSway(float deg)
{
    const float a = deg * DEG_TO_RAD;
    RenderFX* fx = GetRenderFX();
    // A quaternion about the z axis takes half the angle: for 90 degrees both parts are about
    // 0.707, while m_angle keeps the full angle.
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, std::sin(a / 2.0f), std::cos(a / 2.0f)));
    const vuz::core::vector2df pivot = GetPhysicsPos();
    fx->m_pivotX = pivot.X;
    fx->m_pivotY = pivot.Y;
    m_angle = a;
}

bool CSeesaw::IsActorUpon(CActor* actor)
{
    if (!actor || !actor->m_playing)
        return false;
    const vuz::core::rect<int> s = GetActorColBoxInWorld();
    const vuz::core::rect<int> a = actor->GetActorColBoxInWorld();
    const vuz::core::rect<int> lowered = a + vuz::core::position2d<int>(0, UPON_DROP);
    // Lowering the box lets a rider just above the plank count. The drop is taken off again in the
    // height test, which asks that the real feet be above the plank's centre line. For a plank
    // from y 300 to 340 and a rider 60 px tall with feet at 290, the lowered feet at 310 overlap
    // and 260 - 320 = -60 is below -30, so it stands; with feet at 280 the lowered box only
    // touches the top, and it does not.
    return lowered.UpperLeftCorner.Y < s.LowerRightCorner.Y && lowered.LowerRightCorner.Y > s.UpperLeftCorner.Y &&
           a.UpperLeftCorner.X < s.LowerRightCorner.X && a.LowerRightCorner.X > s.UpperLeftCorner.X &&
           std::abs(CentreX(a) - CentreX(s)) < s.getWidth() / 2 &&
           CentreY(lowered) - CentreY(s) - UPON_DROP < -(a.getHeight() / 2) && actor->m_v.Y >= 0.0f;
}

bool CSeesaw::IsActorLeave(CActor* actor)
{
    if (!actor || !actor->m_playing)
        return true;
    const vuz::core::rect<int> s = GetActorColBoxInWorld();
    const vuz::core::rect<int> a = actor->GetActorColBoxInWorld();
    // This is not the exact opposite of IsActorUpon: height is not tested, and a rider exactly
    // half a width from the centre is neither upon the plank nor gone.
    return std::abs(CentreX(a) - CentreX(s)) > s.getWidth() / 2 || actor->m_v.Y < 0.0f;
}

float CSeesaw::DisBetweenActorAndCenter(int rider)
{
    CActor* actor = rider == RIDER_HERO ? m_boundActor : m_companion;
    if (!actor)
        return 0.0f;
    const int dx = CentreX(actor->GetActorColBoxInWorld()) - CentreX(GetActorColBoxInWorld());
    const int tilt = std::abs(vuz::core::truncateSaturated<int>(m_curAngle) % 360);
    // Dividing by the cosine turns the horizontal distance into one along the plank: 50 px across
    // at a tilt of 60 degrees is 100 px along it. The tilt is cut to whole degrees, and its sign
    // can go because the cosine ignores it.
    return static_cast<float>(static_cast<double>(dx) / std::cos(tilt * static_cast<double>(DEG_TO_RAD)));
}

void CSeesaw::ClearCollideState()
{
    const float halfLength = m_length / 2.0f;
    // Off the plank: beyond half its length from the centre, in whole pixels.
    auto off = [halfLength](float d) {
        // With a length of 201 the limit is 100.5, so a distance of 100.9 is cut to 100 and stays
        // on, while 101 is off. Widening to 64 bits comes before the absolute value, as the lowest
        // int has no positive int counterpart.
        return static_cast<float>(std::llabs(static_cast<long long>(vuz::core::truncateSaturated<int>(d)))) >
               halfLength;
    };
    // The null test must come first, because the distance of a missing hero is 0 and would pass
    // for the plank's centre. Only the flag is cleared; m_boundActor stays, and the next hero to
    // land may replace it.
    if (m_bHeroOn && (!m_boundActor || off(DisBetweenActorAndCenter(RIDER_HERO)) || m_boundActor->m_v.Y < 0.0f))
        m_bHeroOn = false;
    if (m_bCompanionOn &&
        (!m_companion || off(DisBetweenActorAndCenter(RIDER_COMPANION)) || m_companion->m_v.Y < 0.0f))
        m_bCompanionOn = false;
}

void CSeesaw::ResetSwayState()
{
    m_swaySpeed = 0.0f;
    m_bFlitter = true;
}

void CSeesaw::CalcAndSetWoffel()
{
    if (m_bPressPlate) {
        // A press plate hands over an angle of 0 and leaves m_woffelPos as it was.
        m_woffelAngle = 0.0f;
        return;
    }
    // A level plank gives a normal of 90 degrees, one at -30 gives 60.
    m_woffelAngle = m_curAngle + WOFFEL_NORMAL_OFFSET;
    // A plank without width (a broken frame) has no places along it.
    const float pos = m_length > 0.0f ? 2.0f * DisBetweenActorAndCenter(RIDER_COMPANION) / m_length : 0.0f;
    // A companion 50 px left of the centre of a 200 px plank gives -0.5; a result that is not
    // finite counts as the centre.
    m_woffelPos = std::isfinite(pos) ? pos : 0.0f;
}

void CSeesaw::SendMsgToWoffel()
{
    CalcAndSetWoffel();
    const IActorLevel* level = IActorLevel::Current();
    CActor* companion = level ? level->GetCompanion() : nullptr;
    // The press plate checks that the level's companion is upon it at this moment. The sway branch
    // checks no position, so whoever calls this decides whether the throw is due; m_companion
    // serves only when the level names no companion.
    if (m_bPressPlate) {
        // A press plate in a level without a companion has no one to tell.
        if (!companion || !IsActorUpon(companion))
            return;
    } else if (!companion) {
        // A sway plank tells the companion that landed on it.
        companion = m_companion;
    }
    if (!companion)
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_SEESAW;
    pack.sub = JUMP_SUB;
    pack.param1 = 0;
    pack.param2 = 0;
    pack.sender = this;
    companion->ReceiveMsg(pack);
}

float CSeesaw::GetElapsedAnimTime() const
{
    const float total = GetCurrentAnimationTotalTime();
    // An ended animation keeps only its last pass's leftover as its time.
    if (HasEnded())
        return total;
    // A running time beyond the total is capped, so the result never exceeds the animation's
    // length.
    return std::min(m_animTime, total);
}

CActor* CSeesaw::GetPlatePlayer(int index)
{
    const IActorLevel* level = IActorLevel::Current();
    // The index must fit both the plate's fixed slots and the level's current player count; even
    // then the level's answer may be null, so the caller has to check it.
    if (!level || index < 0 || index >= MAX_PLAYERS || index >= level->GetMainPlayerCount())
        return nullptr;
    return level->GetMainPlayer(index);
}
