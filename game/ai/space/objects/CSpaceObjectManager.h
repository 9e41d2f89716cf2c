#pragma once

#include "ai/framework/CActor.h"
#include "core/vuzArray.h"

class CSpaceObject;
class CSpaceRing;

// The race's track list and object pool: the level hands it every object
// record (kept as a track entry, sorted nearest first) and it shows them
// through at most 60 reusable objects, each player's block of the pool
// walking the whole list in that player's view. It also places each
// player's rings ahead of the hero, and hides an object hit in one view
// from the other. Never drawn; always active.
class CSpaceObjectManager : public CActor
{
public:
    static constexpr int MAX_OBJECTS = 60;
    static constexpr int MAX_RINGS = 40;
    static constexpr int PLAYER_COUNT = 2;
    static constexpr int CLASS_ID = 34;
    static constexpr int CLASS_RING = 23;
    // Track units between rings while objects remain, and toward the finish.
    static constexpr float RING_SPACING = -1000.0f;
    static constexpr float FINAL_RING_SPACING = -200.0f;

    struct SpaceObjProperty
    {
        int classId;
        float trackAngle;
        float trackDistance;
        bool bCollided;
    };

    CSpaceObjectManager();
    ~CSpaceObjectManager() override;

    void Draw() override {}
    bool Init(const short* record) override;
    void Reset() override;
    void Update() override;
    bool CheckActivate(float, float) override { return true; }
    bool CheckInActivate(float, float) override { return false; }
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    // The record becomes a track entry; a new pooled object, or null once
    // the pool is full.
    CSpaceObject* AddSpaceObject(short* record);
    // A new ring for the first player with room, null when both lists are
    // full (the second one counts only with two players); the record is not
    // read.
    CSpaceRing* AddSpaceRing(short* record);
    // The loader deletes an object or ring whose loading failed: the pool
    // lets go of it first. Its track entry stays. Unknown actors are ignored.
    void ForgetSpaceActor(const CActor* actor);
    void ManageSpaceObjects();
    void ManageSpaceRings();
    void SetSpaceObjCollided(float distance, float angle);
    void SetRingsInvisible(int player);
    void SetAllObjectsInvisible();

    // A player's block of the pool: [first, first + size).
    void GetPoolBlock(int player, int& first, int& size) const;

    CSpaceObject* m_objects[MAX_OBJECTS];
    int m_objectCursor[PLAYER_COUNT];
    int m_objectCount;
    CSpaceRing* m_rings[MAX_RINGS][PLAYER_COUNT];
    int m_ringCursor[PLAYER_COUNT];
    int m_ringCount[PLAYER_COUNT];
    vuz::core::array<SpaceObjProperty> m_properties;
    int m_propertyCursor[PLAYER_COUNT];
    float m_nextRingDistance[PLAYER_COUNT];
    float m_ringSpacing[PLAYER_COUNT];
    bool m_bObjectsExhausted[PLAYER_COUNT];
    float m_farthestDepth;

private:
    void HandOut(int player);
    void StartFinishRun(int player);
    static int PlayerCount();
};
