#pragma once

#include "ai/framework/AA_PROPERTY.h"
#include "ai/framework/CAttackable.h"
#include "ai/framework/ShapeProperties.h"
#include "common/draw2d/AnimObject2D.h"

// A light pooled sprite of CAttachActorExManager's: no actor, no state
// machine, no level record. Callbacks chosen per hand-out move it, react to
// contacts and decide when it ends. It cannot be hurt the usual way.
//
// Handed out, it runs the phases start -> moving -> ending and is then free
// again; a phase change takes effect at the next update, so every phase
// lasts at least one frame.
//
// Its body, in the Physics singleton's world, carries no user data, so the
// physics step leaves it alone; a body of a world that is gone is forgotten,
// never touched.
class CAttachActorEx : public AnimObject2D, public CAttackable
{
public:
    enum Phase
    {
        PHASE_NONE = -1,
        PHASE_START = 0,
        PHASE_MOVING = 1,
        PHASE_ENDING = 2,
    };
    enum CollisionMode
    {
        COLLISION_NONE = 0,
        COLLISION_NORMAL = 1,
        COLLISION_BOUNCE = 2,
        COLLISION_CUSTOM = 3,
    };
    enum AttackMode
    {
        // A hero hit carries the object's own tag, or its owner's.
        ATTACK_AS_OBJECT = 1,
        ATTACK_AS_OWNER = 2,
    };
    enum DeadCheckMode
    {
        // Ends right after its first movement step.
        DEAD_CHECK_NONE = 0,
        DEAD_CHECK_OUT_CAMERA = 1,
        DEAD_CHECK_ONE_TOUCH = 2,
        DEAD_CHECK_SUICIDE = 3,
        // The end function, after every step.
        DEAD_CHECK_END_FUNC = 4,
    };

    // Its body's shape: a sensor circle of this radius, this far above the
    // object's position, px.
    static constexpr float SHAPE_RADIUS = 20.0f;
    static constexpr float SHAPE_RISE = 12.0f;

    CAttachActorEx();
    ~CAttachActorEx() override;

    void Draw() override;

    vuz::core::rect<int> GetActorColBox();
    vuz::core::rect<int> GetActorColBoxInWorld() override;
    vuz::core::vector2df GetWorldPos() override;
    void AddAttacker(const AttackerInfo&) override {}
    void AddAttacker(CActor*, int, int) override {}

    void SetV(float x, float y) { m_v.set(x, y); }
    const vuz::core::vector2df& GetV() const { return m_v; }
    void SetA(float x, float y) { m_a.set(x, y); }
    const vuz::core::vector2df& GetA() const { return m_a; }
    void SetPos(float x, float y) { m_movedPos.set(x, y); }
    const vuz::core::vector2df& GetPos() const { return m_movedPos; }
    void SetZ(float z) { m_z = z; }
    float GetZ() const { return m_z; }
    void SetRestitution(float r) { m_restitution = r; }
    float GetRestitution() const { return m_restitution; }
    void SetMovementFunc(AttachActorExFunc f) { m_movementFunc = f; }
    void SetCollisionFunc(AttachActorExCollisionFunc f) { m_collisionFunc = f; }

    // Runs the collision function, when there is one.
    void CheckCollision(b2Shape* other, const b2ContactPoint* contact);
    // Takes the record's configuration; false, and nothing taken, when the
    // record names a sprite this object has not loaded.
    bool InitAttachActor(const AA_PROPERTY& p);
    // One frame of the handed-out object.
    void Update();
    // Clears what the user gave; keeps the value, the dead mark, the phases,
    // the sprite and the body.
    void Reset();
    bool Release();

    b2Body* GetBody() const { return m_body; }
    b2Shape* GetShape() const { return m_shape; }

    ShapeProperties m_shapeProperties;
    int m_nextState;
    int m_state;
    int m_value;
    CActor* m_owner;
    int m_collisionMode;
    int m_attackMode;
    int m_deadCheckMode;
    bool m_bInUse;
    bool m_bHurtHero;
    bool m_bHurtable;
    // Set by the user's callbacks; read by the sample death checks.
    bool m_bDead;
    // px per ms, and the step's acceleration term.
    vuz::core::vector2df m_v;
    vuz::core::vector2df m_a;
    // Moved by the movement functions; the user copies it to the sprite
    // position (m_pos) when it wants the two together.
    vuz::core::vector2df m_movedPos;
    float m_z;
    float m_restitution;
    AttachActorExCollisionFunc m_collisionFunc;
    AttachActorExFunc m_startFunc;
    AttachActorExFunc m_endFunc;
    // Kept from the record; the pool never calls it.
    AttachActorExFunc m_userFunc;
    AttachActorExFunc m_deadCheckFunc;
    AttachActorExFunc m_movementFunc;

private:
    void Init();
    void MakeBody();
    bool HasLiveBody() const;
    // The sprite this object loaded under that name (by its bytes); null
    // when it has not.
    std::shared_ptr<ASprite> LoadedSprite(const char* name) const;
    void SelectCallbacks(const AA_PROPERTY& p);

    b2Body* m_body;
    b2CircleDef* m_shapeDef;
    b2Shape* m_shape;
    // The world serial (Physics::WorldSerial) its body was made in.
    unsigned m_bodyWorldSerial;
};
