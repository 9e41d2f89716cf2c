#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/mechanisms/E_STAIR_STATE.h"
#include "common/draw2d/BeltAnimation.h"
#include "core/vector2d.h"

class CConveyBeltSceneNode;
class UniqueTimer;

// A moving surface from a level record: a horizontal conveyor belt that
// always runs, or a diagonal moving stair that stands still until a stair
// switch or a boss trigger starts it. Drawn by a belt scene node; what
// touches its sensor shapes reads the carrying speed from their value.
class CTransferBelt : public CActor
{
public:
    // Sprite image slots: the belt's surface, the running and the stopped stair.
    static constexpr int IMAGE_BELT = 0;
    static constexpr int IMAGE_STAIR_RUNNING = 1;
    static constexpr int IMAGE_STAIR_STOPPED = 2;
    // The record's speed that means the usual one, and that speed, px/s.
    static constexpr int RECORD_DEFAULT_SPEED = -1;
    static constexpr float DEFAULT_SPEED = 150.0f;
    // What a stopped stair is to a hero: a fast slide down to the right
    // (direction 2 only) at this acceleration, px/s^2.
    static constexpr int STOPPED_STAIR_DIRECTION_MASK = 2;
    static constexpr int STOPPED_STAIR_SLIDE_ACCELERATION = 3000;

    CTransferBelt();
    ~CTransferBelt() override;

    // The belt node's drawing, in the level's actor layer.
    void Draw() override;
    // False when the record cannot be read, or when the sprite lacks what
    // the belt's size is taken from (logged): the loader drops the belt.
    bool Init(const short* record) override;
    bool HasCollision() override { return true; }
    void ActivateByTrigger() override;
    // By the node's outline rather than a frame's box.
    bool CheckActivate(float cx, float cy) override;
    // A belt never leaves play; a stair when its outline leaves the view.
    bool CheckInActivate(float cx, float cy) override;
    // The outline as a sensor polygon, with ridges along a belt; a stair's
    // shapes follow its state at this moment.
    void CreatePhysics(b2World* world) override;
    bool Init() override;
    // Takes the node out of the scene, which frees it.
    bool Release() override;

    // A new state swaps the stair's picture and scroll speed; its shapes
    // wait for the next activation. Nothing for a belt.
    void SetStairState(E_STAIR_STATE state);
    vuz::core::vector2df GetTransferVelocity() const;
    // Min x, min y, max x, max y of the node's outline, world pixels.
    const float* GetAABBBox() const { return m_bounds; }

    UniqueTimer* m_timer;
    CConveyBeltSceneNode* m_node;
    float m_speed;
    bool m_bStair;
    // -1 for a stair, 0 for a belt: how far the belt's edges lean per pixel
    // of its length.
    float m_incline;
    float m_bounds[4];
    // 1 belt, 0 stair.
    int m_beltType;
    E_STAIR_STATE m_stairState;

private:
    bool BuildNode(float length);
    void RemoveNode();
    // The outline, each edge truncated.
    vuz::core::rect<int> BoundsBox() const;
    void CreateRidges(const b2Vec2* base);

    // The node's slice height in whole pixels: one ridge per slice.
    int m_sliceHeight;

    // What the belt node shows on a belt: the module of the sprite's
    // running animation.
    BeltAnimation m_beltAnimation;
};
