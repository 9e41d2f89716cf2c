/*
 * Gives the refrigerator its body, HP and first state, and leaves what a contact means to the
 * state it is in. The body carries a main shape, set up as a circle in InitActorColBox, and a band
 * added in CreatePhysics. Both are sensors, so Box2D reports their contacts without pushing
 * anything apart, and a state that wants a bounce must set the velocity itself. The band is
 * recognised by the address of m_sensorProperties, which IsSensorContact compares.
 */
#include "ai/junkyard/fridge/CRefrigerator.h"

#include "ai/framework/CActorState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/junkyard/fridge/CRefrigeratorStateInit.h"

const int REFRIGERATOR_G = 2200;

namespace {

// The main circle: radius px, and how far above the box's bottom edge
// (measured from the box's top) its centre sits.
const float MAIN_RADIUS = 20.0f;
const int MAIN_RISE = 12;

// The first main player's box height; 0 in a level without one.
int HeroHeight()
{
    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr;
    if (!hero)
        return 0;
    const vuz::core::rect<int> box = hero->GetActorColBoxInWorld();
    return box.LowerRightCorner.Y - box.UpperLeftCorner.Y;
}

vuz::core::rect<int> CameraView()
{
    // Needs a current level, which IsSupercowOnScreen tests for first; the casts cut fractions
    // towards zero.
    const vuz::core::rectf r = IActorLevel::Current()->GetCameraRect();
    return vuz::core::rect<int>(static_cast<int>(r.UpperLeftCorner.X), static_cast<int>(r.UpperLeftCorner.Y),
                                static_cast<int>(r.LowerRightCorner.X), static_cast<int>(r.LowerRightCorner.Y));
}

} // namespace

CRefrigerator::CRefrigerator() : m_bLanded(false), m_pSupercow(nullptr)
{
    m_type = TQ_MESSAGE_TAG_REFRIGERATOR;
    m_classId = CLASS_ID;
    CRefrigerator::Init();
}

CRefrigerator::~CRefrigerator()
{
    CRefrigerator::Release();
}

CRefrigerator* CRefrigerator::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CRefrigerator>(machine, TQ_MESSAGE_TAG_REFRIGERATOR, __FILE__, __LINE__,
                                              __PRETTY_FUNCTION__);
}

bool CRefrigerator::Init()
{
    // Set before ChangeState, because the states reach this object through CastPointer, which
    // passes the same tag.
    m_type = TQ_MESSAGE_TAG_REFRIGERATOR;
    // The machine starts here: activation does not restart it.
    ChangeState(CRefrigeratorStateInit::GetSingletonPtr());
    m_maxHP = MAX_HP;
    SetHP(MAX_HP);
    m_bLanded = false;
    return true;
}

void CRefrigerator::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // States can then use both pointers without testing them, as CRefrigeratorStateFall does.
    if (!other || !point)
        return;
    if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
        state->CheckCollision(this, other, point);
}

bool CRefrigerator::IsSensorContact(b2Shape* other, const b2ContactPoint* point) const
{
    const b2Shape* own = point->shape1 == other ? point->shape2 : point->shape1;
    // Comparing addresses rather than contents keeps another refrigerator's band from matching.
    return own && own->GetUserData() == &m_sensorProperties;
}

bool CRefrigerator::IsSupercowOnScreen()
{
    // A level without a cow: the hits are lost as if it were out of view.
    if (!m_pSupercow || !IActorLevel::Current())
        return false;
    const vuz::core::rect<int> view = CameraView();
    return m_pSupercow->GetActorColBoxInWorld().isRectCollided(view) ||
           m_pSupercow->GetAttackBoxInWorld().isRectCollided(view);
}

void CRefrigerator::InitActorColBox()
{
    CActor::InitActorColBox();
    // The type test is what makes the cast to b2CircleDef below valid; a shape of another type
    // keeps its own settings.
    if (!m_shapeDef || m_shapeDef->type != b2compat::e_circleShape)
        return;
    const vuz::core::rect<int> box = GetActorColBox();
    b2CircleDef* circle = static_cast<b2CircleDef*>(m_shapeDef);
    circle->radius = MAIN_RADIUS;
    // For a box from y 0 to 80 the centre is 80 - 12 - 0 = 68, and the radius of 20 takes the
    // circle to 88, 8 px past the bottom.
    circle->localPosition.Set(0.0f, static_cast<float>(box.LowerRightCorner.Y - MAIN_RISE - box.UpperLeftCorner.Y));
    circle->density = SHAPE_DENSITY;
    circle->friction = SHAPE_FRICTION;
    circle->isSensor = true;
}

void CRefrigerator::CreatePhysics(b2World* world)
{
    if (!world)
        return;
    CActor::CreatePhysics(world);
    // Made here only if the base class left no body; allowSleep is off so that it stays awake
    // while hanging still.
    if (!m_body) {
        b2BodyDef def;
        def.fixedRotation = true;
        def.isBullet = true;
        def.allowSleep = false;
        m_body = world->CreateBody(&def);
        m_body->SetXForm(b2Vec2(m_pos.X, m_pos.Y), 0.0f);
    }

    // A band 100 px high beneath the box, centred half a hero's height below it.
    const vuz::core::rect<int> box = GetActorColBox();
    const float left = static_cast<float>(box.UpperLeftCorner.X);
    const float right = static_cast<float>(box.LowerRightCorner.X);
    // With a box bottom at 80 and a hero 60 high the centre is 110 and the band runs from 60 to
    // 160, overlapping the box's last 20 px.
    const float centre = static_cast<float>(box.LowerRightCorner.Y) + static_cast<float>(HeroHeight()) * 0.5f;
    const float half = static_cast<float>(SENSOR_HEIGHT) / 2.0f;
    b2PolygonDef band;
    band.vertexCount = 4;
    // Box2D wants a polygon's corners counter-clockwise; with y pointing down this order is that,
    // though it looks clockwise on screen.
    band.vertices[0].Set(left, centre - half);
    band.vertices[1].Set(right, centre - half);
    band.vertices[2].Set(right, centre + half);
    band.vertices[3].Set(left, centre + half);
    band.isSensor = true;
    band.density = SHAPE_DENSITY;
    band.friction = SHAPE_FRICTION;
    band.restitution = 0.0f;
    band.filter.categoryBits = SENSOR_CATEGORY;
    band.filter.maskBits = 0xFFFF;
    band.filter.groupIndex = 0;
    m_sensorProperties.m_owner = this;
    m_sensorProperties.m_direction = SENSOR_PROPERTY;
    m_sensorProperties.m_damage = 0;
    band.userData = &m_sensorProperties;
    m_body->CreateShape(&band);
    // Comes after CreateShape because the mass is worked out from the shapes already attached.
    m_body->SetMassFromShapes();
    m_body->SetUserData(this);
}
