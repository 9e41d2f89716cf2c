/*
 * Throws small bursts of spinning tyres from a fixed ring of sprites and moves them under gravity
 * until they reach the level's bottom. Play starts slots from m_next on and gives them their
 * speeds; Update moves the slots marked playing and frees the fallen ones. Nothing is thrown until
 * LoadEffect has filled the slots.
 */
#include "ai/framework/CTyreEffect.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/IActorLevel.h"
#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

namespace {
const int TYRE_SPRITE = 4;
// Tyres in a burst: 0 to MAX_TYRES_PER_BURST - 1.
const int MAX_TYRES_PER_BURST = 4;
} // namespace

CTyreEffect::CTyreEffect() : CEffect(TQ_EFFECT_TYRE), m_vx(), m_vy(), m_next(0), m_slots() {}

CTyreEffect::~CTyreEffect()
{
    UnloadEffect();
}

bool CTyreEffect::LoadEffect()
{
    UnloadEffect();
    // Each tyre spins as long as it flies.
    return LoadRing(m_slots, POOL_SIZE, GetSpriteName(TYRE_SPRITE), 0, -1);
}

void CTyreEffect::UnloadEffect()
{
    DeleteSprites(m_slots, POOL_SIZE);
    m_next = 0;
    m_bActive = false;
}

void CTyreEffect::Update(float ms)
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    if (IActorLevel* level = IActorLevel::Current())
        level->GetLevelArea(left, top, right, bottom);
    const float t = ms / 1000.0f;
    bool busy = false;
    for (int i = 0; i < POOL_SIZE; ++i) {
        AnimObject2D* slot = m_slots[i];
        if (!slot || !slot->m_playing)
            continue;
        const float vy = m_vy[i] + GRAVITY * t;
        // The mean of the old and new speed keeps the fall the same for any step length: from -770
        // px/s, 100 ms gives -570 and lifts the tyre 67 px.
        const float y = slot->m_pos.Y + t * (m_vy[i] + vy) / 2.0f;
        if (y >= bottom) {
            slot->m_playing = false;
            slot->m_visible = false;
        } else {
            slot->m_pos = vuz::core::vector3df(slot->m_pos.X + t * m_vx[i], y, 0.0f);
            busy = true;
        }
        m_vy[i] = vy;
        slot->Update(ms);
    }
    m_bActive = busy;
}

void CTyreEffect::Draw()
{
    DrawRing(m_slots, POOL_SIZE, m_next);
}

void CTyreEffect::Play(float x, float y, float z, int flags)
{
    KeepRequest(x, y, z, flags);
    const int count = Math::Rand() % MAX_TYRES_PER_BURST;
    for (int n = 0; n < count; ++n) {
        AnimObject2D* slot = m_slots[m_next];
        // m_next stays put here, so a busy slot drops the rest of the burst and the tyre in flight
        // goes on.
        if (!slot || slot->m_playing)
            continue;
        m_bActive = true;
        StartSlot(slot, x, y, z);
        // A roll of 7 gives (7 - 5) * 120 = 240 px/s.
        m_vx[m_next] = static_cast<float>((Math::Rand() % 10 - 5) * 120);
        m_vy[m_next] = static_cast<float>((Math::Rand() % 10) * -110);
        m_next = (m_next + 1) % POOL_SIZE;
    }
}
