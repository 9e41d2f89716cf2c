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

void CEffect::DrawRing(AnimObject2D* const* slots, int count, int first)
{
    for (int i = 0; i < count; ++i) {
        AnimObject2D* slot = slots[(first + i) % count];
        if (slot && slot->m_visible)
            slot->Draw();
    }
}

void CEffect::DeleteSprites(AnimObject2D** slots, int count)
{
    for (int i = 0; i < count; ++i) {
        delete slots[i];
        slots[i] = nullptr;
    }
}
