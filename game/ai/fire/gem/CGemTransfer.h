#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IMovingPlatform.h"
#include "ai/framework/ShapeProperties.h"

class CTrigger;

// The gem's tuning, from "gem_transfer_params", read by the first gem built.
// Speeds px/s (negative: up).
extern float GEM_TRANSFER_UP_SPEED;
extern float GEM_TRANSFER_DOWN_SPEED;
extern float GEM_ROLL_UP_SPEED;
extern float GEM_ROLL_DOWN_SPEED;
// ms a hero stands on a sinking gem before it rises.
extern int GEM_ROLL_TRIGGER_TIME;
// Shares of GEM_ROLL_SPEED a hero is carried sideways in the first state.
extern float GEM_ROLL_MOVE_INIT_V_RATE;
extern float GEM_TRANSFER_INIT_V_RATE;
extern float GEM_ROLL_SPEED;
// ms a hero stands on a transfer gem before its trigger goes on.
extern int GEM_TRANSFER_TRIGGER_TIME;
// The switched-on trigger's wait, and a rising gem's, ms.
extern int GEM_ROLL_DELAY_TIME;

// A floating gem the hero stands on, built for CLASS_ID 47. It moves only
// up and down between two heights and carries the heroes standing on it
// along with it and sideways the way it faces. A transfer gem switches on
// the transfer trigger above it under a hero who stays; a lift gem shuttles
// once a hero has stood on any; a sinking gem sinks until heroes stand on
// it and then rises under them; a resting gem stands still. The reward gem
// is a transfer gem the snowman places. It never hurts and is never hurt.
class CGemTransfer : public CActor, public IMovingPlatform
{
public:
    static constexpr int CLASS_ID = 47;

    enum GemType
    {
        TYPE_TRANSFER = 0,
        TYPE_LIFT = 1,
        TYPE_SINKING = 2,
        TYPE_REWARD = 3,
        TYPE_RESTING = 4,
    };
    enum Anim
    {
        ANIM_REST = 0,
        ANIM_LIFT = 1,
        ANIM_CARRY = 2,
    };
    // Level record fields.
    static constexpr int RECORD_FLAGS = 4;
    static constexpr int RECORD_GEM_TRANSFER_TYPE = 13;
    static constexpr int RECORD_GEM_TRANSFER_RANGE = 14;
    // FLAGS bit that turns the gem to the left.
    static constexpr int FLAG_FACE_LEFT = 1;
    // How far below its spawn point a transfer or reward gem may dip, px.
    static constexpr int TRANSFER_DIP_RANGE = 200;
    // Box2D categories: the body is ground to other actors, the strip on
    // top is what the hero stands and is carried by.
    static constexpr int BODY_CATEGORY = 2;
    static constexpr int STRIP_CATEGORY = 1;
    static constexpr int STRIP_HEIGHT = 20;

    // Set once a hero has stood on a lift gem long enough; every lift gem
    // shuttles while it is. Every gem's activation clears it.
    static bool bTriggered;

    CGemTransfer();
    ~CGemTransfer() override;

    static CGemTransfer* CastPointer(CStateMachine* machine);

    bool Init() override;
    // Type (unknown ones read as a transfer gem), the record, facing and
    // heights.
    bool Init(const short* record) override;
    bool Release() override { return true; }
    void RefreshLua() override;
    void Activate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    bool HasCollision() override { return true; }
    // The machine's step, then how far a standing hero goes this frame.
    void Update() override;
    // One body: the ground trapezoid and the standing strip above it, cut
    // from the frame's box. Without a world, or with a box too small to cut,
    // nothing is made. CActor's DestroyPhysics takes the body.
    void CreatePhysics(b2World* world) override;

    vuz::core::vector2df GetFrameMovement() const override { return m_carryOffset; }

    // The transfer trigger above the gem, looked for until found once.
    CTrigger* GetAttachTrigger();
    // Switches the attach trigger on with the gem's wait, or off for good;
    // nothing without one.
    void EnableAttachTrigger(bool on);
    // The hero stands on the gem: on ground, not hanging, not moving up,
    // above it and within its width; `overlap` also asks the boxes (the
    // hero's 20 px lower) to overlap.
    bool IsCollisionWithWorm(CActor* hero, bool overlap);
    // Every hero still in the game that stands on the gem is marked
    // carried; how many there are and whether every one stands.
    int MarkStandingHeroes(bool overlap, bool* all = nullptr);
    // Back between the heights after a move; `full` also holds the gem at
    // its lowest and stops its acceleration at its highest.
    void ClampHeight(bool full);

    bool IsTransferKind() const { return m_gemType == TYPE_TRANSFER || m_gemType == TYPE_REWARD; }

    int m_gemType;
    int m_maxY;
    int m_minY;
    CTrigger* m_attachTrigger;
    float m_rollSpeed;
    unsigned m_time;
    vuz::core::vector2df m_carryOffset;
    float m_carryRate;
    ShapeProperties m_topShapeProperties;

private:
    void SetHeights();
};
