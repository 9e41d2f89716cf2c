#pragma once

#include "common/base/Singleton.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"

#include <map>
#include <memory>
#include <string>

class ASprite;

// Shares loaded sprites by name among the objects that draw them. The
// registry holds one reference to each sprite, every user one of its own; a
// sprite goes with its last reference. Textures stay the driver's.
class ASpriteManager : public Singleton<ASpriteManager>
{
public:
    ASpriteManager();
    virtual ~ASpriteManager();

    // Empty when nothing is registered under the name.
    std::shared_ptr<ASprite> GetASprite(const char* name);
    // The entry at that position in name order; empty past the end.
    std::shared_ptr<ASprite> GetASprite(unsigned index);
    // Sprites registered.
    unsigned GetCount() const { return static_cast<unsigned>(m_sprites.size()); }

    // Loads the file and registers it under the name, with every image slot's
    // texture when asked. Empty when the name is taken or a texture fails
    // (nothing is registered then); a malformed file is fatal.
    std::shared_ptr<ASprite> CreateASprite(const char* name, const char* fileName, bool loadTextures);

    // Loads the textures of the empty slots whose file names match the
    // pattern; false at the first that fails, with the earlier ones kept.
    bool LoadSpriteImage(std::shared_ptr<ASprite> sprite, const char* pattern);
    // Each pattern in order, stopping at the first failure.
    bool LoadSpriteImage(std::shared_ptr<ASprite> sprite, const vuz::core::array<vuz::core::stringc>& patterns);

    // Forgets the registry entry; holders keep drawing the sprite, and the
    // next request for its name loads a new one.
    void RemoveASprite(std::shared_ptr<ASprite> sprite);
    void RemoveASprite(const char* name);
    void RemoveAllASprites();

    // Case-sensitive: '?' is any one character, '*' any run of them.
    static bool CompareImageName(const char* pattern, const char* name);

private:
    std::map<std::string, std::shared_ptr<ASprite>> m_sprites;
};
