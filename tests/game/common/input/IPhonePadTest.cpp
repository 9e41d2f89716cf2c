#include "common/draw2d/ASpriteManager.h"
#include "common/input/IPhonePad.h"

#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"

#include "DrivenClock.h"
#include "TempDir.h"
#include "game/common/input/InputTestSupport.h"
#include "game/common/input/PadSprite.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int UP = GAME_KEY_UP;
const int DOWN = GAME_KEY_DOWN;
const int LEFT = GAME_KEY_LEFT;
const int RIGHT = GAME_KEY_RIGHT;
const int JUMP = GAME_KEY_JUMP;
const int WHIP = GAME_KEY_WHIP;
const int SHOOT = GAME_KEY_SHOOT;
const int PAUSE = GAME_KEY_PAUSE;
const int ALL_KEYS[] = {UP, DOWN, LEFT, RIGHT, JUMP, WHIP, SHOOT, PAUSE};

std::string KeyNames(int mask)
{
    static const char* const names[] = {"up", "down", "left", "right", "jump", "whip", "shoot", "pause"};
    std::string text;
    for (int i = 0; i < 8; ++i) {
        if (mask & ALL_KEYS[i])
            text += std::string(text.empty() ? "" : "+") + names[i];
    }
    return text.empty() ? "none" : text;
}

class IPhonePadTest : public test::InputFixture
{
protected:
    void SetUp() override
    {
        // Touching pause plays a sound, which starts the sound manager.
        test::useHeadlessSDL();
        touchpad_mode = 0;
        test::createStandardInputDevices();
        keyboard = Root::GetSingleton()->GetKeyBoard();
        touchPad = Root::GetSingleton()->GetTouchPad();
        padSprite.Register();
        pad.reset(new IPhonePad());
    }

    void TearDown() override
    {
        pad.reset();
        padSprite.Release();
        touchpad_mode = 0;
        SAFE_DELETE(CSoundManager::Instance());
        test::InputFixture::TearDown();
    }

    void Touch(long id, float x, float y) { touchPad->touchBegan(x, y, 0.0, 1, 0.0f, 0.0f, id); }
    void Move(long id, float x, float y) { touchPad->touchMoved(x, y, 0.0, 1, 0.0f, 0.0f, id); }
    void Lift(long id)
    {
        const _TouchPointInfo* finger = touchPad->GetTouchPoint(id);
        ASSERT_NE(finger, nullptr);
        touchPad->touchEnded(finger->x, finger->y, 0.0, 1, 0.0f, 0.0f, id);
    }

    // One frame as the application runs it: the input snapshot first, then
    // the level, which updates the pad.
    void Frame()
    {
        InputManager::GetSingleton()->Update();
        pad->Update();
    }

    // The game keys the game reads as down in this frame's snapshot.
    int KeysDown() const
    {
        int mask = 0;
        for (int key : ALL_KEYS) {
            if (keyboard->IsKeyDown(key))
                mask |= key;
        }
        return mask;
    }

    int KeysPressed() const
    {
        int mask = 0;
        for (int key : ALL_KEYS) {
            if (keyboard->WasKeyPressed(key))
                mask |= key;
        }
        return mask;
    }

    int KeysReleased() const
    {
        int mask = 0;
        for (int key : ALL_KEYS) {
            if (keyboard->WasKeyReleased(key))
                mask |= key;
        }
        return mask;
    }

    // Holds one finger for one frame and returns the keys the game then sees
    // down; lifting it must release them all again.
    int KeysForOneFinger(float x, float y)
    {
        Touch(0, x, y);
        Frame();
        Frame();
        const int down = KeysDown();
        Lift(0);
        Frame();
        Frame();
        EXPECT_EQ(KeysDown(), 0) << "after lifting the finger at (" << x << ", " << y << ")";
        return down;
    }

    std::vector<int> Frames() const
    {
        PadFramePaint paints[IPhonePad::MAX_FRAME_PAINTS];
        const int count = pad->GetFramePaints(paints);
        std::vector<int> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back(paints[i].frame);
        return frames;
    }

    Keyboard* keyboard = nullptr;
    TouchPad* touchPad = nullptr;
    test::PadSprite padSprite;
    std::unique_ptr<IPhonePad> pad;
};

struct TouchCase
{
    float x;
    float y;
    int keys;
};

TEST_F(IPhonePadTest, ActionClusterAndPauseButtonByPosition)
{
    const TouchCase cases[] = {
        // Cluster edges: the circle is open, and the point straight right of
        // the centre lies on no sector.
        {423, 330, 0},
        {503, 250, 0},
        {423, 329, JUMP},
        {423, 171, WHIP},
        {344, 250, SHOOT},
        {424, 250, 0},
        {502, 250, 0},
        {423, 250, 0},
        // Sector middles.
        {460, 290, JUMP},
        {460, 210, WHIP},
        {380, 250, SHOOT},
        // The 120 and 240 degree borders: dx against -0.57735 x |dy|.
        {395, 300, JUMP},  // dx -28 > -28.87
        {393, 300, SHOOT}, // dx -30 < -28.87
        {395, 200, WHIP},
        {393, 200, SHOOT},
        // Pause button, radius 20.
        {449, 30, PAUSE},
        {449, 49, PAUSE},
        {449, 50, 0},
        {430, 30, PAUSE},
        {469, 30, 0},
        // Outside every area.
        {240, 160, 0},
        {0, 0, 0},
    };
    for (const TouchCase& c : cases)
        EXPECT_EQ(KeyNames(KeysForOneFinger(c.x, c.y)), KeyNames(c.keys)) << "finger at (" << c.x << ", " << c.y << ")";
}

struct StickCase
{
    float x;
    float y;
    int keys;
    bool touched;
    int dx;
    int dy;
};

TEST_F(IPhonePadTest, StickDirectionsDeadZoneAndDisplacement)
{
    const StickCase cases[] = {
        // Dead zone, radius 15.
        {83, 235, 0, false, 0, 0},
        {83, 249, 0, false, 0, 0},
        {83, 251, DOWN, true, 0, 16},
        // The eight directions, 40 pixels out; a diagonal holds both keys.
        {83, 195, UP, true, 0, -40},
        {111, 207, UP | RIGHT, true, 28, -28},
        {123, 235, RIGHT, true, 40, 0},
        {111, 263, DOWN | RIGHT, true, 28, 28},
        {83, 275, DOWN, true, 0, 40},
        {55, 263, DOWN | LEFT, true, -28, 28},
        {43, 235, LEFT, true, -40, 0},
        {55, 207, UP | LEFT, true, -28, -28},
        // The 22.5 degree border: |dy| against 0.4142 x |dx|.
        {113, 247, RIGHT, true, 30, 12},
        {113, 248, DOWN | RIGHT, true, 30, 13},
        {71, 205, UP, true, -12, -30},
        {70, 205, UP | LEFT, true, -13, -30},
        // Displacement truncates toward zero.
        {100.7f, 235.9f, RIGHT, true, 17, 0},
        {60.5f, 214.2f, UP | LEFT, true, -22, -20},
        // Radius 80, open.
        {83, 314, DOWN, true, 0, 79},
        {83, 315, 0, false, 0, 0},
        {3, 235, 0, false, 0, 0},
    };
    for (const StickCase& c : cases) {
        Touch(0, c.x, c.y);
        Frame();
        EXPECT_EQ(pad->IsHeld(PAD_STICK_TOUCHED), c.touched) << "finger at (" << c.x << ", " << c.y << ")";
        if (c.touched) {
            EXPECT_EQ(pad->GetStickDisplacementX(), c.dx) << "finger at (" << c.x << ", " << c.y << ")";
            EXPECT_EQ(pad->GetStickDisplacementY(), c.dy) << "finger at (" << c.x << ", " << c.y << ")";
        }
        Frame();
        EXPECT_EQ(KeyNames(KeysDown()), KeyNames(c.keys)) << "finger at (" << c.x << ", " << c.y << ")";
        Lift(0);
        Frame();
        Frame();
        EXPECT_EQ(KeysDown(), 0) << "after lifting the finger at (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(IPhonePadTest, PressesReachTheGameOneFrameLater)
{
    // Frame 1: the finger arrives before the snapshot, yet the pad turns it
    // into a key only after the snapshot was taken.
    Touch(0, 423, 300);
    Frame();
    EXPECT_FALSE(keyboard->IsKeyDown(JUMP));
    EXPECT_FALSE(keyboard->WasKeyPressed(JUMP));
    EXPECT_TRUE(pad->IsHeld(PAD_JUMP));

    // Frame 2: the game sees the press.
    Frame();
    EXPECT_TRUE(keyboard->IsKeyDown(JUMP));
    EXPECT_TRUE(keyboard->WasKeyPressed(JUMP));

    // The release is one frame late too.
    Lift(0);
    Frame();
    EXPECT_TRUE(keyboard->IsKeyDown(JUMP));
    EXPECT_FALSE(pad->IsHeld(PAD_JUMP));
    Frame();
    EXPECT_FALSE(keyboard->IsKeyDown(JUMP));
    EXPECT_TRUE(keyboard->WasKeyReleased(JUMP));
}

TEST_F(IPhonePadTest, HoldingAButtonPressesOnceAndLiftingReleasesOnce)
{
    Touch(0, 423, 300);
    Frame();
    Frame();
    EXPECT_EQ(KeysPressed(), JUMP);
    for (int i = 0; i < 4; ++i) {
        Frame();
        EXPECT_EQ(KeysPressed(), 0);
        EXPECT_EQ(KeysReleased(), 0);
        EXPECT_EQ(KeysDown(), JUMP);
    }

    // The pad sends edges, not the held state: a key released behind its
    // back stays released while the finger is held.
    keyboard->ReleaseKey(10);
    Frame();
    Frame();
    EXPECT_EQ(KeysDown(), 0);
    EXPECT_EQ(KeysPressed(), 0);

    Lift(0);
    Frame();
    Frame();
    EXPECT_EQ(KeysReleased(), JUMP);
    Frame();
    EXPECT_EQ(KeysReleased(), 0);
}

TEST_F(IPhonePadTest, MovingFromUpToUpLeftKeepsUpAndPressesLeft)
{
    Touch(0, 83, 195);
    Frame();
    Frame();
    EXPECT_EQ(KeysPressed(), UP);

    Move(0, 55, 207);
    Frame();
    Frame();
    EXPECT_EQ(KeysDown(), UP | LEFT);
    EXPECT_EQ(KeysPressed(), LEFT);
    EXPECT_EQ(KeysReleased(), 0);

    Move(0, 43, 235);
    Frame();
    Frame();
    EXPECT_EQ(KeysDown(), LEFT);
    EXPECT_EQ(KeysPressed(), 0);
    EXPECT_EQ(KeysReleased(), UP);
}

TEST_F(IPhonePadTest, SeveralFingersHoldSeveralButtons)
{
    // Stick, shoot and pause at once; two fingers on the stick give two directions.
    Touch(0, 83, 195);
    Touch(1, 123, 235);
    Touch(2, 344, 250);
    Touch(3, 449, 30);
    Frame();
    Frame();
    EXPECT_EQ(KeyNames(KeysDown()), KeyNames(UP | RIGHT | SHOOT | PAUSE));

    // Lifting one finger releases only its key.
    Lift(2);
    Frame();
    Frame();
    EXPECT_EQ(KeyNames(KeysDown()), KeyNames(UP | RIGHT | PAUSE));
    EXPECT_EQ(KeysReleased(), SHOOT);

    // Two fingers on one button hold it once; lifting one keeps it held.
    Touch(4, 423, 300);
    Touch(5, 450, 280);
    Frame();
    Frame();
    EXPECT_EQ(KeysPressed(), JUMP);
    Lift(4);
    Frame();
    Frame();
    EXPECT_TRUE(keyboard->IsKeyDown(JUMP));
    EXPECT_EQ(KeysReleased(), 0);
}

TEST_F(IPhonePadTest, OnlyTheFiveLowestFingersCount)
{
    for (long id = 0; id < 5; ++id)
        Touch(id, 240, 160);
    Touch(5, 423, 300);
    Frame();
    Frame();
    EXPECT_EQ(KeysDown(), 0);

    // Once a lower finger leaves, the sixth one counts.
    Lift(0);
    Frame();
    Frame();
    EXPECT_EQ(KeysDown(), JUMP);
}

struct ModeCase
{
    int mode;
    int keys;
    std::vector<int> framesIdle;
    std::vector<int> framesHeld;
};

TEST_F(IPhonePadTest, EveryModeCountsAndDrawsItsOwnButtons)
{
    const int everything = UP | SHOOT | JUMP | WHIP | PAUSE;
    const ModeCase cases[] = {
        {0, everything, {6, 22, 2, 4, 0}, {7, 21, 3, 5, 1}},
        {1, SHOOT | JUMP | WHIP | PAUSE, {22}, {21}},
        {2, SHOOT | JUMP | WHIP | PAUSE, {22}, {21}},
        {3, 0, {}, {}},
        {4, UP | JUMP | PAUSE, {22, 23}, {21, 24}},
        {5, UP | JUMP | PAUSE, {6, 22, 30}, {7, 21, 31}},
        {6, UP | JUMP | PAUSE, {6, 22, 25}, {7, 21, 26}},
        {7, everything, {6, 22, 4}, {7, 21, 5}},
        {9, everything, {6, 22, 2, 4, 0}, {7, 21, 3, 5, 1}},
        {-1, everything, {6, 22, 2, 4, 0}, {7, 21, 3, 5, 1}},
    };
    for (const ModeCase& c : cases) {
        pad->SetButtonMode(static_cast<BUTTON_MODE>(c.mode));
        EXPECT_EQ(pad->GetButtonMode(), c.mode);
        EXPECT_EQ(Frames(), c.framesIdle) << "mode " << c.mode;

        // Stick up, shoot, jump, whip and pause.
        Touch(0, 83, 195);
        Touch(1, 344, 250);
        Touch(2, 423, 300);
        Touch(3, 423, 200);
        Touch(4, 449, 30);
        Frame();
        Frame();
        EXPECT_EQ(KeyNames(KeysDown()), KeyNames(c.keys)) << "mode " << c.mode;
        EXPECT_EQ(Frames(), c.framesHeld) << "mode " << c.mode;

        for (long id = 0; id < 5; ++id)
            Lift(id);
        Frame();
        Frame();
        EXPECT_EQ(KeysDown(), 0) << "mode " << c.mode;
    }
}

TEST_F(IPhonePadTest, StickOffModesStillReadTheStickPosition)
{
    // Modes 1 and 2 drop the directions only: the stick still counts as
    // touched and moves its displacement.
    pad->SetButtonMode(BUTTON_MODE_FLYING);
    Touch(0, 83, 195);
    Frame();
    EXPECT_FALSE(pad->IsHeld(PAD_UP));
    EXPECT_TRUE(pad->IsHeld(PAD_STICK_TOUCHED));
    EXPECT_EQ(pad->GetStickDisplacementY(), -40);
}

TEST_F(IPhonePadTest, InactiveModeFreezesFlagsAndKeysUntilTheModeChanges)
{
    Touch(0, 423, 300);
    Frame();
    Frame();
    EXPECT_TRUE(keyboard->IsKeyDown(JUMP));

    pad->SetButtonMode(BUTTON_MODE_INACTIVE);
    Lift(0);
    Touch(1, 344, 250);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_TRUE(keyboard->IsKeyDown(JUMP));
        EXPECT_FALSE(keyboard->IsKeyDown(SHOOT));
        EXPECT_TRUE(pad->IsHeld(PAD_JUMP));
        EXPECT_TRUE(Frames().empty());
    }

    pad->SetButtonMode(BUTTON_MODE_DEFAULT);
    Frame();
    Frame();
    EXPECT_EQ(KeysReleased(), JUMP);
    EXPECT_EQ(KeysDown(), SHOOT);
}

TEST_F(IPhonePadTest, FixedStickFramesFollowTheCombinedDirections)
{
    // The diagonals also set their straight directions before drawing, so the
    // first held direction in drawing order is always a straight one.
    const struct
    {
        float x;
        float y;
        int frame;
    } cases[] = {
        {83, 235, 6},   {83, 195, 7},   {111, 207, 7},  {123, 235, 9}, {111, 263, 9},
        {83, 275, 11},  {55, 263, 11},  {43, 235, 13},  {55, 207, 7},
    };
    for (const auto& c : cases) {
        Touch(0, c.x, c.y);
        Frame();
        EXPECT_EQ(Frames().front(), c.frame) << "finger at (" << c.x << ", " << c.y << ")";
        Lift(0);
        Frame();
    }
}

TEST_F(IPhonePadTest, FloatingStickDrawsItsKnobAtTheDisplacement)
{
    touchpad_mode = 1;
    PadFramePaint paints[IPhonePad::MAX_FRAME_PAINTS];

    ASSERT_EQ(pad->GetFramePaints(paints), 6);
    EXPECT_EQ(paints[0].frame, 32);
    EXPECT_EQ(paints[1].frame, 33);
    EXPECT_FLOAT_EQ(paints[1].x, 96.0f);
    EXPECT_FLOAT_EQ(paints[1].y, 0.0f);

    // The finger went down at (100, 250) and moved 30 to the right: the stick
    // reads it 30 right of its centre.
    Touch(0, 100, 250);
    Move(0, 130, 250);
    Frame();
    EXPECT_EQ(pad->GetStickDisplacementX(), 30);
    EXPECT_EQ(pad->GetStickDisplacementY(), 0);
    ASSERT_EQ(pad->GetFramePaints(paints), 6);
    EXPECT_EQ(paints[0].frame, 37);
    EXPECT_EQ(paints[1].frame, 34);
    EXPECT_FLOAT_EQ(paints[1].x, 126.0f);
    EXPECT_FLOAT_EQ(paints[1].y, 0.0f);

    // Far away it is held at 50 pixels, straight up here.
    Move(0, 100, 100);
    Frame();
    EXPECT_EQ(pad->GetStickDisplacementX(), 0);
    EXPECT_EQ(pad->GetStickDisplacementY(), -50);
    ASSERT_EQ(pad->GetFramePaints(paints), 6);
    EXPECT_EQ(paints[0].frame, 35);
    EXPECT_FLOAT_EQ(paints[1].x, 96.0f);
    EXPECT_FLOAT_EQ(paints[1].y, -50.0f);

    // Every other paint stays at the sprite's origin.
    for (int i = 0; i < 6; ++i) {
        if (i == 1)
            continue;
        EXPECT_FLOAT_EQ(paints[i].x, 96.0f);
        EXPECT_FLOAT_EQ(paints[i].y, 0.0f);
    }

    // Modes without a stick draw no knob either.
    pad->SetButtonMode(BUTTON_MODE_BIG_RAT);
    EXPECT_EQ(Frames(), (std::vector<int>{22, 23}));
}

TEST_F(IPhonePadTest, ClearAllKeysForgetsFlagsEdgesAndFingers)
{
    Touch(0, 423, 300);
    Touch(1, 83, 195);
    Frame();
    Frame();
    ASSERT_EQ(KeysDown(), JUMP | UP);

    pad->ClearAllKeys();
    for (int flag = 0; flag < PAD_FLAG_COUNT; ++flag) {
        EXPECT_FALSE(pad->IsHeld(static_cast<PadFlag>(flag)));
        EXPECT_FALSE(pad->WasHeld(static_cast<PadFlag>(flag)));
    }
    EXPECT_EQ(KeysDown(), 0);
    EXPECT_EQ(KeysPressed(), 0);
    vuz::core::vector2d<float> fingers[5];
    EXPECT_EQ(touchPad->getAllTouchedPosition(fingers, 5), 0);

    // The keyboard still holds the keys: callers release them first.
    Frame();
    EXPECT_EQ(KeysDown(), JUMP | UP);
}

TEST_F(IPhonePadTest, InitAndReleaseResetTheInputs)
{
    EXPECT_TRUE(pad->IsInitialised());

    // Init on an initialised pad changes nothing.
    pad->SetButtonMode(BUTTON_MODE_SUBMARINE);
    Touch(0, 423, 300);
    pad->Init();
    EXPECT_EQ(pad->GetButtonMode(), BUTTON_MODE_SUBMARINE);
    vuz::core::vector2d<float> fingers[5];
    EXPECT_EQ(touchPad->getAllTouchedPosition(fingers, 5), 1);

    pad->Release();
    EXPECT_FALSE(pad->IsInitialised());
    EXPECT_EQ(touchPad->getAllTouchedPosition(fingers, 5), 0);
    // Drawing a released pad paints nothing instead of using a freed sprite.
    pad->Draw();
    pad->Release();

    // A new Init starts over in mode 0 with a fresh touch pad.
    Touch(1, 83, 195);
    pad->Init();
    EXPECT_TRUE(pad->IsInitialised());
    EXPECT_EQ(pad->GetButtonMode(), BUTTON_MODE_DEFAULT);
    EXPECT_EQ(pad->GetStickDisplacementX(), 0);
    EXPECT_EQ(pad->GetStickDisplacementY(), 0);
    EXPECT_EQ(touchPad->getAllTouchedPosition(fingers, 5), 0);
    pad->Draw();
}

// Leaving a state releases every sprite; a level then loads the pad's sprite
// anew. A pad that outlives both draws a stale sprite until it is made again.
TEST_F(IPhonePadTest, ThePadKnowsWhenItsSpriteIsNoLongerTheRegisteredOne)
{
    EXPECT_TRUE(pad->HasCurrentSprite());
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    EXPECT_FALSE(pad->HasCurrentSprite()) << "released";
    padSprite.Sprite =
        ASpriteManager::GetSingleton()->CreateASprite(IPhonePad::SPRITE_FILE, IPhonePad::SPRITE_FILE, false);
    ASSERT_NE(padSprite.Sprite, nullptr);
    EXPECT_FALSE(pad->HasCurrentSprite()) << "loaded anew by another";
    pad->Release();
    EXPECT_FALSE(pad->HasCurrentSprite());
    pad->Init();
    EXPECT_TRUE(pad->HasCurrentSprite());
}

TEST_F(IPhonePadTest, ANewPadForgetsFingersThatWereAlreadyDown)
{
    pad.reset();
    Touch(0, 423, 300);
    pad.reset(new IPhonePad());
    Frame();
    Frame();
    EXPECT_EQ(KeysDown(), 0);
}

// The pause button's effect, with the mixer's callback run by the test.
class IPhonePadSoundTest : public IPhonePadTest
{
protected:
    void SetUp() override
    {
        IPhonePadTest::SetUp();
        std::strncpy(savedAppPath, appPath, sizeof savedAppPath);
        std::snprintf(appPath, sizeof appPath, "%s/", dir.root().c_str());
        dir.write("data/sounds/SFX/BROWSE.wav", test::wavFile(test::constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, "function GetSFXCount(bank) return 1 end\n"
                                "function GetSFXFileNames(bank, i) return 'SFX/BROWSE' end\n");
        SFXVolume = 1.0f;

        CSoundManager* sound = CSoundManager::GetSingleton();
        test::stopMixerThread();
        sound->StartUp();
        sound->LoadSound("ALL_LEVEL");
    }

    void TearDown() override
    {
        IPhonePadTest::TearDown();
        lua_close(L);
        L = nullptr;
        std::strncpy(appPath, savedAppPath, sizeof appPath);
    }

    // Where the effect's voice is in its sound; null when it does not play.
    const vuz::u8* EffectPosition() const
    {
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i) {
            const SDLAudioVoice& voice = SDLPlayer->voice(i);
            if (voice.active && voice.slot >= 0)
                return voice.position;
        }
        return nullptr;
    }

    const vuz::u8* EffectStart() const
    {
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i) {
            const SDLAudioVoice& voice = SDLPlayer->voice(i);
            if (voice.active && voice.slot >= 0)
                return SDLPlayer->slotEntry(voice.slot).data;
        }
        return nullptr;
    }

    void Mix() { test::mixBuffers(); }

    test::TempDir dir;
    char savedAppPath[sizeof appPath];
};

TEST_F(IPhonePadSoundTest, TouchingPausePlaysTheEffectOncePerPress)
{
    Touch(0, 449, 30);
    Frame();
    ASSERT_NE(EffectPosition(), nullptr);
    EXPECT_EQ(EffectPosition(), EffectStart());

    // Held: the effect runs on instead of starting over every frame.
    Mix();
    const vuz::u8* playing = EffectPosition();
    ASSERT_NE(playing, EffectStart());
    Frame();
    Frame();
    EXPECT_EQ(EffectPosition(), playing);

    // A second finger on the held button starts nothing either.
    Touch(1, 445, 35);
    Frame();
    EXPECT_EQ(EffectPosition(), playing);

    // A new press starts it again from the beginning.
    Lift(0);
    Lift(1);
    Frame();
    Touch(2, 449, 30);
    Frame();
    EXPECT_EQ(EffectPosition(), EffectStart());
}

TEST_F(IPhonePadSoundTest, OtherButtonsAndTheInactiveModePlayNothing)
{
    Touch(0, 423, 300);
    Touch(1, 83, 195);
    Frame();
    EXPECT_EQ(EffectPosition(), nullptr);

    pad->SetButtonMode(BUTTON_MODE_INACTIVE);
    Touch(2, 449, 30);
    Frame();
    EXPECT_EQ(EffectPosition(), nullptr);
}

TEST(IPhonePad, PointInCircleAreaIsOpen)
{
    using V = vuz::core::vector2d<float>;
    EXPECT_TRUE(IPhonePad::pointInCircleArea(V(0, 0), V(0, 0), 1));
    EXPECT_TRUE(IPhonePad::pointInCircleArea(V(3, 3.99f), V(0, 0), 5));
    EXPECT_FALSE(IPhonePad::pointInCircleArea(V(3, 4), V(0, 0), 5));
    EXPECT_FALSE(IPhonePad::pointInCircleArea(V(10, 10), V(10, 10), 0));
}

// The pad made before any input device, as a level could be.
class IPhonePadWithoutDevices : public test::InputFixture
{
protected:
    void SetUp() override { padSprite.Register(); }

    void TearDown() override
    {
        padSprite.Release();
        test::InputFixture::TearDown();
    }
    void ExpectNothingHeld(const IPhonePad& pad)
    {
        for (int flag = 0; flag < PAD_FLAG_COUNT; ++flag) {
            EXPECT_FALSE(pad.IsHeld(static_cast<PadFlag>(flag))) << "flag " << flag;
            EXPECT_FALSE(pad.WasHeld(static_cast<PadFlag>(flag))) << "flag " << flag;
        }
        EXPECT_EQ(pad.GetStickDisplacementX(), 0);
        EXPECT_EQ(pad.GetStickDisplacementY(), 0);
    }

    test::PadSprite padSprite;
};

TEST_F(IPhonePadWithoutDevices, WorksWithoutInputDevices)
{
    IPhonePad pad;
    EXPECT_TRUE(pad.IsInitialised());
    for (int frame = 0; frame < 3; ++frame)
        pad.Update();
    pad.ClearAllKeys();
    ExpectNothingHeld(pad);

    // It draws the idle pad: neutral stick, then pause, shoot, jump and whip released.
    PadFramePaint paints[IPhonePad::MAX_FRAME_PAINTS];
    const int expected[] = {6, 22, 2, 4, 0};
    ASSERT_EQ(pad.GetFramePaints(paints), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(paints[i].frame, expected[i]) << "paint " << i;
    pad.Draw();

    // Nothing was made on the pad's behalf: no device, no sound manager.
    InputManager* manager = InputManager::GetSingleton();
    for (const char* name : {KEYBOARD_NAMES[0], TOUCHPAD_NAME})
        EXPECT_EQ(manager->GetInputDevice(name), nullptr) << name;
    EXPECT_EQ(CSoundManager::Instance(), nullptr);

    // A keyboard alone: no finger, so no key is ever sent.
    manager->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
    Keyboard* keyboard = Root::GetSingleton()->GetKeyBoard();
    ASSERT_NE(keyboard, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        manager->Update();
        pad.Update();
    }
    manager->Update();
    for (int key : ALL_KEYS) {
        EXPECT_FALSE(keyboard->IsKeyDown(key)) << KeyNames(key);
        EXPECT_FALSE(keyboard->WasKeyPressed(key)) << KeyNames(key);
    }
    ExpectNothingHeld(pad);

    // Once the touch pad exists too, the same pad reads it.
    manager->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, TOUCHPAD_NAME);
    Root::GetSingleton()->GetTouchPad()->touchBegan(423.0f, 300.0f, 0.0, 1, 0.0f, 0.0f, 0);
    pad.Update();
    manager->Update();
    EXPECT_TRUE(pad.IsHeld(PAD_JUMP));
    EXPECT_TRUE(keyboard->IsKeyDown(JUMP));
}

} // namespace
