#pragma once

// The on-screen pad's sprite as the build generates it beside the game
// (GAME_DATA_DIR). The test runs in the game's folder, where the pad finds
// "data/2d/stick_buttons.bsprite" as the program does, and only reads there.
// Whatever Root lacks for loading it is lent for the test: a headless device
// for the file system and a null driver that makes textures. The sprite is
// also registered at once, without textures, so that pads drawing on a
// driver that loads no pictures take it from the registry.

#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/input/IPhonePad.h"
#include "common/runtime/Root.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"

#include "DrivenClock.h"
#include "engine/io/CurrentDirectory.h"
#include "engine/video/TexturingNullDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

inline std::string generatedDataFile(const std::string& relative)
{
    return std::string(GAME_DATA_DIR) + "/" + relative;
}

// The folder the game runs in.
inline std::string gameFolder()
{
    return generatedDataFile("..");
}

class PadSprite
{
public:
    void Register()
    {
        ASSERT_TRUE(Here.change(gameFolder())) << gameFolder();
        Root* root = Root::GetSingleton();
        if (!root->m_device) {
            useHeadlessSDL();
            vuz::SVuzCreationParameters parameters;
            parameters.driverType = vuz::video::EDT_NULL;
            LentDevice = vuz::createDeviceEx(parameters);
            ASSERT_NE(LentDevice, nullptr);
            root->m_device = LentDevice;
        }
        if (!root->m_driver) {
            LentDriver = new TexturingNullDriver(root->m_device->getFileSystem());
            root->m_driver = LentDriver;
        }
        Sprite = ASpriteManager::GetSingleton()->CreateASprite(IPhonePad::SPRITE_FILE, IPhonePad::SPRITE_FILE, false);
        ASSERT_NE(Sprite, nullptr) << generatedDataFile("2d/stick_buttons.bsprite");
    }

    // After the pads, before Root goes.
    void Release()
    {
        Sprite.reset();
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        if (LentDriver) {
            Root::GetSingleton()->m_driver = nullptr;
            LentDriver->drop();
            LentDriver = nullptr;
        }
        if (LentDevice) {
            Root::GetSingleton()->m_device = nullptr;
            LentDevice->drop();
            LentDevice = nullptr;
        }
    }

    std::shared_ptr<ASprite> Sprite;

private:
    CurrentDirectory Here;
    vuz::VuzDevice* LentDevice = nullptr;
    TexturingNullDriver* LentDriver = nullptr;
};

} // namespace test
