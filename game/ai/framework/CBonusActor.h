#pragma once

#include "ai/framework/BonusType.h"
#include "ai/framework/CActor.h"

class IDynamicPickups;

// A pickup thrown out of a treasure box. The actor is never drawn: it falls
// with a body of its own, rests on floors, stops against walls and rides
// conveyors, while a record in the level's dynamic pickups follows it, so
// that the pickups draw it and the heroes collect it like any other. Five
// seconds after it was thrown the record is hidden and the actor removed.
class CBonusActor : public CActor
{
public:
    // The record is hidden once the actor has been updated longer than this, ms.
    static constexpr unsigned LAST_SHOWN_MS = 4999;
    // No record: the level had no pickups when the actor was made.
    static constexpr int NO_RECORD = -1;

    explicit CBonusActor(EBONUS_TYPE kind);
    ~CBonusActor() override;

    // The pickup sprite without textures (the pickups draw it), showing
    // frame 0 of the kind's animation; false when the sprite or the
    // kind's animation cannot be had.
    bool LoadRes() override;
    void Update() override;
    // Conveyors carry it; any other solid box pushes it out along the
    // contact's normal.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // The record follows, anchored where the kind's frame ends right and below.
    void SetPosition(float x, float y, float z) override;
    bool HasCollision() override { return true; }
    // Into play at its spawn point, its record shown.
    void Activate() override;
    void InActivate() override { CActor::InActivate(); }
    // Playing, no aim target, with a hidden record at its position.
    bool Init() override;
    // Deletes its record.
    bool Release() override;

    EBONUS_TYPE m_kind;
    // The handle of its record among the dynamic pickups; an index would
    // shift as earlier records go.
    int m_bonusHandle;
    // ms updated.
    unsigned m_age;
    // Frame 0 of the kind's animation, relative to the anchor.
    vuz::core::rect<int> m_frameBox;

private:
    static IDynamicPickups* Pickups();
    // The record's anchor for the actor at (x, y).
    int AnchorX(float x) const;
    int AnchorY(float y) const;
};
