/*
 * Hands out sprites from a pool of objects it owns and takes them back by owner. Names queued by
 * RequestLoadRes reach the objects through LoadRes, CreateAttachActors configures free ones from a
 * record, Update runs those in use and ReleaseAttachActors resets them. LoadRes has to come before
 * the hand-out, since an object refuses a record naming a sprite it has not loaded.
 */
#include "ai/framework/CAttachActorExManager.h"

#include "ai/framework/CAttachActorEx.h"
#include "utility/Math.h"

CAttachActorExManager::CAttachActorExManager()
{
    Build(BASE_POOL);
}

CAttachActorExManager::~CAttachActorExManager()
{
    DeleteAll();
}

void CAttachActorExManager::Build(int count)
{
    for (int i = 0; i < count; ++i)
        m_pool.push_back(new CAttachActorEx());
}

void CAttachActorExManager::DeleteAll()
{
    for (vuz::u32 i = 0; i < m_pool.size(); ++i)
        delete m_pool[i];
    // The objects go before the names, because loaded ones keep pointers into m_names.
    m_pool.clear();
    m_requested.clear();
    m_names.clear();
}

void CAttachActorExManager::Reset()
{
    DeleteAll();
    Build(BASE_POOL);
}

int CAttachActorExManager::LookedAt() const
{
    return m_pool.size() < static_cast<vuz::u32>(BASE_POOL) ? static_cast<int>(m_pool.size()) : BASE_POOL;
}

void CAttachActorExManager::RequestLoadRes(const char* name)
{
    if (!name)
        return;
    m_names.emplace_back(name);
    // List nodes stay put, so this pointer remains valid as more names are queued; a growing array
    // of strings could move the characters.
    m_requested.push_back(m_names.back().c_str());
}

bool CAttachActorExManager::LoadRes()
{
    for (vuz::u32 r = 0; r < m_requested.size(); ++r)
        for (int i = 0; i < LookedAt(); ++i)
            if (!m_pool[i]->TryLoad(m_requested[r], false))
                return false;
    m_requested.clear();
    return true;
}

bool CAttachActorExManager::RequestHugePool()
{
    Build(HUGE_POOL);
    return true;
}

vuz::core::array<CAttachActorEx*> CAttachActorExManager::CreateAttachActors(const AA_PROPERTY& p, int count, int n,
                                                                            const int* values)
{
    vuz::core::array<CAttachActorEx*> out;
    // The scan goes on across the whole request: an object that refused this record would refuse
    // it again. With 0 and 3 in use in a pool of four and count 3, the first turn takes 1, the
    // second takes 2, and the third finds nothing, so two come back.
    vuz::u32 scan = 0;
    for (int k = 0; k < count; ++k) {
        CAttachActorEx* found = nullptr;
        // An object lacking the sprite is passed over and stays free.
        for (; scan < m_pool.size() && !found; ++scan)
            if (!m_pool[scan]->m_bInUse && m_pool[scan]->InitAttachActor(p))
                found = m_pool[scan];
        if (!found)
            break;
        // The test on n also keeps the remainder from dividing by zero; the unsigned casts keep
        // the index from going negative.
        if (values && n > 0)
            found->m_value = values[static_cast<unsigned>(Math::Rand()) % static_cast<unsigned>(n)];
        found->m_bInUse = true;
        found->m_state = CAttachActorEx::PHASE_START;
        out.push_back(found);
    }
    return out;
}

vuz::core::array<CAttachActorEx*> CAttachActorExManager::GetAttachActor(CActor* owner)
{
    vuz::core::array<CAttachActorEx*> out;
    for (int i = 0; i < LookedAt(); ++i)
        if (m_pool[i]->m_bInUse && (!owner || m_pool[i]->m_owner == owner))
            out.push_back(m_pool[i]);
    return out;
}

vuz::core::array<CAttachActorEx*> CAttachActorExManager::GetAttachHurtableActor()
{
    vuz::core::array<CAttachActorEx*> out;
    for (int i = 0; i < LookedAt(); ++i)
        if (m_pool[i]->m_bInUse && m_pool[i]->m_bHurtable)
            out.push_back(m_pool[i]);
    return out;
}

void CAttachActorExManager::ReleaseAttachActors(CActor* owner, int count)
{
    int released = 0;
    for (int i = 0; i < LookedAt(); ++i) {
        // Tested before each object, so a count of 0, or a negative one other than ALL, releases
        // nothing.
        if (count != ALL && released >= count)
            return;
        CAttachActorEx* a = m_pool[i];
        if (a->m_bInUse && (!owner || a->m_owner == owner)) {
            a->Reset();
            ++released;
        }
    }
}

void CAttachActorExManager::Update()
{
    for (vuz::u32 i = 0; i < m_pool.size(); ++i)
        if (m_pool[i]->m_bInUse)
            m_pool[i]->Update();
}
