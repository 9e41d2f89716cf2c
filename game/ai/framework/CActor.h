#pragma once

#include "ai/framework/AttackerInfo.h"
#include "ai/framework/CAttackable.h"
#include "ai/framework/CStateMachine.h"
#include "ai/framework/LineType.h"
#include "ai/framework/ShapeProperties.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/sound/CSoundManager.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"

#include "b2Compat.h"

#include <assert.h>

#include <cstdint>
#include <vector>

class CMySoundManager;
class CTrigger;
struct TQ_MESSAGE_PACK;

// Margins added to the camera rectangle: an actor activates inside the first
// and deactivates outside the second, so it keeps a band of 100 px in which
// it stays as it is.
extern float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT;
extern float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP;
extern float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT;
extern float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM;
// The activation margins above as one rectangle.
vuz::core::rect<float> ActorActivateMargins();
extern float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT;
extern float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_TOP;
extern float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_RIGHT;
extern float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_BOTTOM;
// Fixed rectangles around an actor that some classes test themselves.
extern float ACTOR_DEFAULT_ACTIVATE_BOX_LEFT;
extern float ACTOR_DEFAULT_ACTIVATE_BOX_RIGHT;
extern float ACTOR_DEFAULT_ACTIVATE_BOX_TOP;
extern float ACTOR_DEFAULT_ACTIVATE_BOX_BOTTOM;
extern float ACTOR_DEFAULT_INACTIVATE_BOX_LEFT;
extern float ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT;
extern float ACTOR_DEFAULT_INACTIVATE_BOX_TOP;
extern float ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM;

// The bits of an actor's flag word; each class gives its own meanings.
typedef int ACTOR_FLAG;

// Every game object of a level: an animated sprite driven by a state machine
// of shared states, something that can be hit, with a kind (type tag), its
// level record, motion within limits, hit points, the attack it suffered
// since its last update, its spawn and activation state, its physics body,
// its own sounds and the triggers bound to it.
//
// The level builds an actor, calls Init(record), then each frame activates
// it near the camera, updates it, deactivates it far away and draws it.
class CActor : public AnimObject2D, public CStateMachine, public CAttackable
{
public:
    // Fields of a level record that every actor reads.
    enum RecordField
    {
        RECORD_CLASS_ID = 0,
        RECORD_ID = 1,
        RECORD_POSX = 2,
        RECORD_POSY = 3,
        RECORD_EX_FLAGS = 5,
        RECORD_FRAME_ID = 6,
        RECORD_HP_ID = 7,
        RECORD_POSZ = 15,
        RECORD_KILLSCORE = 16,
        // Fields of the level mechanisms.
        RECORD_RIGHT_END = 11,
        RECORD_TRANSFER_BELT_TYPE = 23,
        RECORD_TRANSFER_BELT_LENGTH = 24,
        RECORD_TRANSFER_BELT_SPEED = 25,
        RECORD_LUCENCYWALL_WIDTH = 28,
        RECORD_LUCENCYWALL_HEIGHT = 29,
        RECORD_ATTACH_ACTOR_ID = 35,
        RECORD_DOOR_DIRECTION = 36,
        RECORD_SEESAW_ANGLE = 38,
        RECORD_SLIDE_PLATFORM_ACTIVATE = 45,
        RECORD_BANDED_TRIGGERS = 67,
    };
    static constexpr int RECORD_FIELD_COUNT = 128;
    static constexpr int DEFAULT_MAX_HP = 500;

    CActor();
    // Another actor's copy: everything but its sounds, and no physics body.
    CActor(const CActor& other);
    ~CActor() override;

    // Drawn while active, then PostUpdate.
    void Draw() override;
    // Reads the record, then loads the class's sprite; false when it fails.
    virtual bool Init(const short* record);
    virtual bool LoadRes();
    // Back to the state of a new round; neither moved nor (de)activated.
    virtual void Reset();
    // While active: the machine's step, the attack forgotten, the sprite's
    // clock and the sounds that ended.
    void Update() override;
    virtual void PostUpdate() {}
    // Every touching contact of the actor's shape, from the physics world.
    virtual void CheckCollision(b2Shape* other, const b2ContactPoint* point);
    vuz::core::vector2df GetWorldPos() override;
    virtual void SetPosition(float x, float y, float z);
    virtual bool IsDead();
    // The strongest attack of the interval is kept; of equal ones the last.
    void AddAttacker(const AttackerInfo& info) override;
    void AddAttacker(CActor* attacker, int damage, int kind) override;
    // The recorded attack; the index matters only to classes with a mailbox.
    virtual const AttackerInfo& GetAttackerInfo(int index);
    virtual void CleanAttackerInfo();
    virtual bool HasAttacker();
    // Whether the hero's automatic aim with weapon kind k may pick this actor.
    virtual bool IsAutoAimingTarget(int weaponKind);
    virtual int GetHP();
    // Kept within 0..m_maxHP; a kill by a hero scores.
    virtual void SetHP(int hp);
    virtual void AddHP(int hpIncrease);
    virtual void DecreaseHP(int hpDecrease);
    virtual int GetMaxHP();
    // False: no physics body unless a class wants one.
    virtual bool HasCollision() { return false; }
    virtual void Activate();
    virtual void InActivate();
    virtual void ActivateByTrigger() {}
    // Around the camera centre the level passes.
    virtual bool CheckActivate(float cx, float cy);
    virtual bool CheckInActivate(float cx, float cy);
    virtual void CreatePhysics(b2World* world);
    // The actor's body at its position, made once; a bullet body unless asked otherwise.
    void CreateBodyOnce(b2World* world, bool bullet);
    virtual void DestroyPhysics(b2World* world);
    // The default shape: a sensor circle of radius 20 centred 12 px above
    // the actor's position.
    virtual void InitActorColBox();
    vuz::core::rect<int> GetActorColBoxInWorld() override;
    virtual vuz::core::position2df GetKeyPoint(LINE_TYPE type);
    virtual vuz::core::position2df ConvertKeyPoint2ActorPoint(LINE_TYPE type, vuz::core::position2df point);
    // Ignored unless a class keeps a mailbox.
    virtual void ReceiveMsg(TQ_MESSAGE_PACK& pack);
    // Where a class reads its Lua tuning.
    virtual void RefreshLua() {}
    virtual void* GenerateNetPack() { return nullptr; }
    virtual void ProcessNetPack(void*) {}
    // The point the physics world puts the body at every frame.
    virtual vuz::core::vector2df GetPhysicsPos();
    bool Init() override;
    bool Release() override;

    // Motion, in px/s and px/s^2 (y down).
    void SetV(const vuz::core::vector2df& v) { m_v = v; }
    void SetV(float vx, float vy) { m_v = vuz::core::vector2df(vx, vy); }
    void SetA(const vuz::core::vector2df& a) { m_a = a; }
    void SetA(float ax, float ay) { m_a = vuz::core::vector2df(ax, ay); }
    vuz::core::vector2df& GetV() { return m_v; }
    vuz::core::vector2df& GetA() { return m_a; }
    void ResetVX() { m_v.X = 0.0f; }
    void ResetVY() { m_v.Y = 0.0f; }
    void ResetVLimit();
    // Integrates the velocity and the acceleration within the limits.
    void UpdatePosition(float ms);

    bool IsFace2Right() const { return m_bFaceRight; }
    // Mirrors the sprite horizontally when facing left.
    void SetFace2(bool faceRight, bool unused = false);

    void SetFlag(int bits) { m_flags |= bits; }
    void CleanFlag(ACTOR_FLAG bit) { m_flags &= ~bit; }
    bool IsFlagSet(ACTOR_FLAG bit) const { return (m_flags & bit) != 0; }
    void CleanAllFlag() { m_flags = 0; }

    // The record's activation flags (player count and difficulties).
    static unsigned short GetActorSysFlag(const short* record);
    unsigned short GetActorSysFlag() const { return GetActorSysFlag(m_params); }

    // Boxes of the frame being shown, relative to the actor's position.
    vuz::core::rect<int> GetActorColBox();
    vuz::core::rect<int> GetAttackBox();
    // The bounding box of the frame being shown; empty without one.
    vuz::core::rect<int> GetFrameBoundingBox();
    vuz::core::rect<int> GetAttackBoxInWorld();
    bool HasAttackBox();

    // Is the box (world) inside the camera's view around (cx, cy) widened by
    // the margins?
    bool CheckIsInArea(const vuz::core::rect<int>& box, float cx, float cy, const vuz::core::rect<float>& margins);
    // Activation: the current frame's box at the spawn point. An actor that
    // was deactivated activates only after that box was once seen outside
    // the area, so that it does not reappear while its spawn point is in view.
    bool CheckActivateArea(float cx, float cy, const vuz::core::rect<float>& margins);
    bool CheckActivateArea(const vuz::core::rect<int>& box, float cx, float cy, const vuz::core::rect<float>& margins);
    // Deactivation: the box where the actor is now is out of the area.
    bool CheckInActivateArea(float cx, float cy, const vuz::core::rect<float>& margins);
    bool CheckInActivateArea(const vuz::core::rect<int>& box, float cx, float cy,
                             const vuz::core::rect<float>& margins);

    void CalculateScores();
    void CleanHurt() { m_hurt = 0; }

    void BandTriggerID(int id);
    void UnBandTriggerID(int id);
    void BandTrigger(CTrigger* trigger);
    void UnBandTrigger(int index);

    // Names are kept by pointer: pass names that live as long as the actor.
    CSoundHandel playSound(const char* name, bool onlyIfNotPlaying, bool stoppable, bool stopStoppable, int extra);
    void stopSound(const char* name);
    void stopSound(CSoundHandel handle);
    void SoundUpdate();

    // Copies the level record and takes what every actor reads from it.
    void ReadParams(const short* record);

    // The actor whose machine must be of a class with `tag`: each class's
    // CastPointer. A machine of another kind of actor is a programming error,
    // reported as "false" from the caller's file.
    template <class T>
    static T* CastPointer(CStateMachine* machine, TQ_MESSAGE_TAG tag, const char* file, unsigned line,
                          const char* function)
    {
        if (!machine || machine->GetType() != tag)
            __assert_fail("false", file, line, function);
        return static_cast<T*>(static_cast<CActor*>(machine));
    }

    short m_params[RECORD_FIELD_COUNT];
    vuz::core::vector2df m_v;
    vuz::core::vector2df m_a;
    // Minimum x, minimum y, maximum x, maximum y.
    vuz::core::rect<float> m_vLimit;
    // What the actor hangs on, is held by or rides; set by the states that bind.
    CActor* m_boundActor;
    bool m_bOnLinePhysics;
    bool m_bFaceRight;
    int m_hp;
    int m_hurt;
    // Bit k: the hero's aim with weapon kind k may pick this actor.
    int m_autoAimMask;
    bool m_bActive;
    bool m_bActivateArmed;
    // Out of play until Reset: never activates, always deactivates, never scores.
    bool m_bRemoved;
    AttackerInfo m_attacker;
    vuz::core::vector2df m_spawnPos;
    bool m_spawnFaceRight;
    int m_maxHP;
    int m_spawnAnim;
    int m_spawnFrame;
    int m_classId;
    int m_id;
    // Owned by the physics world.
    b2Body* m_body;
    // Owned; what CreatePhysics makes the shape from.
    b2ShapeDef* m_shapeDef;
    b2Shape* m_shape;
    ShapeProperties m_shapeProperties;
    // Made while initialised from the record; the level owns them.
    std::vector<CActor*> m_childActors;
    CMySoundManager* m_soundManager;
    int m_flags;
    vuz::core::array<int> m_bandTriggerIds;
    // The level owns them.
    vuz::core::array<CTrigger*> m_bandTriggers;
    // Draw order in the level list.
    float m_posZ;
    // Given to the physics body every frame.
    float m_angle;
    int m_killScore;
    // A main player's value that checkpoints save and restore.
    int m_snapshotValue;

private:
    // Rectangle r of the frame being shown, or the frame's bounding box when
    // it has no such rectangle; empty without a frame.
    vuz::core::rect<int> FrameBox(int r);
    int FrameRectCount();
    int ShownAnimStep();
    // The actor's box at the spawn point, spawn coordinates truncated.
    vuz::core::rect<int> SpawnBox();
    void ShowSpawnFrame();
};
