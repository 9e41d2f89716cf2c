/*
 * Shows a long list of track entries through a small pool of reusable objects, and lays rings
 * ahead of each player. Distances run downward: farther along the track is a smaller number, so
 * nearest first means largest first. Both players share the entry list, but each has separate
 * cursors, a pool block and ring settings. Each update hands out objects first and rings second.
 * That order lets the finish run, begun when a player's entries are used up and the block has
 * passed, place its rings in the same frame.
 */
#include "ai/space/objects/CSpaceObjectManager.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/rings/CSpaceRing.h"
#include "ai/space/track/SpaceTrack.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/base/GameAssert.h"

#include <cstring>

CSpaceObjectManager::CSpaceObjectManager() { CSpaceObjectManager::Init(); }

CSpaceObjectManager::~CSpaceObjectManager() { m_properties.clear(); }

int CSpaceObjectManager::PlayerCount()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayerCount() : 0;
}

bool CSpaceObjectManager::Init()
{
    std::memset(m_objects, 0, sizeof m_objects);
    std::memset(m_rings, 0, sizeof m_rings);
    m_objectCount = 0;
    for (int p = 0; p < PLAYER_COUNT; ++p) {
        m_objectCursor[p] = 0;
        m_ringCursor[p] = 0;
        m_ringCount[p] = 0;
        m_propertyCursor[p] = 0;
        m_nextRingDistance[p] = 0.0f;
        m_ringSpacing[p] = RING_SPACING;
        m_bObjectsExhausted[p] = false;
    }
    m_farthestDepth = 0.0f;
    RefreshLua();
    m_properties.clear();
    return true;
}

void CSpaceObjectManager::RefreshLua()
{
    static bool loaded = false;
    ReadClassTuning(loaded, ReadSpaceObjectTuning);
}

bool CSpaceObjectManager::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    for (int p = 0; p < PLAYER_COUNT; ++p)
        m_nextRingDistance[p] = DISTANCE_PER_DEPTH * m_params[RECORD_POSY];
    return true;
}

void CSpaceObjectManager::Reset()
{
    // The base reset is not run: the manager has nothing of its own there.
    for (int p = 0; p < PLAYER_COUNT; ++p) {
        m_propertyCursor[p] = 0;
        m_nextRingDistance[p] = DISTANCE_PER_DEPTH * m_params[RECORD_POSY];
        m_ringSpacing[p] = RING_SPACING;
    }
    // HandOut skips marked entries, so hits from an earlier run must not carry over.
    for (vuz::u32 i = 0; i < m_properties.size(); ++i)
        m_properties[i].bCollided = false;
}

bool CSpaceObjectManager::Release()
{
    // Only the entry list is emptied here. The pooled objects and rings are not deleted.
    m_properties.clear();
    return CActor::Release();
}

void CSpaceObjectManager::Update()
{
    if (!m_bActive)
        return;
    ManageSpaceObjects();
    ManageSpaceRings();
}

CSpaceObject* CSpaceObjectManager::AddSpaceObject(short* record)
{
    const float depth = SpaceTrack::RecordDepth(record[RECORD_POSY]);
    // Farther means smaller, so this keeps the minimum. Depths of -40, -100 and -70 leave -100,
    // and the race length shown by the HUD moves with it.
    if (depth < m_farthestDepth) {
        m_farthestDepth = depth;
        HUD_WHOLE_DISTANCE = depth + SPACE_RINGS_LAST_DIS;
    }
    SpaceObjProperty entry;
    entry.classId = record[RECORD_CLASS_ID];
    entry.trackAngle = SpaceTrack::RecordAngle(record[RECORD_POSX], m_spawnPos.X);
    entry.trackDistance = DISTANCE_PER_DEPTH * depth;
    entry.bCollided = false;
    // Nearest first; equal distances keep their file order.
    vuz::u32 at = 0;
    // With entries at -200, -500, -500 and -900, a new -500 steps past three of them and goes in
    // at index 3.
    while (at < m_properties.size() && m_properties[at].trackDistance >= entry.trackDistance)
        ++at;
    m_properties.insert(entry, at);

    // The entry is already in the list, so a record that gets no object of its own is still shown
    // by a recycled one.
    if (m_objectCount >= MAX_OBJECTS)
        return nullptr;
    CSpaceObject* object = new CSpaceObject();
    m_objects[m_objectCount++] = object;
    return object;
}

CSpaceRing* CSpaceObjectManager::AddSpaceRing(short*)
{
    // The second list takes rings only in a race of two or more.
    int player = 0;
    // List 0 fills up before list 1 gets a ring: in a race of two, the 41st ring is the first one
    // for player 1.
    if (m_ringCount[0] >= MAX_RINGS) {
        if (PlayerCount() < 2 || m_ringCount[1] >= MAX_RINGS)
            return nullptr;
        player = 1;
    }
    CSpaceRing* ring = new CSpaceRing();
    m_rings[m_ringCount[player]++][player] = ring;
    return ring;
}

void CSpaceObjectManager::ForgetSpaceActor(const CActor* actor)
{
    for (int i = 0; i < m_objectCount; ++i) {
        if (m_objects[i] != actor)
            continue;
        // Closing the gap keeps the used slots contiguous from 0 to the count. The loops over the
        // pool call through those slots without a null check.
        for (int j = i + 1; j < m_objectCount; ++j)
            m_objects[j - 1] = m_objects[j];
        m_objects[--m_objectCount] = nullptr;
        return;
    }
    for (int p = 0; p < PLAYER_COUNT; ++p) {
        for (int i = 0; i < m_ringCount[p]; ++i) {
            if (m_rings[i][p] != actor)
                continue;
            for (int j = i + 1; j < m_ringCount[p]; ++j)
                m_rings[j - 1][p] = m_rings[j][p];
            m_rings[--m_ringCount[p]][p] = nullptr;
            return;
        }
    }
}

void CSpaceObjectManager::GetPoolBlock(int player, int& first, int& size) const
{
    const int players = PlayerCount();
    // Whole division: 7 objects and two players give blocks 0-2 and 3-5, and index 6 is in
    // neither. No players gives size 0, which also avoids dividing by zero.
    size = players > 0 ? m_objectCount / players : 0;
    first = player * size;
}

void CSpaceObjectManager::ManageSpaceObjects()
{
    const int players = PlayerCount();
    if (m_objectCount < 1 || players < 1)
        return;
    for (int p = 0; p < players && p < PLAYER_COUNT; ++p)
        if (!m_bObjectsExhausted[p])
            HandOut(p);
}

void CSpaceObjectManager::HandOut(int player)
{
    int first = 0;
    int size = 0;
    GetPoolBlock(player, first, size);
    if (size < 1)
        return;
    const int count = static_cast<int>(m_properties.size());
    // Both cursors are references into the members, so the walk resumes next frame where it
    // stopped.
    int& cursor = m_propertyCursor[player];
    int& slot = m_objectCursor[player];
    while (cursor < count) {
        // An entry already hit in the other view is stepped over without using up an object.
        while (cursor < count && m_properties[cursor].bCollided)
            ++cursor;
        if (cursor >= count)
            break;
        const SpaceObjProperty& entry = m_properties[cursor];
        // Objects are reused in the order they were handed out, so if this one is still in play
        // the walk stops. Neither cursor has moved, and the same entry is offered to the same
        // object next frame.
        if (!m_objects[first + slot]->ResetIfPassed(entry.classId, entry.trackAngle, entry.trackDistance, player))
            break;
        ++cursor;
        slot = (slot + 1) % size;
    }
    if (cursor < count)
        return;
    // The list is used up, but the last objects may still be ahead of the hero. The finish run
    // waits until the whole block has passed.
    for (int i = first; i < first + size; ++i)
        if (!m_objects[i]->CheckifPassed())
            return;
    StartFinishRun(player);
}

void CSpaceObjectManager::StartFinishRun(int player)
{
    m_ringCursor[player] = 0;
    // Final rings start at the farthest entry. If that lies at -5000, they go to -5000, -5200,
    // -5400 and so on.
    m_nextRingDistance[player] = DISTANCE_PER_DEPTH * m_farthestDepth;
    m_ringSpacing[player] = FINAL_RING_SPACING;
    // Marking the rings as passed, even those still in view, lets ManageSpaceRings take them all
    // for the finish.
    for (int i = 0; i < m_ringCount[player]; ++i)
        m_rings[i][player]->m_bPassed = true;
    // Stops HandOut for this player, so the finish run is set up once, and makes rings placed from
    // now on final ones.
    m_bObjectsExhausted[player] = true;
}

void CSpaceObjectManager::ManageSpaceRings()
{
    for (int p = 0; p < PLAYER_COUNT; ++p) {
        const int count = m_ringCount[p];
        if (count < 1)
            return;
        const int start = m_ringCursor[p];
        int i = start;
        // Goes round the list at most once. With 4 rings, the cursor at 2 and ring 0 still in
        // play, rings 2 and 3 get d and d - 1000; the cursor ends at 0 and the next distance is d
        // - 2000.
        do {
            CSpaceRing* ring = m_rings[i][p];
            if (!ring->ResetIfPassed(CLASS_RING, 0.0f, m_nextRingDistance[p], p))
                break;
            // Must follow ResetIfPassed, which clears the flag through the ring's Init.
            if (m_bObjectsExhausted[p])
                ring->m_bFinalRing = true;
            m_nextRingDistance[p] += m_ringSpacing[p];
            i = (i + 1) % count;
        } while (i != start);
        m_ringCursor[p] = i;
    }
}

void CSpaceObjectManager::SetSpaceObjCollided(float distance, float angle)
{
    if (PlayerCount() <= 1)
        return;
    SpaceObjProperty* entry = nullptr;
    for (vuz::u32 i = 0; i < m_properties.size() && !entry; ++i)
        if (m_properties[i].trackDistance == distance)
            entry = &m_properties[i];
    if (!entry)
        return;
    // The mark covers a view that has not reached this entry yet; the loop below covers an object
    // that is already showing it.
    entry->bCollided = true;
    for (int i = 0; i < m_objectCount; ++i)
        if (m_objects[i]->IsNeedSetCollided(distance, angle))
            return;
}

void CSpaceObjectManager::SetRingsInvisible(int player)
{
    const int heroCount = PlayerCount();
    GAME_ASSERT_TEXT_AT(player >= 0 && player <= heroCount, "objectID >= 0 && objectID <= heroCount", __LINE__);
    // The check lets the player count itself through; there are no rings there.
    if (player >= PLAYER_COUNT)
        return;
    for (int i = 0; i < m_ringCount[player]; ++i)
        m_rings[i][player]->m_visible = false;
}

void CSpaceObjectManager::SetAllObjectsInvisible()
{
    for (int i = 0; i < m_objectCount; ++i)
        m_objects[i]->m_visible = false;
    for (int p = 0; p < PLAYER_COUNT; ++p)
        for (int i = 0; i < m_ringCount[p]; ++i)
            m_rings[i][p]->m_visible = false;
}
