/*
 * Runs attached actors whose behaviour is put together from callbacks instead of state classes.
 * InitAttachActor takes a property record and picks the collision, movement and dead-check
 * functions from its modes; Update then leads the actor through a start, a moving and an ending
 * phase, each driven by its callback. The physics body is separate from this: it belongs to the
 * world that made it, and a remembered world serial tells whether it still exists. Reset clears
 * the callbacks, so properties must be set again before the actor can move.
 */
#include "ai/framework/CAttachActorEx.h"

#include "ai/framework/CAttachActorSampleFunc.h"
#include "ai/framework/Physics.h"
#include "ai/framework/SpriteFrameBox.h"
#include "common/base/GameAssert.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

#include <cstring>

namespace {

const int COLLISION_BOX_RECT = 0;

} // namespace

CAttachActorEx::CAttachActorEx()
    : m_body(nullptr), m_shapeDef(nullptr), m_shape(nullptr), m_bodyWorldSerial(0)
{
    m_bDead = false;
    Init();
}

CAttachActorEx::~CAttachActorEx()
{
    // A body from a world that is gone must not be touched; only one that the present world still
    // holds is destroyed.
    if (HasLiveBody())
        Physics::GetSingleton()->GetWorld()->DestroyBody(m_body);
    Release();
}

void CAttachActorEx::Init()
{
    m_owner = nullptr;
    m_type = TQ_MESSAGE_TAG_NONE;
    m_value = 0;
    m_state = PHASE_NONE;
    m_nextState = PHASE_NONE;
    Reset();
    // Init may run again on the same actor: the definition is made once and reused, while the
    // values after this block are set anew each time.
    if (!m_shapeDef) {
        m_shapeDef = new b2CircleDef();
        m_shapeDef->friction = 0.2f;
        m_shapeDef->restitution = 0.0f;
        m_shapeDef->filter.categoryBits = 1;
        m_shapeDef->filter.maskBits = 0xFFFF;
        m_shapeDef->filter.groupIndex = 0;
    }
    m_shapeDef->radius = SHAPE_RADIUS;
    m_shapeDef->localPosition.Set(0.0f, -SHAPE_RISE);
    m_shapeDef->density = 1.0f;
    m_shapeDef->isSensor = true;
    m_shapeProperties.m_owner = nullptr;
    m_shapeProperties.m_direction = 0;
    m_shapeProperties.m_damage = 1;
    // Comes last because the body's shape is made from the definition and points to the properties
    // set above.
    MakeBody();
}

// Without a world (between levels) there is no body.
void CAttachActorEx::MakeBody()
{
    b2World* world = Physics::GetSingleton()->GetWorld();
    // A live body is kept, so repeated calls do not add a second one. A pointer left from an
    // earlier world is simply overwritten below.
    if (!world || HasLiveBody())
        return;
    b2BodyDef def;
    def.position.Set(0.0f, 0.0f);
    def.angle = 0.0f;
    def.linearDamping = 0.0f;
    def.angularDamping = 0.0f;
    def.allowSleep = true;
    def.isSleeping = false;
    def.fixedRotation = true;
    def.isBullet = true;
    m_body = world->CreateBody(&def);
    m_body->SetXForm(b2Vec2(m_pos.X, m_pos.Y), 0.0f);
    // Remembered so that HasLiveBody can tell this world from a later one.
    m_bodyWorldSerial = Physics::WorldSerial();
    m_shape = m_body->CreateShape(m_shapeDef);
    // Must follow CreateShape, as the mass is worked out from the shapes already attached.
    m_body->SetMassFromShapes();
    // No user data: the physics step asks every body's user data, as an
    // actor, where to put it, and this is no actor.
    m_shape->SetUserData(&m_shapeProperties);
}

bool CAttachActorEx::HasLiveBody() const
{
    Physics* physics = Physics::Instance();
    // The pointer alone proves nothing, since it is not cleared when its world goes; the serial
    // must match too.
    return m_body && physics && physics->GetWorld() && Physics::WorldSerial() == m_bodyWorldSerial;
}

void CAttachActorEx::Draw()
{
    AnimObject2D::Draw();
}

vuz::core::rect<int> CAttachActorEx::GetActorColBox()
{
    return SpriteFrameBox(*this, COLLISION_BOX_RECT);
}

vuz::core::rect<int> CAttachActorEx::GetActorColBoxInWorld()
{
    vuz::core::rect<int> box = GetActorColBox();
    box += vuz::core::position2d<int>(vuz::core::truncateSaturated<int>(m_pos.X),
                                      vuz::core::truncateSaturated<int>(m_pos.Y));
    return box;
}

vuz::core::vector2df CAttachActorEx::GetWorldPos()
{
    return vuz::core::vector2df(m_pos.X, m_pos.Y);
}

void CAttachActorEx::CheckCollision(b2Shape* other, const b2ContactPoint* contact)
{
    if (m_collisionFunc)
        m_collisionFunc(this, other, contact);
}

std::shared_ptr<ASprite> CAttachActorEx::LoadedSprite(const char* name) const
{
    // Only sprites in m_loadedNames are found. Names are compared by their text, and null entries
    // are skipped.
    for (vuz::u32 i = 0; i < m_loadedNames.size(); ++i)
        if (m_loadedNames[i] && std::strcmp(m_loadedNames[i], name) == 0)
            return GetASpritePtrByName(m_loadedNames[i]);
    return nullptr;
}

bool CAttachActorEx::InitAttachActor(const AA_PROPERTY& p)
{
    // Without a name the present sprite stays. If a named sprite is not loaded, the call fails
    // before anything has been changed.
    if (p.spriteName) {
        std::shared_ptr<ASprite> sprite = LoadedSprite(p.spriteName);
        if (!sprite)
            return false;
        m_pSprite = sprite;
    }
    m_value = p.value;
    m_owner = p.owner;
    m_type = static_cast<TQ_MESSAGE_TAG>(p.type);
    m_collisionMode = p.collisionMode;
    m_attackMode = p.attackMode;
    m_deadCheckMode = p.deadCheckMode;
    m_bHurtHero = p.hurtHero;
    m_bHurtable = p.hurtable;
    m_v.set(p.vx, p.vy);
    m_a.set(p.ax, p.ay);
    // Neither the phase nor m_bInUse is set here, so this call alone does not start the actor.
    SelectCallbacks(p);
    return true;
}

void CAttachActorEx::SelectCallbacks(const AA_PROPERTY& p)
{
    switch (p.collisionMode) {
    case COLLISION_NORMAL:
        m_collisionFunc = CAttachActorSampleFunc::DefaultNormalCollisionFunc;
        break;
    case COLLISION_BOUNCE:
        m_collisionFunc = CAttachActorSampleFunc::DefaultBounceCollisionFunc;
        break;
    case COLLISION_CUSTOM:
        m_collisionFunc = p.collisionFunc;
        break;
    default:
        m_collisionFunc = nullptr;
        break;
    }
    // A mode above 4 leaves the check as it was.
    switch (p.deadCheckMode) {
    case DEAD_CHECK_NONE:
        m_deadCheckFunc = nullptr;
        break;
    case DEAD_CHECK_OUT_CAMERA:
        m_deadCheckFunc = CAttachActorSampleFunc::DefaultOutCameraCheckDeadFunc;
        break;
    case DEAD_CHECK_ONE_TOUCH:
        m_deadCheckFunc = CAttachActorSampleFunc::DefaultOneTouchCheckDeadFunc;
        break;
    case DEAD_CHECK_SUICIDE:
        m_deadCheckFunc = CAttachActorSampleFunc::DefaultSuicideCheckDeadFunc;
        break;
    // The end function then has two uses: it is asked after each movement whether the actor is
    // done, and it is usually run again in the ending phase.
    case DEAD_CHECK_END_FUNC:
        m_deadCheckFunc = p.endFunc;
        break;
    default:
        break;
    }
    // A null start, end or user function keeps the earlier one until Reset clears it, whereas
    // movement falls back to the default.
    if (p.startFunc)
        m_startFunc = p.startFunc;
    if (p.endFunc)
        m_endFunc = p.endFunc;
    if (p.userFunc)
        m_userFunc = p.userFunc;
    m_movementFunc = p.movementFunc ? p.movementFunc : CAttachActorSampleFunc::DefaultNormalMovementFunc;
}

void CAttachActorEx::Update()
{
    // A phase change takes effect on the next update, so phases do not share a frame: a start that
    // succeeds in update 1 moves in update 2 and ends in update 3 at the earliest.
    if (m_nextState != PHASE_NONE) {
        m_state = m_nextState;
        m_nextState = PHASE_NONE;
    }
    switch (m_state) {
    case PHASE_START:
        // A start function that returns false is called again on the next update; without one the
        // phase passes at once.
        if (!m_startFunc || m_startFunc(this))
            m_nextState = PHASE_MOVING;
        break;
    case PHASE_MOVING:
        GAME_ASSERT(m_movementFunc);
        m_movementFunc(this);
        // Tested after the movement, so the actor moves at least once. Without a check the moving
        // phase ends after that one movement.
        if (!m_deadCheckFunc || m_deadCheckFunc(this))
            m_nextState = PHASE_ENDING;
        break;
    case PHASE_ENDING:
        // The phase stays until the next hand-out starts it again.
        if (!m_endFunc || m_endFunc(this))
            m_bInUse = false;
        break;
    default:
        break;
    }
    // The animation advances in every phase, even while the start function is still holding the
    // actor back.
    AnimObject2D::Update(static_cast<float>(FrameIntervalTime()));
}

// The phases, m_value, the body and the shape definition are left as they are. An actor still in
// its moving phase needs a new movement function before the next Update, which asserts one.
void CAttachActorEx::Reset()
{
    m_owner = nullptr;
    m_type = TQ_MESSAGE_TAG_NONE;
    m_collisionMode = 0;
    m_attackMode = 0;
    m_deadCheckMode = 0;
    m_bInUse = false;
    m_bHurtHero = false;
    m_bHurtable = false;
    m_v.set(0.0f, 0.0f);
    m_a.set(0.0f, 0.0f);
    m_movedPos.set(0.0f, 0.0f);
    m_z = 0.0f;
    m_restitution = 1.0f;
    m_collisionFunc = nullptr;
    m_startFunc = nullptr;
    m_endFunc = nullptr;
    m_userFunc = nullptr;
    m_deadCheckFunc = nullptr;
    m_movementFunc = nullptr;
}

bool CAttachActorEx::Release()
{
    delete m_shapeDef;
    // Cleared so that a second Release, such as the destructor's, deletes nothing twice, and so
    // that Init can make a new definition.
    m_shapeDef = nullptr;
    return true;
}
