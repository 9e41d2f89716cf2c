/*
 * Shared helpers with which effects load, start, advance, draw and delete pooled sprites. LoadRing
 * fills the slots, StartSlot makes one busy and visible, UpdateRing advances them until their
 * animations end, and DrawRing shows the visible ones.
 */
#include "ai/framework/CEffect.h"

#include "common/draw2d/AnimObject2D.h"

AnimObject2D* CEffect::LoadSprite(const char* file)
{
    // A file that is missing or does not load (broken, no driver for its
    // pictures) fails the effect rather than the program.
    AnimObject2D* sprite = new AnimObject2D();
    if (!sprite->TryLoad(file, true)) {
        delete sprite;
        return nullptr;
    }
    sprite->m_playing = false;
    sprite->m_visible = false;
    return sprite;
}

bool CEffect::UpdateSlot(AnimObject2D* slot, int anim, float ms)
{
    slot->Update(ms);
    if (!slot->m_playing)
        return false;
    if (!slot->HasEnded())
        return true;
    slot->m_playing = false;
    slot->m_visible = false;
    slot->SetAnimation(anim, 1, true);
    return false;
}

bool CEffect::UpdateRing(AnimObject2D* const* slots, int count, int anim, float ms)
{
    bool busy = false;
    // There is no early exit once a busy slot is found, because every slot still needs its update.
    for (int i = 0; i < count; ++i)
        if (slots[i] && UpdateSlot(slots[i], anim, ms))
            busy = true;
    return busy;
}

bool CEffect::LoadRing(AnimObject2D** slots, int count, const char* file, int anim, int loops)
{
    for (int i = 0; i < count; ++i) {
        slots[i] = LoadSprite(file);
        if (!slots[i]) {
            // Deletes the entries not yet reached as well, so on entry the array must hold nulls
            // there, or sprites it owns.
            DeleteSprites(slots, count);
            return false;
        }
        slots[i]->SetAnimation(anim, loops, true);
    }
    return true;
}

void CEffect::DrawRing(AnimObject2D* const* slots, int count, int first)
{
    for (int i = 0; i < count; ++i) {
        // With count 5 and first 3 the order is 3, 4, 0, 1, 2.
        AnimObject2D* slot = slots[(first + i) % count];
        if (slot && slot->m_visible)
            slot->Draw();
    }
}

void CEffect::StartSlot(AnimObject2D* slot, float x, float y, float z)
{
    slot->m_playing = true;
    slot->m_visible = true;
    slot->m_pos = vuz::core::vector3df(x, y, z);
}

void CEffect::DeleteSprites(AnimObject2D** slots, int count)
{
    for (int i = 0; i < count; ++i) {
        delete slots[i];
        // Nulling the slot makes a second call harmless.
        slots[i] = nullptr;
    }
}
