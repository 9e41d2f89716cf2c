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

#include <filesystem>
#include <set>
#include <string>
#include <vector>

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

// The game's folder seen through links in `into`, with the files named
// (paths from the game's folder, "data/2d/cow.bsprite") missing there: the
// folders on their way are real folders of links to everything else.
inline void linkGameFolderWithout(const std::filesystem::path& into, const std::vector<std::string>& missing)
{
    namespace fs = std::filesystem;
    const fs::path game(gameFolder());
    std::set<fs::path> opened = {fs::path()};
    const std::set<fs::path> gone(missing.begin(), missing.end());
    for (const fs::path& file : gone)
        for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path())
            opened.insert(folder);
    for (const fs::path& folder : opened) {
        fs::create_directories(into / folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(game / folder)) {
            const fs::path relative = folder / entry.path().filename();
            if (!opened.count(relative) && !gone.count(relative))
                fs::create_symlink(entry.path(), into / relative);
        }
    }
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
