/*
 * Keeps one pool actor as a template, clones it for each launch and hands the clones back to the
 * pool when they leave play. A template must be taken before the first launch. The passes for
 * updating, drawing and upkeep then work on the same array of clones. Removal runs backwards
 * through that array, so erasing an entry never shifts one still to be visited.
 */
#include "ai/lab/egg/AttachCloneList.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"

AttachCloneList::AttachCloneList(bool withBody) : m_withBody(withBody), m_template(nullptr) {}

AttachCloneList::~AttachCloneList()
{
    Release();
}

CAttachActor* AttachCloneList::TakeTemplate(CActor* owner, int autoAimMask)
{
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    if (m_template)
        pool->ReleaseAttachActor(m_template);
    m_template = pool->CreateAttachActor();
    m_template->m_owner = owner;
    m_template->m_autoAimMask = autoAimMask;
    return m_template;
}

CAttachActor* AttachCloneList::Launch(const vuz::core::vector2df& at, CState* state)
{
    if (!m_template || !state)
        return nullptr;
    CAttachActor* copy = m_template->Clone();
    if (!copy)
        return nullptr;
    // The spawn point has to be in place before the activation that uses it. The state comes after
    // both, so its Enter has the last word on the position.
    copy->m_spawnPos = at;
    copy->Activate();
    copy->ChangeState(state);
    if (m_withBody)
        if (Physics* physics = Physics::Instance())
            physics->AddActor(copy);
    m_clones.push_back(copy);
    return copy;
}

void AttachCloneList::UpdateAll()
{
    for (vuz::u32 i = 0; i < m_clones.size(); ++i)
        m_clones[i]->Update();
}

void AttachCloneList::DrawAll()
{
    for (vuz::u32 i = 0; i < m_clones.size(); ++i)
        m_clones[i]->Draw();
}

void AttachCloneList::Upkeep(float cx, float cy, UpkeepPolicy policy)
{
    for (int i = Count() - 1; i >= 0; --i) {
        CAttachActor* copy = m_clones[i];
        if (policy != UPKEEP_ONLY_INACTIVE && copy->m_bActive && copy->CheckInActivate(cx, cy)) {
            if (policy == UPKEEP_RELEASE_OUT_OF_VIEW) {
                // The copy has left the list here, so the loop must skip the inactive test below,
                // which could return it a second time.
                ReturnAt(i);
                continue;
            }
            copy->InActivate();
        }
        if (!copy->m_bActive)
            ReturnAt(i);
    }
}

void AttachCloneList::InActivateAll()
{
    for (int i = Count() - 1; i >= 0; --i) {
        m_clones[i]->InActivate();
        ReturnAt(i);
    }
}

void AttachCloneList::Release()
{
    // The pool may have gone first at exit; it deleted every copy then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    if (pool) {
        for (int i = Count() - 1; i >= 0; --i)
            ReturnAt(i);
        pool->ReleaseAttachActor(m_template);
    }
    m_clones.clear();
    m_template = nullptr;
}

void AttachCloneList::ReturnAt(int index)
{
    CAttachActor* copy = m_clones[index];
    if (CAttachActorManager* pool = CAttachActorManager::Instance())
        pool->ReleaseAttachActor(copy);
    if (m_withBody)
        if (Physics* physics = Physics::Instance())
            physics->RemoveActor(copy);
    // Erasing closes the gap and moves the later entries down by one: with five copies, removing
    // index 2 puts the old 3 at 2. Callers therefore count down.
    m_clones.erase(static_cast<vuz::u32>(index));
}
