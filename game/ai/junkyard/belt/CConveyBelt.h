#pragma once

#include "ai/framework/CActor.h"
#include "core/rect.h"
#include "core/vector3d.h"
#include "nodes/CConveyBeltSceneNode.h"

#include <list>
#include <vector>

class CAttachActor;
class UniqueTimer;

// A wide belt of the junkyard drawn in perspective, running towards the
// viewer. Every few seconds it throws a piece of junk up from its far edge;
// the piece lands on the belt, rides it down the screen hurting the heroes it
// touches and falls off the near edge, where a hero may knock it away. The
// pieces are pooled actors, recycled once they fell out of sight. The belt
// itself carries nothing and has no body.
class CConveyBelt : public CActor
{
public:
    static constexpr int CLASS_ID = 27;
    static const char* const SPRITE;
    // Image slot of the belt's surface; the sprite's frames are the junk.
    static constexpr int BELT_IMAGE = 0;
    // The pieces' gravity, px/s^2.
    static constexpr float G_ACCELERATE = 2200.0f;

    // Class-wide tuning from "conveybelt_property", read by the first belt
    // built. Speeds px/s (y down), positions px.
    static float STUFF_INIT_VELOCITY_Y;
    static float STUFF_BROKEN_VELOCITY_X;
    // A knocked-away piece leaves with the negation of this as its y speed.
    static float STUFF_BROKEN_VELOCITY_Y;
    // Slices of belt travel between two throws.
    static float STUFF_INTERVAL_SLICE_NUM;
    // Pieces are recycled only below this y.
    static float STUFF_INACTIVE_POS_Y;

    CConveyBelt();
    ~CConveyBelt() override;

    // The belt node, then the pieces in play; the belt's own sprite never.
    void Draw() override;
    // False, and the loader drops the belt, when the record, the pieces'
    // model or the belt's texture (image 0) cannot be had.
    bool Init(const short* record) override;
    // Throws, moves and recycles the pieces.
    void Update() override;
    bool HasCollision() override { return false; }
    // By the belt's outline grown by the activation margins, whether active
    // or not.
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    // Reads the tuning and builds the belt node.
    bool Init() override;
    // Takes the node out of the scene and gives every piece back to the pool.
    bool Release() override;

    // The shape, position and speed every construction reads, then the
    // class-wide values when the class has not read them yet.
    void RefreshLua(BeltProperty_t& property);
    using CActor::RefreshLua;

    // The throw interval, ms; false when the belt throws nothing (a belt
    // that does not run forward, or a sprite without a junk frame to choose).
    bool GetThrowInterval(unsigned& interval) const;
    // A pooled piece, last in first out, else a new copy of the model.
    CAttachActor* GetAttachActor();
    // Out of play now; it leaves the pieces in play at the end of the update.
    void PutAttachActorToPool(CAttachActor* piece);
    void UpdateActiveActorList();
    // The x of the far edge's ends.
    void GetRange(float& left, float& right) const;
    const vuz::core::rectf& GetAABBBox() const { return m_aabb; }
    float GetBeltCylinderRadio() const;

    UniqueTimer* m_pTimer;
    CAttachActor* m_pStuffTemplate;
    std::vector<CAttachActor*> m_removeList;
    // In the order they were thrown.
    std::list<CAttachActor*> m_activeStuff;
    std::vector<CAttachActor*> m_stuffPool;
    // The scene graph owns them.
    std::vector<CConveyBeltSceneNode*> m_beltNodes;
    // ms since the last throw.
    vuz::u32 m_spawnTimer;
    // px/s.
    float m_rollSpeed;
    // Left, top, right, bottom of the flat belt, world pixels.
    vuz::core::rectf m_aabb;
    vuz::core::vector3df m_position;

private:
    void ThrowStuff();
    void RemoveNodes();
    unsigned FrameTime() const;
    // The outline box the activation tests, each edge truncated.
    vuz::core::rect<int> OutlineBox() const;

    // From the shape: whole pixels of it make the throw interval's unit.
    float m_sliceHeight;
};
