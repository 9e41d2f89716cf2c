/*
 * Checks that ReleaseAllSingleton deletes the managers in a fixed order and leaves none behind.
 * The first test puts a probe in each manager's place and compares the recorded deletions with the
 * expected list. The second logs, from the destructors of two managers, which others still exist
 * at that moment. The last releases real input and root objects after they have been used.
 */
#include "ai/framework/Physics.h"
#include "app/ReleaseAllSingleton.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/files/BinaryPackageManager.h"
#include "common/input/InputDevice.h"
#include "common/input/InputManager.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/FontManager.h"

#include "StepRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// What still exists when a manager goes.
std::string Survivors()
{
    std::string alive;
    // Instance() only looks, whereas GetSingleton(), which the tests use to make managers, could
    // bring back one already deleted.
    if (InputManager::Instance())
        alive += " input";
    if (ASpriteManager::Instance())
        alive += " sprites";
    if (FontManager::Instance())
        alive += " fonts";
    if (TextureCache::Instance())
        alive += " textures";
    if (Root::Instance())
        alive += " root";
    return alive;
}

class ProbeSpriteManager : public ASpriteManager
{
public:
    // A derived destructor runs before its base's, so the manager still counts itself: with the
    // input gone, the entry reads "sprites: sprites fonts textures root".
    ~ProbeSpriteManager() override { g_log.push_back("sprites:" + Survivors()); }
};

class ProbeFontManager : public FontManager
{
public:
    ~ProbeFontManager() override { g_log.push_back("fonts:" + Survivors()); }
};

} // namespace

TEST(ReleaseAllSingleton, DeletesAllNineInOrder)
{
    using test::DeletionProbe;
    test::StepRecorder recorder;
    // Made in another order than they go.
    new DeletionProbe<InGameMediaPlayer>("media player");
    new DeletionProbe<Root>("root");
    new DeletionProbe<TextureCache>("texture cache");
    new DeletionProbe<BinaryPackageManager>("packages");
    new DeletionProbe<Physics>("physics");
    new DeletionProbe<FontManager>("fonts");
    new DeletionProbe<ASpriteManager>("sprites");
    new DeletionProbe<InputManager>("input");
    new DeletionProbe<CSoundManager>("sound");

    ReleaseAllSingleton();
    EXPECT_EQ(recorder.steps(), (std::vector<std::string>{"sound", "input", "sprites", "fonts", "physics", "packages",
                                                          "texture cache", "root", "media player"}));
    EXPECT_EQ(CSoundManager::Instance(), nullptr);
    EXPECT_EQ(Physics::Instance(), nullptr);
    EXPECT_EQ(BinaryPackageManager::Instance(), nullptr);
    EXPECT_EQ(InGameMediaPlayer::Instance(), nullptr);
    // Survivors covers the five managers not checked above, which makes nine.
    EXPECT_EQ(Survivors(), "");
}

TEST(SpriteSingletons, GoAfterTheInputAndBeforeTheTextureCacheAndRoot)
{
    // The log is shared by the whole process, so entries from a repeated run would break the
    // comparison.
    g_log.clear();
    InputManager::GetSingleton();
    // No pointer is kept: ReleaseAllSingleton finds the probe as the manager's instance and
    // deletes it.
    new ProbeSpriteManager();
    new ProbeFontManager();
    TextureCache::GetSingleton();
    Root::GetSingleton();

    ReleaseAllSingleton();
    EXPECT_EQ(g_log, (std::vector<std::string>{"sprites: sprites fonts textures root", "fonts: fonts textures root"}));
    EXPECT_EQ(Survivors(), "");
}

TEST(ReleaseAllSingleton, DeletesTheInputManagerAndRoot)
{
    InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, "KEYBOARD_0");
    Root::GetSingleton()->GetKeyBoard();
    ReleaseAllSingleton();
    EXPECT_EQ(InputManager::Instance(), nullptr);
    EXPECT_EQ(Root::Instance(), nullptr);
}
