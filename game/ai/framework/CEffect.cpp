#include "ai/framework/CEffect.h"

#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/files/GameFileSystem.h"

AnimObject2D* CEffect::LoadSprite(const char* file)
{
    vuz::io::IFileSystem* files = GetGameFileSystem();
    if (!file || !files || !files->existFile(file))
        return nullptr;
    // A file that is there but does not load (a broken file, no driver for
    // its pictures) fails the effect rather than the program.
    ASpriteManager* manager = ASpriteManager::GetSingleton();
    if (!manager->GetASprite(file) && !manager->CreateASprite(file, file, true))
        return nullptr;
    AnimObject2D* sprite = new AnimObject2D();
    if (!sprite->Load(file, true)) {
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
        slots[i] = nullptr;
    }
}
