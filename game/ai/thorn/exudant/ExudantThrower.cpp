/*
 * Keeps a list of heap-allocated blobs and takes each through its life. Add appends it out of
 * play, Throw gives it a place and motion, ActivateDue gives it a physics body once its delay has
 * passed, and InActivateDone takes that body away again. The list owns the blobs until Release,
 * which must take the bodies of active ones out of the physics world before deleting them.
 */
#include "ai/thorn/exudant/ExudantThrower.h"

#include "ai/framework/Physics.h"
#include "ai/thorn/exudant/CExudant.h"
#include "common/base/SafeDelete.h"
#include "utility/Math.h"

const int CExudantThrower::LAUNCH_DELAYS[LAUNCH_DELAY_COUNT] = {60, 120, 180, 240, 280, 320, 360, 400};

bool CExudantThrower::Add(const short* record, int kind, int launchDelay, CVulnus* wound)
{
    CExudant* blob = new CExudant();
    if (!blob->Init(record)) {
        delete blob;
        return false;
    }
    blob->m_kind = kind;
    blob->m_bRemoved = true;
    blob->m_launchDelay = launchDelay;
    blob->m_vulnus = wound;
    m_blobs.push_back(blob);
    return true;
}

void CExudantThrower::Throw(CExudant* blob, const vuz::core::vector2df& from, float vx, float vy, float ay, bool show)
{
    blob->m_spawnPos = from;
    blob->SetPosition(from.X, from.Y, 0.0f);
    blob->SetV(vx, vy);
    blob->SetA(0.0f, ay);
    if (show) {
        blob->m_visible = true;
        blob->m_playing = true;
    }
    blob->m_bRemoved = false;
}

int CExudantThrower::RandomOffset(int span)
{
    return span > 0 ? Math::Rand() % span : 0;
}

void CExudantThrower::ActivateDue(float cx, float cy, int elapsedMs)
{
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_blobs.size(); ++i) {
        CExudant* blob = m_blobs[i];
        // With 130 ms elapsed, delays of 60 and 120 have passed while 180 still waits. Skipping
        // active blobs keeps a body from being added twice.
        if (!blob->CheckActivate(cx, cy) || blob->m_bActive || blob->m_launchDelay > elapsedMs)
            continue;
        blob->InitActorColBox();
        blob->Activate();
        if (physics)
            physics->AddActor(blob);
    }
}

bool CExudantThrower::InActivateDone(float cx, float cy)
{
    Physics* physics = Physics::Instance();
    bool allDone = true;
    for (vuz::u32 i = 0; i < m_blobs.size(); ++i) {
        CExudant* blob = m_blobs[i];
        // One blob that answers no settles the result, but the loop goes on so that later ones are
        // still taken out.
        if (!blob->CheckInActivate(cx, cy)) {
            allDone = false;
            continue;
        }
        // Already out, so its body must not be removed again; it still counts as done.
        if (!blob->m_bActive)
            continue;
        blob->InActivate();
        if (physics)
            physics->RemoveActor(blob);
    }
    // An empty list also gives true.
    return allDone;
}

void CExudantThrower::Update()
{
    for (vuz::u32 i = 0; i < m_blobs.size(); ++i)
        m_blobs[i]->Update();
}

void CExudantThrower::Draw()
{
    for (vuz::u32 i = 0; i < m_blobs.size(); ++i)
        m_blobs[i]->Draw();
}

void CExudantThrower::Release()
{
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_blobs.size(); ++i) {
        // One still in play leaves no body behind in the world.
        if (m_blobs[i]->m_bActive && physics)
            physics->RemoveActor(m_blobs[i]);
        SAFE_DELETE(m_blobs[i]);
    }
    // Leaves no stale pointers, so the Release in the destructor finds nothing to do after an
    // earlier one.
    m_blobs.clear();
}

CExudant* CExudantThrower::FirstOfKind(int kind) const
{
    for (vuz::u32 i = 0; i < m_blobs.size(); ++i)
        if (m_blobs[i]->m_kind == kind)
            return m_blobs[i];
    return nullptr;
}
