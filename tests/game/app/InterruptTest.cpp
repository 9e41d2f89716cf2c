/*
 * Drives SetInterrupt, directly or through an event receiver, and checks what an interruption does
 * to music, effects, game states, held keys and the media player. The base fixture builds a
 * temporary data folder, a small Lua state and a started sound manager; the derived one adds a
 * graphics device for tests that enter a level. Much of what is checked lives in globals and
 * singletons that outlast a test, so the fixtures reset them around every test. The usual path is
 * to enter a state, start sounds, interrupt, look, then reactivate and look again.
 */
#include "app/ExampleEventReceiver.h"
#include "app/ReleaseAllSingleton.h"
#include "app/SetInterrupt.h"
#include "common/base/SafeDelete.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"

#include "DrivenClock.h"
#include "TempDir.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/WavTestFiles.h"

#include "GraphicsRequired.h"

#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"

#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The application losing and regaining the foreground, with real sounds and
// the real game-state manager.
class Interrupt : public testing::Test
{
protected:
    void SetUp() override
    {
        // SDL has to be headless before StartUp below brings up the sound.
        test::useHeadlessSDL();
        std::strncpy(savedAppPath, appPath, sizeof savedAppPath);
        // The trailing slash lets a relative name such as data/sounds/... be appended directly;
        // the two files written next lie under this root.
        std::snprintf(appPath, sizeof appPath, "%s/", dir.root().c_str());
        dir.write("data/sounds/MUSIC/m_menu.wav", test::wavFile(test::tone(4000, 1, 1)));
        // Exactly two mixer buffers long, so that a test can play the effect to its end with
        // mixBuffers(2).
        dir.write("data/sounds/" + std::string(EFFECT) + ".wav",
                  test::wavFile(test::constant(2 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        L = luaL_newstate();
        luaL_openlibs(L);
        // Whatever group is asked for, the answer is one sound with the name in EFFECT, so the two
        // strings must stay equal.
        lua_tinker::dostring(L, "function GetSFXCount(b) return 1 end\n"
                                "function GetSFXFileNames(b, i) return 'SFX/BROWSE' end\n"
                                // A level's camera and HUD read their tuning; zeros
                                // keep the camera still and the HUD at the corner.
                                "function CameraCfg() return {} end\n"
                                "function user_interface() return {} end\n");
        // These globals survive from test to test; a leftover flag could make an expectation hold
        // without SetInterrupt having done anything.
        isPausing = false;
        g_isInterrupted = false;
        g_pausedByInterruption = false;
        isBGMPlayingWhenInterrupt = false;
        isPausingWhenInterrupt = false;
        g_soundsRecordedAtInterrupt = false;
        SFXVolume = 1.0f;
        CSoundManager::GetSingleton()->StartUp();
        // With the thread stopped, playback moves on only when a test mixes buffers itself, which
        // makes voice positions predictable.
        test::stopMixerThread();
    }

    // The managers and singletons go while the Lua state is still open, and the state manager goes
    // before the sound manager. Only then is L closed and nulled, and the saved application path
    // put back.
    void TearDown() override
    {
        SAFE_DELETE(GSManager::Instance());
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InGameMediaPlayer::Instance());
        ReleaseAllSingleton();
        lua_close(L);
        L = nullptr;
        std::strncpy(appPath, savedAppPath, sizeof appPath);
        Game::m_curLevelType = LEVEL_TYPE_NONE;
        Game::m_enterNextLevelIdByTrophyScreen = -1;
        isPausing = false;
        g_isInterrupted = false;
        g_soundsRecordedAtInterrupt = false;
        // The states entered here find none of their pictures.
        g_resourceError = false;
    }

    // Enters a fresh level and sets its loading step by hand instead of running the loading. Step
    // 3 stands for a level still loading. The level is read straight after the change, so the
    // change must have taken effect by the time the call returns.
    static GSLevel* startLevel(bool loaded)
    {
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
        GSLevel* level = Game::m_Curlevel;
        level->m_loadingStep = loaded ? GSLevel::LOADING_OVER : 3;
        return level;
    }

    // The current state is used without a null check, so a test must have entered a state first.
    static GSManager::GameStateName current()
    {
        return GSManager::GetSingleton()->GetCurrentState()->GetStateId();
    }

    static constexpr const char* EFFECT = "SFX/BROWSE";
    test::TempDir dir;
    char savedAppPath[1024];
};

TEST_F(Interrupt, BeforeAnyStateNothingIsPausedOrRecorded)
{
    // Music is started without any state entered; it must play on through both calls, with no flag
    // raised.
    CSoundManager::GetSingleton()->PlaySoundAsBG("MUSIC/m_menu", -1);
    SetInterrupt(true);
    EXPECT_TRUE(CSoundManager::GetSingleton()->IsBGMPlaying());
    EXPECT_FALSE(isBGMPlayingWhenInterrupt);
    EXPECT_FALSE(g_soundsRecordedAtInterrupt);
    EXPECT_FALSE(isPausing);
    SetInterrupt(false);
    EXPECT_TRUE(CSoundManager::GetSingleton()->IsBGMPlaying());
    EXPECT_FALSE(isPausing);
}

TEST_F(Interrupt, OutsideALevelSoundsPauseButNoPauseMenuIsPushed)
{
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
    CSoundManager::GetSingleton()->PlaySoundAsBG("MUSIC/m_menu", -1);
    SetInterrupt(true);
    EXPECT_EQ(current(), GSManager::GS_LOGO);
    EXPECT_TRUE(isBGMPlayingWhenInterrupt);
    EXPECT_FALSE(CSoundManager::GetSingleton()->IsBGMPlaying());
    SetInterrupt(false);
    EXPECT_TRUE(CSoundManager::GetSingleton()->IsBGMPlaying());
}

// A level makes its on-screen pad, whose sprite comes from the game's
// generated data and needs a GL driver for its textures.
class InterruptInLevel : public Interrupt
{
protected:
    // The base part runs first, then the working directory moves to the game's own data. The old
    // directory is remembered for TearDown, as it belongs to the whole process.
    void SetUp() override
    {
        Interrupt::SetUp();
        ASSERT_NE(::getcwd(previousDirectory, sizeof previousDirectory), nullptr);
        ASSERT_EQ(::chdir(GAME_DIR), 0);
        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_OPENGLES1;
        parameters.windowSize = vuz::core::dimension2d<vuz::s32>(320, 480);
        device = vuz::createDeviceEx(parameters);
        VUZ_REQUIRE_GRAPHICS(device != nullptr, "no GL ES device");
        // Root must hold the device and driver before a test enters a level.
        Root::GetSingleton()->m_device = device;
        Root::GetSingleton()->m_driver = device->getVideoDriver();
    }

    // The base part deletes the states first, while the device they draw with still exists;
    // dropping the device earlier would leave them with a dead driver. GoogleTest also calls this
    // after a failed or skipped SetUp, so the device may be null.
    void TearDown() override
    {
        Interrupt::TearDown();
        if (device)
            device->drop();
        ASSERT_EQ(::chdir(previousDirectory), 0);
    }

    vuz::VuzDevice* device = nullptr;
    char previousDirectory[4096] = {};
};

TEST_F(InterruptInLevel, ARunningLevelGetsThePauseMenu)
{
    // The level's end: its trophy screen waiting to end it, the heroes'
    // exit animation, and the ended level waiting for its change of state.
    enum End { PLAYING, END_TROPHY, EXIT_ANIMATION, ENDED };
    struct Case {
        bool loaded;
        bool tutorial;
        LEVEL_TYPE type;
        End end;
        bool pushed;
    };
    // A menu is expected only for a loaded level without tutorial, not of the ending type and not
    // already finishing. Each refusing row departs from the first in one field, so a failure
    // points at one condition.
    const Case cases[] = {
        {true, false, LEVEL_TYPE_NORMAL, PLAYING, true},
        {false, false, LEVEL_TYPE_NORMAL, PLAYING, false},
        {true, true, LEVEL_TYPE_NORMAL, PLAYING, false},
        {true, false, LEVEL_TYPE_ENDING, PLAYING, false},
        {true, false, LEVEL_TYPE_FALLING, PLAYING, true},
        {true, false, LEVEL_TYPE_NORMAL, END_TROPHY, false},
        {true, false, LEVEL_TYPE_NORMAL, EXIT_ANIMATION, false},
        {true, false, LEVEL_TYPE_NORMAL, ENDED, false},
    };
    for (const Case& c : cases) {
        GSLevel* level = startLevel(c.loaded);
        level->m_bTutorialShowing = c.tutorial;
        Game::m_curLevelType = c.type;
        // For both fields -1 means nothing is pending: END_TROPHY gives 1 and -1, EXIT_ANIMATION
        // gives -1 and 0, PLAYING gives -1 and -1.
        Game::m_enterNextLevelIdByTrophyScreen = c.end == END_TROPHY ? 1 : -1;
        level->m_endAnimType = c.end == EXIT_ANIMATION ? 0 : -1;
        level->m_bLevelEnded = c.end == ENDED;
        g_pausedByInterruption = false;
        SetInterrupt(true);
        EXPECT_EQ(current() == GSManager::GS_IGM_MENU, c.pushed)
            << "loaded " << c.loaded << " type " << c.type << " end " << c.end;
        EXPECT_EQ(g_pausedByInterruption, c.pushed);
        EXPECT_TRUE(isPausing) << "sounds pause in every case";
        // The pushed menu comes off so that the level is current again before reactivation.
        if (c.pushed)
            GSManager::GetSingleton()->PopGameState();
        SetInterrupt(false);
        // Otherwise a flag left set by this row could satisfy the next row's check that sounds
        // pause.
        isPausing = false;
    }
}

TEST_F(Interrupt, HeldGameKeysAreReleased)
{
    InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
    Keyboard* keyboard = Root::GetSingleton()->GetKeyBoard();
    ASSERT_NE(keyboard, nullptr);
    keyboard->PressKey(KEY_LIST[0].rawCode);
    // The press is followed by an Update before the key is read, and so is the interruption below.
    keyboard->Update();
    ASSERT_TRUE(keyboard->IsKeyDown(KEY_LIST[0].mask));
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
    SetInterrupt(true);
    keyboard->Update();
    EXPECT_FALSE(keyboard->IsKeyDown(KEY_LIST[0].mask));
}

// Each row sets up the music, sends one or two deactivations and one activation, and compares the
// result with the state before. With two, the second finds the music already paused and must not
// record that as the earlier state: {MUSIC_PLAYING, 2} still expects music afterwards.
TEST_F(Interrupt, ReactivationRestoresTheSoundsOfBeforeTheInterruption)
{
    enum Before { MUSIC_PLAYING, MUSIC_PAUSED_BY_THE_GAME, NO_MUSIC };
    const struct
    {
        Before before;
        int deactivations;
        bool musicPlaysAfter;
        bool pausedAfter;
    } cases[] = {
        {MUSIC_PLAYING, 1, true, false},
        // A minimised window can report its deactivation twice.
        {MUSIC_PLAYING, 2, true, false},
        {MUSIC_PAUSED_BY_THE_GAME, 1, false, true},
        {MUSIC_PAUSED_BY_THE_GAME, 2, false, true},
        {NO_MUSIC, 1, false, false},
        {NO_MUSIC, 2, false, false},
    };
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
    ExampleEventReceiver receiver;
    CSoundManager* sound = CSoundManager::GetSingleton();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << c.before << ", deactivations " << c.deactivations);
        // Clears the previous row's music, so that NO_MUSIC really starts in silence.
        sound->StopSound(0, -1);
        isPausing = false;
        if (c.before != NO_MUSIC)
            sound->PlaySoundAsBG("MUSIC/m_menu", -1);
        if (c.before == MUSIC_PAUSED_BY_THE_GAME)
            sound->PauseSoundALl();

        vuz::SEvent event{};
        event.eventType = vuz::EET_USER_EVENT;
        // Activation 0 reports the loss of the foreground, 1 its return.
        event.activation = 0;
        for (int i = 0; i < c.deactivations; ++i)
            receiver.OnEvent(event);
        EXPECT_FALSE(sound->IsBGMPlaying());
        EXPECT_TRUE(isPausing);
        event.activation = 1;
        receiver.OnEvent(event);

        EXPECT_EQ(sound->IsBGMPlaying(), c.musicPlaysAfter);
        EXPECT_EQ(isPausing, c.pausedAfter);
    }
}

TEST_F(Interrupt, AfterAnInterruptionWithoutMusicEffectsPlayEveryTime)
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    sound->LoadSound("ALL_LEVEL");
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
    SetInterrupt(true);
    EXPECT_FALSE(isBGMPlayingWhenInterrupt);
    SetInterrupt(false);
    EXPECT_FALSE(sound->IsBGMPlaying()) << "there was no music to resume";

    // Repeated because a voice left paused or still taken after one round would show in a later
    // one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const CSoundHandel effect = sound->PlaySound(EFFECT, 0, false);
        const SDLAudioVoice* voice = test::voiceOf(effect);
        ASSERT_NE(voice, nullptr);
        EXPECT_TRUE(voice->active);
        // Nothing has been mixed since the start, so the voice must stand at the first sample of
        // its slot's data.
        EXPECT_EQ(voice->position, SDLPlayer->slotEntry(effect).data);
        // Played to its end, the effect is forgotten by the next frame.
        test::mixBuffers(2);
        sound->Update();
        EXPECT_TRUE(sound->IsFinishedPlay(effect));
    }
}

TEST_F(Interrupt, BothDirectionsMakeTheMediaPlayer)
{
    // The player is deleted before each direction, so the second pass can't succeed on the one
    // made by the first. No state is entered, so its creation doesn't depend on there being one.
    for (bool interrupted : {true, false}) {
        SAFE_DELETE(InGameMediaPlayer::Instance());
        SetInterrupt(interrupted);
        EXPECT_NE(InGameMediaPlayer::Instance(), nullptr) << interrupted;
    }
}

} // namespace
