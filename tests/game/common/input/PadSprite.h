#pragma once

// The on-screen pad's sprite as the build generates it beside the game. The
// sprite is registered at once, without textures, so that pads drawing on a
// driver that loads no pictures take it from the registry.

#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/input/IPhonePad.h"

#include "game/GeneratedData.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

class PadSprite
{
public:
    void Register()
    {
        Folder.Enter();
        Sprite = ASpriteManager::GetSingleton()->CreateASprite(IPhonePad::SPRITE_FILE, IPhonePad::SPRITE_FILE, false);
        ASSERT_NE(Sprite, nullptr) << generatedDataFile("2d/stick_buttons.bsprite");
    }

    // After the pads, before Root goes.
    void Release()
    {
        Sprite.reset();
        Folder.Leave();
    }

    std::shared_ptr<ASprite> Sprite;

private:
    GameDataFolder Folder;
};

} // namespace test
