#pragma once

#include "common/base/Singleton.h"
#include "core/vuzArray.h"

class CAttachActor;

// The process-wide pool of the small short-lived actors that others throw,
// shoot or drop. It owns every pooled actor; users hold plain pointers and
// stop using them once they released them or the pool was reset. The pool
// only grows between two resets, which rebuild it between levels.
class CAttachActorManager : public Singleton<CAttachActorManager>
{
public:
    // What a level usually needs at once; more are made on demand.
    static constexpr int PREPARED_ACTORS = 20;

    CAttachActorManager();
    virtual ~CAttachActorManager();

    // The first free actor, or a new one; reset and in use. Never fails.
    CAttachActor* CreateAttachActor();
    // Free again; it keeps its sprite, state and body, which its user
    // removes from the world before.
    void ReleaseAttachActor(CAttachActor* actor);
    // A copy of src in the first free actor other than src, or in a new one;
    // in use when src is. Null for no source.
    CAttachActor* Clone(CAttachActor* src);
    // The actors in use and active, in pool order; rebuilt on each call.
    vuz::core::array<CAttachActor*>& GetActiveAttachActorList();
    // Deletes every actor and prepares fresh ones.
    void Reset();

    vuz::core::array<CAttachActor*> m_pool;
    vuz::core::array<CAttachActor*> m_activeList;

private:
    void Prepare();
    void DeleteAll();
};
