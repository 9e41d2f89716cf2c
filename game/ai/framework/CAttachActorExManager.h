#pragma once

#include "ai/framework/AA_PROPERTY.h"
#include "common/base/Singleton.h"
#include "core/vuzArray.h"

#include <list>
#include <string>

class CActor;
class CAttachActorEx;

// The process-wide pool of CAttachActorEx objects, beside the attached-actor
// pool and reset with it at each level load, so that its bodies live in the
// level's world. Users ask for sprites, load them, and are handed objects
// configured from an AA_PROPERTY, which they release by owner.
//
// It is built with BASE_POOL objects; each RequestHugePool adds HUGE_POOL
// more. The sprite loading, the look-ups and the release see only the first
// BASE_POOL objects; the hand-out and the update see them all.
class CAttachActorExManager : public Singleton<CAttachActorExManager>
{
public:
    static constexpr int BASE_POOL = 40;
    static constexpr int HUGE_POOL = 100;
    // ReleaseAttachActors' count for no limit.
    static constexpr int ALL = -1;

    CAttachActorExManager();
    virtual ~CAttachActorExManager();

    // Queues a sprite file for LoadRes; the name is copied.
    void RequestLoadRes(const char* name);
    // Loads the queued sprites, in order and without textures, into each of
    // the first objects, which show the last; the queue is then emptied.
    // False at the first sprite that does not load, the queue kept.
    bool LoadRes();
    bool RequestHugePool();
    // Up to count free objects, in use and at their start phase; with a
    // value list, each takes a random entry of its first n as its value.
    // Fewer when the pool runs short; none for count <= 0.
    vuz::core::array<CAttachActorEx*> CreateAttachActors(const AA_PROPERTY& p, int count, int n, const int* values);
    // The first objects in use owned by the actor (every one for null).
    vuz::core::array<CAttachActorEx*> GetAttachActor(CActor* owner);
    vuz::core::array<CAttachActorEx*> GetAttachHurtableActor();
    // Resets the first objects in use owned by the actor (any owner for
    // null), at most count of them unless count is ALL.
    void ReleaseAttachActors(CActor* owner, int count);
    void Update();
    // Deletes every object and builds a fresh pool, its bodies in the world
    // that exists now; the requests are dropped.
    void Reset();

    int GetPoolSize() const { return static_cast<int>(m_pool.size()); }
    CAttachActorEx* GetPooled(int i) const { return m_pool[i]; }
    const vuz::core::array<const char*>& GetRequested() const { return m_requested; }

private:
    void Build(int count);
    void DeleteAll();
    int LookedAt() const;

    // Every name ever requested since the last reset: the loaded objects
    // keep pointers into it.
    std::list<std::string> m_names;
    vuz::core::array<const char*> m_requested;
    vuz::core::array<CAttachActorEx*> m_pool;
};
