/*
 * Keeps actors for reuse, with m_bInUse as the mark that tells a taken one from a free one.
 * Creating and cloning search the pool from the front and append a new actor when none is free;
 * releasing only clears the mark, so an actor's address holds until Reset or destruction deletes
 * it.
 */
#include "ai/framework/CAttachActorManager.h"

#include "ai/framework/CAttachActor.h"

CAttachActorManager::CAttachActorManager()
{
    Prepare();
}

CAttachActorManager::~CAttachActorManager()
{
    DeleteAll();
}

void CAttachActorManager::Prepare()
{
    for (int i = 0; i < PREPARED_ACTORS; ++i)
        m_pool.push_back(new CAttachActor(nullptr, CAttachActor::DEFAULT_BOUNCE));
}

void CAttachActorManager::DeleteAll()
{
    for (vuz::u32 i = m_pool.size(); i > 0; --i)
        delete m_pool[i - 1];
    m_pool.clear();
    // The list still points at the actors just deleted, so it must be emptied with the pool.
    m_activeList.clear();
}

void CAttachActorManager::Reset()
{
    DeleteAll();
    Prepare();
}

CAttachActor* CAttachActorManager::CreateAttachActor()
{
    CAttachActor* actor = nullptr;
    for (vuz::u32 i = 0; i < m_pool.size() && !actor; ++i)
        if (!m_pool[i]->m_bInUse)
            actor = m_pool[i];
    if (!actor) {
        actor = new CAttachActor(nullptr, CAttachActor::DEFAULT_BOUNCE);
        m_pool.push_back(actor);
    }
    actor->ResetActorState();
    // Set after the reset, so the mark stands whatever the reset does to the actor's fields.
    actor->m_bInUse = true;
    return actor;
}

void CAttachActorManager::ReleaseAttachActor(CAttachActor* actor)
{
    if (actor)
        actor->m_bInUse = false;
}

CAttachActor* CAttachActorManager::Clone(CAttachActor* src)
{
    if (!src)
        return nullptr;
    // A free source is not its own copy.
    for (vuz::u32 i = 0; i < m_pool.size(); ++i) {
        CAttachActor* slot = m_pool[i];
        if (!slot->m_bInUse && slot != src) {
            slot->CopyFrom(*src);
            return slot;
        }
    }
    // Reached when src is the only free actor, too. A copy of a free source is itself free, so a
    // later CreateAttachActor may hand it out.
    CAttachActor* copy = new CAttachActor(*src);
    m_pool.push_back(copy);
    return copy;
}

// The reference is to one shared member: another call replaces what an earlier caller sees through
// it.
vuz::core::array<CAttachActor*>& CAttachActorManager::GetActiveAttachActorList()
{
    // Keeps its storage from call to call.
    m_activeList.set_used(0);
    for (vuz::u32 i = 0; i < m_pool.size(); ++i)
        if (m_pool[i]->m_bInUse && m_pool[i]->m_bActive)
            m_activeList.push_back(m_pool[i]);
    return m_activeList;
}
