/*
 * Drives the real application through start-up, option loading and saving, update mounting, frame
 * updates, drawing, task handling and shut-down, and checks the global state each step leaves
 * behind. The fixture wires a headless device into the Root singleton and creates the application
 * but does not start it, so a test can first write files or change globals and then call
 * startUp(). Settings live in globals and singletons, the stored record sits in Game, and
 * option.sav lies in a temporary folder; the option tests compare these three. Teardown runs the
 * shut-down sequence unless the test already did, then resets the globals that outlive it.
 */
#include "NothingAlive.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"
#include "app/CApplication.h"
#include "app/ExampleEventReceiver.h"
#include "common/draw2d/FadeInOut.h"
#include "app/IGMEditor.h"
#include "app/ReleaseAllSingleton.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/files/BinaryPackageManager.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"
#include "io/DurableFile.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "nodes/BCTextSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"
#include "states/TaskSaveError.h"
#include "video/CCommonGLDriver.h"
#include "video/CNullDriver.h"
#include "video/CTextureManager.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

#include "pdl.h"

#include "AppTestData.h"
#include "StepRecorder.h"
#include "DrivenClock.h"
#include "TempDir.h"
#include "engine/io/ZipBuilder.h"
#include "engine/io/SaveTargets.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a comparison with expected content
    // also fails when the file is absent. Binary mode keeps the bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens the name through the device's file system instead of the disk, so mounted archives take
// part in the search. The marker "<missing>" tells an absent file from an empty one.
std::string readThroughEngine(const char* name)
{
    vuz::io::IReadFile* file = Root::GetSingleton()->m_device->getFileSystem()->createAndOpenFile(name);
    if (!file)
        return "<missing>";
    std::string text(static_cast<size_t>(file->getSize()), '\0');
    file->read(text.data(), static_cast<vuz::u32>(text.size()));
    // The opened file is reference counted; dropping it here releases the reference that
    // createAndOpenFile handed out.
    file->drop();
    return text;
}

std::wstring menuString(int index)
{
    const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_MENU, index);
    return text ? text : L"<none>";
}

// Widens char by char without decoding, which is enough for ASCII markers such as "lang-en".
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Looks at the root's direct children and not deeper, and returns the first match or null. No
// reference is taken, so the result is valid while the scene holds the node, and the reference
// counts checked in the text layer test stay undisturbed.
vuz::scene::ISceneNode* findChild(const char* name)
{
    vuz::scene::ISceneNode* root = Root::GetSingleton()->m_sceneManager->getRootSceneNode();
    for (vuz::scene::ISceneNode* child : root->getChildren()) {
        if (std::string(child->getName()) == name)
            return child;
    }
    return nullptr;
}


// The application on a headless GL device, its data in a folder of the test.
class Application : public testing::Test
{
protected:
    // Prepares the surroundings but leaves StartUp to the test. The language test also calls it by
    // hand after shutDown() to get a fresh application, so it must work more than once within one
    // fixture object.
    void SetUp() override
    {
        test::useHeadlessSDL();
        platform::pdlSetLanguage("en_US");
        test::writeAppData(Dir);
        // The counts outlive the released table, as in a second start.
        Game::m_totalLevelNumber = 0;
        Game::m_mainLevelCount = 0;
        // The path ends in a slash so that file names can be appended directly. snprintf bounds
        // the write to the size of the buffer.
        std::snprintf(appPath, sizeof appPath, "%s/", Dir.root().c_str());

        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_OPENGLES1;
        parameters.windowSize = vuz::core::dimension2d<vuz::s32>(320, 480);
        Device = vuz::createDeviceEx(parameters);
        ASSERT_NE(Device, nullptr);
        // StartUp finds the device, driver and scene manager through Root, so these have to be in
        // place before it is called. Tests that need a failing start set Root's driver back to
        // null.
        Root* root = Root::GetSingleton();
        root->m_device = Device;
        root->m_driver = Device->getVideoDriver();
        root->m_driver->setOrthoOrientation(vuz::video::EOO_90);
        root->m_driver->setOrientation3D(vuz::video::EOO_90);
        // Root and the fixture share this pointer, but the fixture owns the object and deletes it
        // in shutDown().
        root->m_application = App = new CApplication();
        root->RegisterSceneManager(Device->getSceneManager());
    }

    void TearDown() override
    {
        // Root no longer exists once a test has called shutDown() itself, so this check prevents a
        // second shut-down on deleted objects.
        if (Root::Instance())
            shutDown();
        // What follows is process-wide state that releasing the singletons does not reset. Without
        // it, a resource error, a stepping flag or a changed option would leak into the next test.
        ClearResourceError();
        gSysLangNotSupport = false;
        gSingleStepEnabled = false;
        gStepForward = true;
        SetMotionSensor(0.0f);
        SetReorientationEnabled(true);
        SetBannerMessageEnabled(true);
        touchpad_mode = 0;
        // Replacing the whole record clears the stored options together with the flag that says
        // they were saved.
        Game::m_saveData[0] = SAVEDATA();
        Game::m_unreadSaves = 0;
        vuz::io::forgetPathsKeptAside();
        platform::pdlSetLanguage("");
    }

    // The shut-down order of main without the online bridge.
    void shutDown()
    {
        // Saving comes first because it reads the live volumes and language, whose managers are
        // released two steps later.
        SaveGameOptions();
        App->ShutDown();
        // Root goes away here, so the lines below reach the scene manager through Device and not
        // through Root.
        ReleaseAllSingleton();
        SAFE_DELETE(App);
        // The scene lets go of its nodes while the device still exists; the device is dropped
        // last.
        Device->getSceneManager()->clear();
        Device->drop();
        Device = nullptr;
    }

    // ASSERT macros need a function that returns void, so the result is checked here instead of
    // being returned to the test.
    void startUp() { ASSERT_TRUE(App->StartUp()); }

    test::DrivenClock Clock{1000};
    // Members are destroyed after TearDown has run, so the folder still exists when the shut-down
    // saves option.sav into it.
    test::TempDir Dir;
    vuz::VuzDevice* Device = nullptr;
    CApplication* App = nullptr;
};

TEST_F(Application, StartUpBringsEveryManagerUp)
{
    startUp();
    Root* root = Root::GetSingleton();
    EXPECT_NE(TextureCache::Instance(), nullptr);
    // The texture manager is reached through the null driver class, so the cast also proves that
    // the driver in use derives from it.
    auto* driver = dynamic_cast<vuz::video::CNullDriver*>(root->m_driver);
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->getTextureManager()->getFullPathMode());
    EXPECT_EQ(Device->getEventReceiver(), App->m_eventReceiver);
    EXPECT_NE(root->m_graphics, nullptr);
    EXPECT_NE(L, nullptr);
    EXPECT_EQ(menuString(0), L"lang-en");
    EXPECT_FALSE(gSysLangNotSupport);

    InputManager* input = InputManager::Instance();
    ASSERT_NE(input, nullptr);
    const std::pair<const char*, int> devices[] = {
        {"KEYBOARD_0", INPUT_DEVICE_KEYBOARD}, {"KEYBOARD_1", INPUT_DEVICE_KEYBOARD},
        {"KEYBOARD_2", INPUT_DEVICE_KEYBOARD}, {"KEYBOARD_3", INPUT_DEVICE_KEYBOARD},
        {"MOUSE_0", INPUT_DEVICE_MOUSE},       {"TOUCHPAD_0", INPUT_DEVICE_TOUCHPAD},
    };
    // Looks each device up by name and compares its type, so a device registered under the wrong
    // name fails as a missing one and a wrong kind fails on the type.
    for (const auto& [name, type] : devices) {
        InputDevice* device = input->GetInputDevice(name);
        ASSERT_NE(device, nullptr) << name;
        EXPECT_EQ(device->GetType(), type) << name;
    }

    // The level table: a, @b, c make two main levels starting at 0 and 2.
    ASSERT_EQ(Game::m_totalLevelNumber, 3);
    // The "@" stays in the stored name. It marks a level that belongs to the main level before it,
    // which is why index 1 is absent from the start indices below.
    EXPECT_EQ(std::wstring(Game::m_pAllLevelNames[1].c_str()), L"@b");
    EXPECT_EQ(std::wstring(Game::m_pAllLevelMenuTitles[2].c_str()), L"Gamma");
    EXPECT_EQ(Game::m_pAllLevelMenuAnimIDs[0], 4);
    ASSERT_EQ(Game::m_mainLevelCount, 2);
    EXPECT_EQ(Game::m_mainLevelStartIndex[0], 0);
    EXPECT_EQ(Game::m_mainLevelStartIndex[1], 2);

    ASSERT_NE(GSManager::Instance(), nullptr);
    ASSERT_NE(GSManager::Instance()->GetCurrentState(), nullptr);
    // A successful start has already entered its first state, in contrast to the failing start in
    // the next test, where no state manager exists.
    EXPECT_EQ(GSManager::Instance()->GetCurrentState()->GetStateId(), GSManager::GS_LOGO);
    EXPECT_NE(App->m_mediaPlayer, nullptr);
    EXPECT_EQ(App->m_mediaPlayer, InGameMediaPlayer::Instance());
}

// No level to play or to start in: the start fails naming the script.
TEST_F(Application, ALevelScriptWithoutTheTableFailsTheStartNamingIt)
{
    // A script holding just a comment is valid Lua, so loading it succeeds and the failure comes
    // from calling GetLevelNumber. That is why the expected message names the function as well as
    // the script.
    Dir.write("data/level_config.lua", "-- the levels come later\n");
    EXPECT_FALSE(App->StartUp());
    EXPECT_EQ(GetResourceErrorMessage(), "data/level_config.lua: `GetLevelNumber' is not a function");
    EXPECT_EQ(Game::m_pAllLevelNames, nullptr);
    EXPECT_EQ(Game::m_mainLevelCount, 0);
    EXPECT_EQ(GSManager::Instance(), nullptr) << "no state was entered";
}

// Finds the two layers by name under the scene root and checks that the first is the one the
// application keeps a pointer to. The layers differ in cache mode and share the same position.
TEST_F(Application, TextLayersHangUnderTheSceneRoot)
{
    startUp();
    vuz::scene::ISceneNode* kept = findChild("TEXT_NODE_LAYER_00");
    vuz::scene::ISceneNode* other = findChild("TEXT_NODE_LAYER_01");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(kept, static_cast<vuz::scene::ISceneNode*>(App->m_textLayer));
    EXPECT_EQ(App->m_textLayer->GetCacheMode(), BCTextSceneNode::CACHE_MODE_BATCH);
    EXPECT_EQ(static_cast<BCTextSceneNode*>(other)->GetCacheMode(), BCTextSceneNode::CACHE_MODE_KEEP);
    EXPECT_EQ(kept->getReferenceCount(), 2) << "the scene's reference and the application's";
    EXPECT_EQ(other->getReferenceCount(), 1);
    for (vuz::scene::ISceneNode* node : {kept, other}) {
        EXPECT_EQ(node->getType(), BCTextSceneNode::SCENE_NODE_ID);
        EXPECT_EQ(node->getPosition(), vuz::core::vector3df(0.0f, 0.0f, 330.0f));
    }
}

// One device language with the language id, string file and warning flag it should lead to.
struct LanguageCase
{
    const char* deviceLanguage;
    LangMgr::MULTILANG id;
    const char* fileSuffix;
    // Expected value of gSysLangNotSupport: true when English is used as a fallback, false when
    // English was really asked for.
    bool notSupported;
};

// Restarts the application once per device language. The part before the underscore decides, and
// it may stand alone, as "it" does. Japanese shows that the two codes differ: the device says "ja"
// while the string file ends in "jp", so "jp_JP" counts as unknown and falls back to English.
TEST_F(Application, DeviceLanguagePicksTheStringFile)
{
    const LanguageCase cases[] = {
        {"en_GB", LangMgr::LANG_EN, "en", false}, {"de_DE", LangMgr::LANG_DE, "de", false},
        {"fr_FR", LangMgr::LANG_FR, "fr", false}, {"it", LangMgr::LANG_IT, "it", false},
        {"es_ES", LangMgr::LANG_ES, "es", false}, {"ja_JP", LangMgr::LANG_JP, "jp", false},
        {"pt_BR", LangMgr::LANG_EN, "en", true},  {"jp_JP", LangMgr::LANG_EN, "en", true},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.deviceLanguage);
        // Ends the application that the fixture or the previous round created, so that SetUp()
        // below can build a new one.
        shutDown();
        // The shut-down saved the language; a first run has no option file.
        std::filesystem::remove(Dir.path("option.sav"));
        gSysLangNotSupport = false;
        // SetUp() puts the language back to en_US, so the language of the case has to be set after
        // it and before startUp().
        SetUp();
        platform::pdlSetLanguage(c.deviceLanguage);
        startUp();
        EXPECT_EQ(LangMgr::GetLangId(), c.id);
        EXPECT_EQ(menuString(0), wide(test::languageMarker(c.fileSuffix)));
        EXPECT_EQ(gSysLangNotSupport, c.notSupported);
    }
}

// The device says German and the file says French; French winning shows that the file is applied
// last and that its strings are loaded again.
TEST_F(Application, OptionFileIsReadAfterTheDeviceLanguage)
{
    platform::pdlSetLanguage("de_DE");
    // The values stand in the order of the file: sound effect volume, music volume, touch pad
    // mode, language, motion sensor, reorientation, banner messages. Volumes are thousandths, so
    // 350 is 0.35. The motion setting is shifted by a half: 1000 / 1000 - 0.5 gives 0.5.
    Dir.write("option.sav", test::optionFile({350, 700, 1, LangMgr::LANG_FR, 1000, 0, 0}));
    startUp();
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR);
    EXPECT_EQ(menuString(0), L"lang-fr");
    EXPECT_EQ(touchpad_mode, 1);
    EXPECT_FLOAT_EQ(GetMotionSensor(), 0.5f);
    EXPECT_FALSE(IsReorientationEnabled());
    EXPECT_FALSE(IsBannerMessageEnabled());
    EXPECT_FLOAT_EQ(CSoundManager::GetSingleton()->GetSFXVolume(), 0.35f);
    EXPECT_FLOAT_EQ(CSoundManager::GetSingleton()->GetBGMVolume(), 0.7f);
    EXPECT_EQ(Game::GetSFXVolumeFromSave(), 350);
    EXPECT_EQ(Game::GetBGMVolumeFromSave(), 700);
}

// Starts without an option file after setting live values that differ from the defaults, which
// separates the settings a first run overwrites from those it leaves alone.
TEST_F(Application, FirstRunTakesTheDefaultOptions)
{
    SetMotionSensor(0.25f);
    SetReorientationEnabled(false);
    SetBannerMessageEnabled(false);
    touchpad_mode = 3;
    platform::pdlClearCalls();
    startUp();
    const OPTION_DATA* record = Game::GetOptionData();
    EXPECT_EQ(record->sfxVolume, 0) << "the stored volumes wait for the first save";
    EXPECT_EQ(record->bgmVolume, 0);
    EXPECT_EQ(record->touchpadMode, 0);
    // A stored 500 stands for a live motion setting of 0.0, yet the live value stays at 0.25
    // below: the default goes into the record without being applied.
    EXPECT_EQ(record->motionSensor, 500);
    EXPECT_EQ(record->reorientation, 1);
    EXPECT_EQ(record->bannerMessages, 1);
    EXPECT_EQ(touchpad_mode, 0);
    EXPECT_TRUE(IsBannerMessageEnabled());
    EXPECT_FLOAT_EQ(CSoundManager::GetSingleton()->GetSFXVolume(), 1.0f);
    EXPECT_FLOAT_EQ(CSoundManager::GetSingleton()->GetBGMVolume(), 1.0f);
    // Left as they were: the live motion setting and reorientation.
    EXPECT_FLOAT_EQ(GetMotionSensor(), 0.25f);
    EXPECT_FALSE(IsReorientationEnabled());
    EXPECT_FALSE(Game::HasSaveGameData());
}

// Returns the record in memory in the same order as the lists given to test::optionFile, so both
// can be compared as whole vectors.
std::vector<std::int16_t> storedOptions()
{
    const OPTION_DATA* r = Game::GetOptionData();
    return {r->sfxVolume, r->bgmVolume, r->touchpadMode, r->language, r->motionSensor, r->reorientation,
            r->bannerMessages};
}

// Anything but a file as the game writes it gives the first-run defaults:
// ignoring it would leave the game muted, and the silence would be saved
// over the player's file at exit.
TEST_F(Application, AnOptionFileThatIsNotOursGivesTheDefaults)
{
    // A well-formed file is 15 bytes long. The cases below spoil it by version, by length in both
    // directions, or by content of the right length.
    const std::string good = test::optionFile({350, 700, 1, LangMgr::LANG_FR, 1000, 0, 0});
    const std::pair<const char*, std::string> files[] = {
        {"another version", test::optionFile({350, 700, 1, LangMgr::LANG_FR, 1000, 0, 0}, 2)},
        {"version 0", test::optionFile({350, 700, 1, LangMgr::LANG_FR, 1000, 0, 0}, 0)},
        {"cut short", good.substr(0, 9)},
        {"one byte", good.substr(0, 1)},
        {"a byte too long", good + "x"},
        {"garbage", std::string("\xff\x13\x80\x00\x7f\xfe\x01\x02\x03\x04\x05\x06\x07\x08\x09", 15)},
    };
    startUp();
    CSoundManager* sound = CSoundManager::GetSingleton();
    // Counts the files set aside so far, which gives the name expected for the next one.
    int kept = 0;
    for (const auto& [what, content] : files) {
        SCOPED_TRACE(what);
        // Every setting starts from a value unlike its default, so a reading that merely ignored
        // the bad file would be caught by the checks below.
        sound->SetSFXVolume(0.0f);
        sound->SetBGMVolume(0.0f);
        SetMotionSensor(0.1f);
        SetReorientationEnabled(false);
        SetBannerMessageEnabled(false);
        touchpad_mode = 1;
        Dir.write("option.sav", content);

        Game::ReadOptionData();
        EXPECT_FLOAT_EQ(sound->GetSFXVolume(), 1.0f);
        EXPECT_FLOAT_EQ(sound->GetBGMVolume(), 1.0f);
        EXPECT_EQ(touchpad_mode, 0);
        EXPECT_TRUE(IsBannerMessageEnabled());
        EXPECT_EQ(storedOptions(), (std::vector<std::int16_t>{0, 0, 0, LangMgr::LANG_EN, 500, 1, 1}));
        // As on a first run: the language, the motion setting and reorientation stay.
        EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
        EXPECT_FLOAT_EQ(GetMotionSensor(), 0.1f);
        EXPECT_FALSE(IsReorientationEnabled());

        // The player's file, not ours, is told once and kept aside, each
        // beside the ones kept before.
        EXPECT_EQ(Game::m_unreadSaves, Game::UNREAD_SETTINGS);
        // Cleared so that a second reading of the same bad file would show up if it raised the
        // notice again.
        Game::m_unreadSaves = 0;
        Game::ReadOptionData();
        EXPECT_EQ(Game::m_unreadSaves, 0) << "the splash's second reading tells nothing more";
        // Saving takes the live settings and not the default record: the motion setting 0.1 is
        // stored as (0.1 + 0.5) * 1000 = 600, although the record held 500 a moment before.
        SaveGameOptions();
        EXPECT_EQ(readFile(Dir.path("option.sav")), test::optionFile({1000, 1000, 0, LangMgr::LANG_EN, 600, 0, 1}));
        ++kept;
        // The first file set aside gets the plain ".bad" ending and later ones a number starting
        // at 2, so the six cases end with "option.sav.bad6" and no earlier copy is overwritten.
        EXPECT_EQ(readFile(Dir.path(kept == 1 ? "option.sav.bad" : "option.sav.bad" + std::to_string(kept))), content);
    }
}

// The values written to the file, the values the record should hold after reading, and the live
// volumes and motion setting that follow from them.
struct OptionRangeCase
{
    const char* what;
    std::vector<std::int16_t> inFile;
    std::vector<std::int16_t> kept;
    float sfx, bgm, motion;
};

// Values from a file reach the mixer and the controls only within their ranges.
TEST_F(Application, OptionValuesAreHeldToTheirRanges)
{
    // Volumes and motion are held to 0..1000 and the touch pad mode to 0..1. For the two switches
    // any non-zero value counts as on, so both 7 and -1 become 1. A language outside the table is
    // replaced by the one in use instead of the nearest valid one, hence German for both -1 and 6.
    const OptionRangeCase cases[] = {
        {"below", {-500, -1, -3, -1, -20, 0, 0}, {0, 0, 0, LangMgr::LANG_DE, 0, 0, 0}, 0.0f, 0.0f, -0.5f},
        {"above", {30000, 1001, 127, 6, 1001, 7, -1}, {1000, 1000, 1, LangMgr::LANG_DE, 1000, 1, 1}, 1.0f, 1.0f, 0.5f},
        {"at the ends", {0, 1000, 1, LangMgr::LANG_JP, 1000, 1, 0}, {0, 1000, 1, LangMgr::LANG_JP, 1000, 1, 0}, 0.0f,
         1.0f, 0.5f},
        {"inside", {250, 999, 0, LangMgr::LANG_IT, 1, 0, 1}, {250, 999, 0, LangMgr::LANG_IT, 1, 0, 1}, 0.25f, 0.999f,
         -0.499f},
    };
    platform::pdlSetLanguage("de_DE");
    startUp();
    CSoundManager* sound = CSoundManager::GetSingleton();
    for (const OptionRangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An unknown language keeps the one in use.
        LangMgr::SetLangId(LangMgr::LANG_DE);
        Dir.write("option.sav", test::optionFile(c.inFile));
        Game::ReadOptionData();
        EXPECT_EQ(storedOptions(), c.kept);
        EXPECT_FLOAT_EQ(sound->GetSFXVolume(), c.sfx);
        EXPECT_FLOAT_EQ(sound->GetBGMVolume(), c.bgm);
        // Compared with a tolerance because subtracting a half loses precision: a stored 1 becomes
        // 0.001 - 0.5 = -0.499.
        EXPECT_NEAR(GetMotionSensor(), c.motion, 1e-6f);
        EXPECT_EQ(touchpad_mode, c.kept[2]);
        EXPECT_EQ(LangMgr::GetLangId(), c.kept[3]);
        EXPECT_NE(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr) << "the strings of the language are loaded";
        EXPECT_EQ(IsReorientationEnabled(), c.kept[5] == 1);
        EXPECT_EQ(IsBannerMessageEnabled(), c.kept[6] == 1);
    }
}

// Reads several out-of-range languages in a row, down to the lowest 16-bit value. After each one
// the language id must still be a valid index and its strings must be loaded.
TEST_F(Application, OptionFileWithAnUnknownLanguageLeavesAKnownOne)
{
    startUp();
    for (std::int16_t language : {6, 5120, -1, -32768}) {
        Dir.write("option.sav", test::optionFile({350, 700, 0, language, 500, 1, 1}));
        Game::ReadOptionData();
        EXPECT_GE(LangMgr::GetLangId(), LangMgr::LANG_EN) << language;
        EXPECT_LT(LangMgr::GetLangId(), LangMgr::LANG_COUNT) << language;
        EXPECT_NE(menuString(0), L"<none>") << language;
    }
}

TEST_F(Application, UpdateArchivesAreMountedInReverseNameOrder)
{
    // Both archives hold shared.txt with different text, so the text read back tells which one is
    // searched first. The upper-case archive and the text file check which names are passed over.
    Dir.write("data/update/b.zip", test::ZipBuilder().add("shared.txt", "from b").add("onlyb.txt", "b").build());
    Dir.write("data/update/a.zip", test::ZipBuilder().add("shared.txt", "from a").add("onlya.txt", "a").build());
    Dir.write("data/update/C.ZIP", test::ZipBuilder().add("onlyc.txt", "c").build());
    Dir.write("data/update/notes.txt", "not an archive");
    // An archive can replace a script: the update comes before Lua starts.
    Dir.write("data/update/patch.zip",
              test::ZipBuilder()
                  .add("data/level_config.lua",
                       "function GetLevelNumber() return 1 end\n"
                       "function GetLevelInfo(i) return { en_name = \"patched\", rightFringe = 1280, bottomFringe = 720 } "
                       "end\n")
                  .build());
    startUp();
    EXPECT_EQ(readThroughEngine("shared.txt"), "from b") << "b was mounted first, so it is searched first";
    EXPECT_EQ(readThroughEngine("onlya.txt"), "a");
    EXPECT_EQ(readThroughEngine("onlyb.txt"), "b");
    EXPECT_EQ(readThroughEngine("onlyc.txt"), "<missing>") << "the extension must be lower case";
    // The packed script describes one level where the file on disk describes three, so the count
    // shows which script Lua ran.
    ASSERT_EQ(Game::m_totalLevelNumber, 1);
    EXPECT_EQ(std::wstring(Game::m_pAllLevelNames[0].c_str()), L"patched");
}

// DetectUpdate reports whether the update folder exists, not whether it holds an archive: an empty
// folder already gives true. In both cases the working directory must be as before, because
// relative file names depend on it.
TEST_F(Application, DetectUpdateLeavesTheWorkingDirectory)
{
    startUp();
    vuz::io::IFileSystem* fs = Device->getFileSystem();
    const std::string before = fs->getWorkingDirectory();
    EXPECT_FALSE(App->DetectUpdate()) << "no data/update folder";
    EXPECT_EQ(std::string(fs->getWorkingDirectory()), before);

    std::filesystem::create_directories(Dir.path("data/update"));
    EXPECT_TRUE(App->DetectUpdate());
    EXPECT_EQ(std::string(fs->getWorkingDirectory()), before);
}

// Runs three updates of 33: one held, one released as a single step, and one in normal running.
// The clock therefore ends 66 ahead instead of 99.
TEST_F(Application, SingleStepHoldsTheWholeUpdate)
{
    startUp();
    Keyboard* keyboard = Root::GetSingleton()->GetKeyBoard();
    ASSERT_NE(keyboard, nullptr);
    UniqueTimer* timer = App->GetTimer();
    const unsigned clock = timer->GetCurrentTime();

    gSingleStepEnabled = true;
    gStepForward = false;
    // A pressed key becomes visible once the keyboard takes its snapshot during an update, so the
    // state of the jump key shows whether input was processed.
    keyboard->PressKey(10);
    App->Update(33);
    EXPECT_EQ(timer->GetCurrentTime(), clock);
    EXPECT_FALSE(keyboard->IsKeyDown(GAME_KEY_JUMP)) << "no input snapshot was taken";

    // One update consumes the permission to step; a further step would need the flag set again.
    gStepForward = true;
    App->Update(33);
    EXPECT_FALSE(gStepForward);
    EXPECT_EQ(timer->GetCurrentTime(), clock + 33);
    EXPECT_TRUE(keyboard->IsKeyDown(GAME_KEY_JUMP));

    gSingleStepEnabled = false;
    gStepForward = true;
    App->Update(33);
    EXPECT_FALSE(gStepForward) << "cleared even when not single-stepping";
    EXPECT_EQ(timer->GetCurrentTime(), clock + 66);
}

// Renders one frame onto a black screen and returns the colour in the middle.
std::vector<unsigned char> renderFrame(CApplication* app)
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    driver->setClearColor(vuz::video::SColor(255, 0, 0, 0));
    driver->beginScene();
    driver->clearBuffers(3);
    app->Render();
    driver->endScene();
    // Filled with 9 beforehand, so a read that fails cannot pass for black. The position 160, 240
    // is the middle of the 320 by 480 window.
    std::vector<unsigned char> pixel(4, 9);
    glReadPixels(160, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Draws a white fade once in a normal frame, then raises a resource error and repeats the same
// calls. The fade's remaining time works as a witness for drawing, because it goes down when the
// fade is drawn: 1000 - 33 = 967 after the first frame and unchanged after the second.
TEST_F(Application, AfterAResourceErrorNothingIsDrawnNorUpdated)
{
    startUp();
    const vuz::video::SColor white(255, 255, 255, 255);
    App->m_fader->setColor(white, white);
    App->m_fader->fadeOut(1000);
    App->Update(33);
    renderFrame(App);
    EXPECT_EQ(App->m_fader->m_timeLeft, 1000 - 33) << "a normal frame draws the fade and moves it on";

    SetResourceError();
    EXPECT_EQ(renderFrame(App), (std::vector<unsigned char>{0, 0, 0, 255})) << "not even the white fade";
    EXPECT_EQ(App->m_fader->m_timeLeft, 1000 - 33) << "the fade was not drawn";

    const unsigned clock = App->GetTimer()->GetCurrentTime();
    App->Update(33);
    EXPECT_EQ(App->GetTimer()->GetCurrentTime(), clock + 33) << "the clock still ticks";
    EXPECT_FALSE(Device->run()) << "the device was asked to close";
}

// The modal task and the editor report when they are drawn.
class DrawnTask : public GameTaskInterface
{
public:
    DrawnTask() : GameTaskInterface(TASK_NONE) {}
    // Returning false means the work is not finished, so the task stays current and is still there
    // when the frame is rendered.
    bool DoWork() override { return false; }
    void Draw() override { test::StepRecorder::report("task"); }
    int GetTaskType() override { return TASK_TYPE_NORMAL; }
    bool StopGame() override { return true; }
};

// Reports its drawing to the recorder, which places the editor among the other steps of a frame.
class DrawnEditor : public IGMEditor
{
public:
    void Render() override { test::StepRecorder::report("editor"); }
};

TEST_F(Application, RenderDrawsTheTaskThenTheEditorThenTheFadeAndEndsOnTheDefaultMaterial)
{
    startUp();
    Game::PushTask(new DrawnTask());
    App->m_fader->fadeOut(1000);
    // A pushed task waits in its queue until an update makes it current, so this has to run before
    // the frame is drawn.
    App->Update(33);
    ASSERT_NE(Game::m_pCurrentTask, nullptr) << "the update made the task current";
    g_editor = new DrawnEditor();
    auto* driver = dynamic_cast<vuz::video::CCommonGLDriver*>(Root::GetSingleton()->m_driver);
    ASSERT_NE(driver, nullptr);
    // Gives the driver a material that differs from the default one. Otherwise the last step would
    // already hold before rendering and prove nothing.
    vuz::video::SMaterial thick;
    thick.setThickness(7.0f);
    driver->setMaterial(thick);

    const vuz::s32 fadeLeft = App->m_fader->m_timeLeft;
    // The task and the editor report themselves. The fade and the material have no such hook, so
    // they are recognised by a condition: the remaining time has changed, or the current material
    // equals a default one.
    test::StepRecorder recorder({
        {"fade", [&] { return App->m_fader->m_timeLeft != fadeLeft; }},
        {"default material", [&] { return driver->getCurrentMaterial() == vuz::video::SMaterial(); }},
    });
    driver->beginScene();
    App->Render();
    driver->endScene();
    EXPECT_EQ(recorder.steps(), (std::vector<std::string>{"task", "editor", "fade", "default material"}));
}

// Live settings to apply and the seven values that should be stored for them, in the order of the
// file.
struct SavedOptionsCase
{
    float sfx, bgm, motion;
    int pad;
    LangMgr::MULTILANG language;
    bool reorientation, banners;
    std::vector<std::int16_t> stored;
};

TEST_F(Application, SaveGameOptionsStoresTheLiveSettings)
{
    startUp();
    // Volumes are multiplied by 1000, and the motion setting is shifted by a half first: -0.2
    // becomes (-0.2 + 0.5) * 1000 = 300. The touch pad mode is written as it is, even 4 or 7,
    // since the limit to 0..1 is applied on reading.
    const SavedOptionsCase cases[] = {
        {0.5f, 0.5f, -0.5f, 0, LangMgr::LANG_EN, true, true, {500, 500, 0, 0, 0, 1, 1}},
        {1.0f, 0.35f, 0.5f, 4, LangMgr::LANG_DE, false, true, {1000, 350, 4, 3, 1000, 0, 1}},
        {0.0f, 1.0f, 0.0f, 7, LangMgr::LANG_JP, true, false, {0, 1000, 7, 5, 500, 1, 0}},
        {0.999f, 0.001f, -0.2f, 1, LangMgr::LANG_ES, false, false, {999, 1, 1, 4, 300, 0, 0}},
        // Volumes are not clamped; one beyond the 16-bit range is held at its end.
        {1.5f, 40.0f, 0.5f, 0, LangMgr::LANG_EN, true, true, {1500, 32767, 0, 0, 1000, 1, 1}},
    };
    CSoundManager* sound = CSoundManager::GetSingleton();
    for (const SavedOptionsCase& c : cases) {
        SCOPED_TRACE(c.stored[4]);
        sound->SetSFXVolume(c.sfx);
        sound->SetBGMVolume(c.bgm);
        SetMotionSensor(c.motion);
        touchpad_mode = c.pad;
        LangMgr::SetLangId(c.language);
        SetReorientationEnabled(c.reorientation);
        SetBannerMessageEnabled(c.banners);
        SaveGameOptions();

        const std::string file = readFile(Dir.path("option.sav"));
        // Seven 16-bit values take 14 of these bytes.
        EXPECT_EQ(file.size(), 15u);
        EXPECT_EQ(file, test::optionFile(c.stored));
        const OPTION_DATA* record = Game::GetOptionData();
        EXPECT_EQ((std::vector<std::int16_t>{record->sfxVolume, record->bgmVolume, record->touchpadMode,
                                             record->language, record->motionSensor, record->reorientation,
                                             record->bannerMessages}),
                  c.stored);
        EXPECT_TRUE(Game::m_saveData[0].m_bOptionSaved);
    }
    // A successful save must not leave its temporary file beside the real one.
    EXPECT_TRUE(test::leftTemporaries(Dir.root()).empty());
}

// Saves one set of values, changes every live setting to something else, then reads the file back.
// Without the change in between, a reading that did nothing would pass.
TEST_F(Application, SavedOptionsComeBackOnTheNextRead)
{
    startUp();
    CSoundManager* sound = CSoundManager::GetSingleton();
    sound->SetSFXVolume(0.35f);
    sound->SetBGMVolume(0.8f);
    SetMotionSensor(-0.25f);
    touchpad_mode = 1;
    LangMgr::SetLangId(LangMgr::LANG_IT);
    SetReorientationEnabled(false);
    SetBannerMessageEnabled(false);
    SaveGameOptions();

    sound->SetSFXVolume(1.0f);
    sound->SetBGMVolume(1.0f);
    SetMotionSensor(0.0f);
    touchpad_mode = 0;
    LangMgr::SetLangId(LangMgr::LANG_EN);
    SetReorientationEnabled(true);
    SetBannerMessageEnabled(true);
    Game::ReadOptionData();

    EXPECT_FLOAT_EQ(sound->GetSFXVolume(), 0.35f);
    EXPECT_FLOAT_EQ(sound->GetBGMVolume(), 0.8f);
    EXPECT_FLOAT_EQ(GetMotionSensor(), -0.25f);
    EXPECT_EQ(touchpad_mode, 1);
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_IT);
    EXPECT_EQ(menuString(0), L"lang-it") << "the strings of the saved language are loaded";
    EXPECT_FALSE(IsReorientationEnabled());
    EXPECT_FALSE(IsBannerMessageEnabled());
}

// Saves twice over a read-only file, then follows the resulting notice through the task queue
// until it is answered. Each refusal is logged, but the two share one notice.
TEST_F(Application, AFailedWriteKeepsTheOldFileAndRaisesOneSaveError)
{
    // The notice's dialogs are drawn with the menu sprite, and written in the
    // menu and title fonts (which come with the Japanese one and the button
    // pictures).
    std::filesystem::create_directories(Dir.path("data/2d"));
    for (const char* file :
         {"data/2d/menu_resource.bsprite", "data/2d/menu_resource.png", "data/2d/font_m.bsprite", "data/2d/font_m.png",
          "data/2d/font_t.bsprite", "data/2d/font_t.png", "data/2d/jpfont.bsprite", "data/2d/jpfont.png",
          "data/2d/botton.bsprite", "data/2d/botton.png"})
        std::filesystem::copy_file(std::string(GAME_DIR) + "/" + file, Dir.path(file));
    startUp();
    const std::string old = test::optionFile({100, 200, 0, 0, 500, 1, 1});
    Dir.write("option.sav", old);
    // The player made the file read-only: every write is refused and says why.
    std::filesystem::permissions(Dir.path("option.sav"), std::filesystem::perms::owner_read);
    // Makes the live setting differ from the 500 in the old file, so the record in memory and the
    // untouched file can be told apart.
    SetMotionSensor(0.5f);
    testing::internal::CaptureStderr();
    SaveGameOptions();
    SaveGameOptions();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "game: option.sav: read-only; not saved\ngame: option.sav: read-only; not saved\n");

    EXPECT_EQ(readFile(Dir.path("option.sav")), old);
    EXPECT_EQ(Game::GetOptionData()->motionSensor, 1000) << "the record in memory has the new values";
    ASSERT_EQ(Game::m_tasksError.size(), 1u) << "a second failure reuses the queued notice";
    auto* task = static_cast<TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetText(), "[save]option:write");

    // The notice holds the game states until the player answers with jump.
    Keyboard* keyboard = Root::GetSingleton()->GetKeyBoard();
    // The first call takes the notice from its queue and makes it current; true means that the
    // game states are held.
    EXPECT_TRUE(Game::UpdateTask());
    EXPECT_EQ(Game::m_pCurrentTask, task);
    keyboard->PressKey(10);
    // The press counts once the keyboard has taken its snapshot, so this update has to come before
    // the task looks for the answer.
    keyboard->Update();
    EXPECT_FALSE(Game::UpdateTask()) << "the game runs in the frame the task ends";
    EXPECT_EQ(Game::m_pCurrentTask, nullptr);
    EXPECT_TRUE(Game::m_tasksError.empty());
    EXPECT_FALSE(keyboard->WasKeyPressed(GAME_KEY_JUMP)) << "the answer does not reach the game";
}

// Exercises the task queues without starting the application. The first task needs two frames and
// is not interrupted by those pushed later. The calls run task 1, task 1 again, task 2, task 3 and
// then nothing, which gives the log 1, 1, 2, 3.
TEST_F(Application, TasksRunOneAtATimeErrorsFirst)
{
    struct CountingTask : GameTaskInterface {
        CountingTask(int type, int frames, std::vector<int>& log, int id)
            : GameTaskInterface(TASK_NONE), Type(type), Frames(frames), Log(log), Id(id)
        {
        }
        bool DoWork() override
        {
            Log.push_back(Id);
            // Counts the remaining frames down and reports the end at zero: with two frames the
            // first call returns false and the second true.
            return --Frames <= 0;
        }
        void Draw() override {}
        int GetTaskType() override { return Type; }
        bool StopGame() override { return true; }
        int Type, Frames;
        // A reference to the test's own log, so the order of the runs can still be read after a
        // task has ended.
        std::vector<int>& Log;
        int Id;
    };
    std::vector<int> log;
    Game::PushTask(new CountingTask(0, 2, log, 1));
    EXPECT_TRUE(Game::UpdateTask());
    Game::PushTask(new CountingTask(1, 1, log, 2));
    Game::PushTask(new CountingTask(2, 1, log, 3));
    // This task may live on the stack because its type 7 matches no queue, so no pointer to it is
    // kept.
    CountingTask stray(7, 1, log, 4);
    Game::PushTask(&stray);
    Game::PushTask(nullptr);
    EXPECT_EQ(Game::m_tasks.size() + Game::m_tasksError.size() + Game::m_tasksWarning.size(), 3u)
        << "a task of an unknown type is not queued";
    EXPECT_FALSE(Game::UpdateTask()) << "the normal task keeps running until it ends";
    EXPECT_FALSE(Game::UpdateTask());
    EXPECT_FALSE(Game::UpdateTask());
    EXPECT_FALSE(Game::UpdateTask()) << "all queues empty";
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2, 3}));
}

// Makes the start fail partway by removing the driver from Root. The device keeps its own, and the
// texture cache already exists by then, so the shut-down has to cope with a mix of created and
// absent objects.
TEST_F(Application, HalfDoneStartUpStillShutsDownCleanly)
{
    Root::GetSingleton()->m_driver = nullptr;
    EXPECT_FALSE(App->StartUp()) << "no driver to register the materials with";
    EXPECT_NE(TextureCache::Instance(), nullptr);
    shutDown();
    test::expectNothingAlive();
}

// The shut-down saves the options, but here they were not read before the start failed. Writing
// the live values then would replace the player's settings with ones he did not choose, so the
// file must stay byte for byte the same.
TEST_F(Application, AStartUpThatFailsBeforeTheOptionsLeavesTheirFileAlone)
{
    const std::string saved = test::optionFile({350, 700, 1, LangMgr::LANG_FR, 250, 0, 1});
    Dir.write("option.sav", saved);
    Root::GetSingleton()->m_driver = nullptr;
    ASSERT_FALSE(App->StartUp());
    shutDown();
    EXPECT_EQ(readFile(Dir.path("option.sav")), saved);
}

TEST_F(Application, FullShutDownLeavesNothingAlive)
{
    startUp();
    // GetSingleton creates these objects on demand. Asking for them makes sure they exist, so the
    // release of each is tested too.
    CAttachActorManager::GetSingleton();
    Physics::GetSingleton();
    ASpriteManager::GetSingleton();
    FontManager::GetSingleton();
    BinaryPackageManager::GetSingleton();
    // One update and one drawn frame let the objects that come into being while running take part
    // in the check as well.
    App->Update(33);
    renderFrame(App);
    shutDown();
    test::expectNothingAlive();
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr) << "the strings were unloaded";
}

} // namespace
