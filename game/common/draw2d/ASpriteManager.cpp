/*
 * Keeps loaded sprites in a map sorted by name and hands out shared pointers to them. Creation
 * loads the file, then the slot textures if wanted, and enters the sprite in the map only once all
 * of that has succeeded. Textures left out at creation can be filled in later by file-name
 * pattern, through the same slot loader.
 */
#include "common/draw2d/ASpriteManager.h"

#include "common/base/DebugPrint.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/TextureCache.h"

#include <iterator>

namespace {

// Loads the texture of one image slot; its name is stored with forward
// slashes.
bool LoadSlotTexture(ASprite& sprite, int slot)
{
    vuz::core::stringc name = sprite.GetTexNameById(slot);
    for (vuz::u32 i = 0; i < name.size(); ++i)
        if (name[i] == '\\')
            name[i] = '/';
    debug_printf("LOAD TEXTURE: %s\n", name.c_str());
    if (name.empty())
        return false;
    // The result only decides failure; MapTex() is given the name, not the pointer.
    if (!TextureCache::GetSingleton()->getTexture(name.c_str()))
        return false;
    return sprite.MapTex(slot, name);
}

} // namespace

ASpriteManager::ASpriteManager()
{
}

ASpriteManager::~ASpriteManager()
{
    RemoveAllASprites();
}

std::shared_ptr<ASprite> ASpriteManager::GetASprite(const char* name)
{
    if (!name)
        return {};
    const auto entry = m_sprites.find(name);
    return entry == m_sprites.end() ? std::shared_ptr<ASprite>() : entry->second;
}

std::shared_ptr<ASprite> ASpriteManager::GetASprite(unsigned index)
{
    if (index >= m_sprites.size())
        return {};
    // Steps through the map from its start, so the cost grows with the index, and a position
    // shifts when an earlier name is added or removed.
    return std::next(m_sprites.begin(), index)->second;
}

std::shared_ptr<ASprite> ASpriteManager::CreateASprite(const char* name, const char* fileName, bool loadTextures)
{
    if (!name || m_sprites.count(name) != 0)
        return {};
    ASprite* sprite = new ASprite();
    if (!sprite->Load(fileName)) {
        SAFE_DELETE(sprite);
        return {};
    }
    for (int slot = 0; loadTextures && slot < sprite->GetNumberOfImages(); ++slot)
        if (!LoadSlotTexture(*sprite, slot)) {
            SAFE_DELETE(sprite);
            return {};
        }
    // Until here the sprite is a raw pointer, which each early return above has to delete.
    std::shared_ptr<ASprite> shared(sprite);
    m_sprites[name] = shared;
    return shared;
}

bool ASpriteManager::LoadSpriteImage(std::shared_ptr<ASprite> sprite, const char* pattern)
{
    if (!sprite)
        return false;
    for (int slot = 0; slot < sprite->GetNumberOfImages(); ++slot) {
        // Filled and unmatched slots are passed over without counting as failures, so a pattern
        // that matches nothing gives true.
        if (sprite->GetTex(slot) || !CompareImageName(pattern, sprite->GetTexNameById(slot).c_str()))
            continue;
        if (!LoadSlotTexture(*sprite, slot))
            return false;
        debug_printf("LOAD SPRITE IMAGE: %s.\n", sprite->GetTexNameById(slot).c_str());
    }
    return true;
}

bool ASpriteManager::LoadSpriteImage(std::shared_ptr<ASprite> sprite,
                                     const vuz::core::array<vuz::core::stringc>& patterns)
{
    for (vuz::u32 i = 0; i < patterns.size(); ++i) {
        debug_printf("TMPL NAME: %s\n", patterns[i].c_str());
        if (!LoadSpriteImage(sprite, patterns[i].c_str()))
            return false;
    }
    return true;
}

void ASpriteManager::RemoveASprite(std::shared_ptr<ASprite> sprite)
{
    // Compares pointers, not names. Erasing invalidates the iterator, hence the immediate return.
    for (auto entry = m_sprites.begin(); entry != m_sprites.end(); ++entry)
        if (entry->second == sprite) {
            m_sprites.erase(entry);
            return;
        }
}

void ASpriteManager::RemoveASprite(const char* name)
{
    if (name)
        m_sprites.erase(name);
}

void ASpriteManager::RemoveAllASprites()
{
    m_sprites.clear();
}

bool ASpriteManager::CompareImageName(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    for (; *pattern != '*'; ++pattern, ++name) {
        if (!*pattern)
            return !*name;
        if (!*name || (*pattern != '?' && *pattern != *name))
            return false;
    }
    // A run of '*' and '?': each '?' still takes one character.
    for (; *pattern == '*' || *pattern == '?'; ++pattern)
        if (*pattern == '?' && !*name++)
            return false;
    if (!*pattern)
        return true;
    // Each place where this character occurs is tried with the rest of the pattern. For "*.tga"
    // and "a.b.tga", the first '.' fails on 'b' against 't' and the second matches to the end.
    const char literal = *pattern++;
    for (; *name; ++name)
        if (*name == literal && CompareImageName(pattern, name + 1))
            return true;
    return false;
}
