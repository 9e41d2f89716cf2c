#pragma once

// The data the build generates beside the game (GAME_DATA_DIR). A test enters
// the game's folder, where the game finds "data/..." as the program does, and
// only reads there. Whatever Root lacks for loading is lent for the test: a
// headless device for the file system and a null driver that makes textures.

#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/runtime/Root.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"

#include "DrivenClock.h"
#include "engine/io/CurrentDirectory.h"
#include "engine/video/TexturingNullDriver.h"

#include <gtest/gtest.h>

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

class GameDataFolder
{
public:
    void Enter()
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
    }

    // After whatever holds sprites, before Root goes: the sprites go first.
    void Leave()
    {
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

private:
    CurrentDirectory Here;
    vuz::VuzDevice* LentDevice = nullptr;
    TexturingNullDriver* LentDriver = nullptr;
};

} // namespace test
