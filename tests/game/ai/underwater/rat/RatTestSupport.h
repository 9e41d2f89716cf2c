#pragma once

// The rats in tests: the big rat's class sprite written where the level
// loads it, a script with its tuning and its two sounds, the game keyboard,
// a level with heroes and an active list of balloons and squirrels whose
// boxes the tests place, ground to land on, and the application timer
// stepped by hand.

#include "ai/framework/IHeroHolder.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/underwater/rat/CBigMouse.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/input/GameKeys.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const RAT_SPRITE = "data/2d/lv_underwater/rat.bsprite";

// The rat's tuning, each value other than the compiled one.
const char* const RAT_SCRIPT = R"(
function big_mouse()
    return { BIGMOUSE_MOVE_SPEED = 400, BIGMOUSE_LEAVING_SPEED = 700, BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME = 800 }
end
)";
const float MOVE_SPEED = 400.0f;
const float LEAVING_SPEED = 700.0f;
const unsigned DOOR_DELAY = 800;

// The rat's body: 180 x 88 px standing on its position; the waiting frame's
// box over the saddle reaches from 140 to 50 px above it.
const contentgen::SpriteRect RAT_BODY = {-100, -80, 80, 8};
const contentgen::SpriteRect RAT_SADDLE = {-60, -140, 70, -50};
const int BITE_STEPS = 8;

// Animation 1 (waiting) shows the frame with the saddle; 0 and 3 loop two
// steps of the plain one, the bite plays eight of 2 ticks.
inline contentgen::SpriteData ratSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"rat.bmp", 256, 256}};
    s.Modules = {spriteModule(0, 180, 88)};
    s.Frames = {boxFrame(0, RAT_BODY), boxFrame(0, RAT_BODY)};
    s.Frames[1].Rects.push_back(RAT_SADDLE);
    for (int i = 0; i < 2; ++i)
        contentgen::fitFrameBox(s, i);
    s.Anims = {twoStepAnim(0), twoStepAnim(1), contentgen::SpriteAnim(), twoStepAnim(0)};
    s.Anims[2].AFrames.assign(BITE_STEPS, contentgen::SpriteAFrame{0, 2, 0, 0, 0});
    return s;
}

// Something of the level the rat runs into: a balloon or a squirrel by its
// class, its box placed by the test; a squirrel tells whether it slams.
class RunIntoActor : public TaggedActor, public IHeroHolder
{
public:
    RunIntoActor(int classId, TQ_MESSAGE_TAG tag) : TaggedActor(tag) { m_classId = classId; }

    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Messages.push_back(pack); }
    bool IsAttackFlagSet() const override { return Slamming; }

    vuz::core::rect<int> Box{-1000, -1000, -990, -990};
    std::vector<TQ_MESSAGE_PACK> Messages;
    bool Slamming = false;
};

// The heroes, the active actors the rat meets and the pad's modes it set.
class RatLevel : public MechanismLevel
{
public:
    vuz::core::array<CActor*>& GetActiveActorList() override { return Active; }
    void SetPadButtonMode(int mode) override { PadModes.push_back(mode); }

    vuz::core::array<CActor*> Active;
    std::vector<int> PadModes;
};

class RatTest : public MechanismTest
{
protected:
    static constexpr float X = 6000.0f;
    static constexpr float Y = 500.0f;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/WOAHNELI", "SFX/BONEBITE"}));
        lua_tinker::dostring(L, RAT_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        Keys = Root::GetSingleton()->GetKeyBoard();
        ASSERT_NE(Keys, nullptr);
        writeClassSprite(RAT_SPRITE, ratSprite());
        Level.Centre = vuz::core::vector2df(X, Y);
        Timer->SetCurrentTime(10000);
    }

    void TearDown() override
    {
        Rats.clear();
        Heroes.List.clear();
        SAFE_DELETE(InputManager::Instance());
        Root::GetSingleton()->m_keyboard = nullptr;
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A rat read from the tuning, loaded from a record at (X, Y) as the level
    // loads it, with its run's and walk-out's lengths.
    CBigMouse& make(short leftEnd = 0, short rightEnd = 0)
    {
        g_bForceRefreshLua = true;
        Rats.emplace_back(new CBigMouse());
        g_bForceRefreshLua = false;
        CBigMouse& rat = *Rats.back();
        std::vector<short> fields = record(CBigMouse::CLASS_ID, static_cast<int>(X), static_cast<int>(Y));
        fields[CBigMouse::RECORD_LEFT_END] = leftEnd;
        fields[CBigMouse::RECORD_RIGHT_END] = rightEnd;
        EXPECT_TRUE(rat.Init(fields.data()));
        EXPECT_TRUE(rat.LoadRes());
        return rat;
    }

    // Activated as the level does and through its first frame: waiting
    // behind its door.
    CBigMouse& behindDoor(short leftEnd = 0, short rightEnd = 0)
    {
        CBigMouse& rat = make(leftEnd, rightEnd);
        rat.Activate();
        frame(rat, 0);
        return rat;
    }

    // Walked out onto flat ground at its waiting spot, offering rides.
    CBigMouse& waiting(short leftEnd = 0, short rightEnd = 0)
    {
        CBigMouse& rat = behindDoor(leftEnd, rightEnd);
        rat.ActivateByTrigger();
        frameWhile(rat, [&rat] { return rat.m_stage != CBigMouse::STAGE_WALK_OUT; });
        frameWhile(rat, [&rat] { return !rat.MoveToRightRange(); });
        land(rat);
        frame(rat, 0);
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_WAIT_RIDER);
        return rat;
    }

    // Waiting, then boarded by the hero: running with him.
    CBigMouse& ridden(MechanismHero& hero, short leftEnd = 0)
    {
        CBigMouse& rat = waiting(leftEnd);
        board(rat, &hero);
        frame(rat, 0);
        frame(rat, 0);
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN);
        Played.clear();
        Level.PadModes.clear();
        hero.Messages.clear();
        return rat;
    }

    // The hero's answer to the offer.
    static void board(CBigMouse& rat, CActor* hero)
    {
        TQ_MESSAGE_PACK answer;
        answer.tag = TQ_MESSAGE_TAG_WORM;
        answer.sub = CBigMouse::SUB_BOARDED;
        answer.sender = hero;
        rat.ReceiveMsg(answer);
    }

    // A hero of the level, his 20 x 40 box standing on (x, y).
    MechanismHero& addHero(float x, float y) { return Heroes.Add(Level, x, y); }

    // A balloon or squirrel in the active list, its box about (x, y).
    RunIntoActor& addRunInto(int classId, TQ_MESSAGE_TAG tag, float x, float y = Y)
    {
        Met.emplace_back(new RunIntoActor(classId, tag));
        RunIntoActor& actor = *Met.back();
        actor.Box = vuz::core::rect<int>(static_cast<int>(x) - 20, static_cast<int>(y) - 40, static_cast<int>(x) + 20,
                                         static_cast<int>(y));
        Level.Active.push_back(&actor);
        return actor;
    }
    RunIntoActor& addBalloon(float x) { return addRunInto(32, TQ_MESSAGE_TAG_BALLOON, x); }
    RunIntoActor& addSquirrel(float x) { return addRunInto(36, TQ_MESSAGE_TAG_SQUIRREL, x); }

    // A touch of level geometry (or of another actor) with the normal's y.
    void touch(CActor& actor, float ny, bool ground = true, float separation = -4.0f)
    {
        Contacts.touch(actor, ny, separation, ground);
    }
    void land(CActor& actor) { touch(actor, -1.0f); }

    void press(int gameKey) { Keys->PressKey(rawKeyOf(gameKey)); }
    void release(int gameKey) { Keys->ReleaseKey(rawKeyOf(gameKey)); }
    // A key pressed in one frame, and let go after it.
    void tap(CActor& actor, int gameKey)
    {
        press(gameKey);
        frame(actor);
        release(gameKey);
    }

    // One frame of `ms` on the game clock, after the keyboard's snapshot.
    void frame(CActor& actor, unsigned ms = FRAME_MS)
    {
        Keys->Update();
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        Timer->SetIntervalTime(ms);
        actor.Update();
    }
    // Frames while the condition holds, at most `limit`; how many ran.
    template <class Condition> int frameWhile(CActor& actor, Condition holds, int limit = 2000, unsigned ms = FRAME_MS)
    {
        int n = 0;
        for (; n < limit && holds(); ++n)
            frame(actor, ms);
        return n;
    }

    // The messages of that sub the rat posted to the receiver.
    template <class Receiver> static std::vector<TQ_MESSAGE_PACK> posted(const Receiver& to, int sub)
    {
        std::vector<TQ_MESSAGE_PACK> found;
        for (const TQ_MESSAGE_PACK& pack : to.Messages)
            if (pack.tag == TQ_MESSAGE_TAG_BIG_MOUSE && pack.sub == sub)
                found.push_back(pack);
        return found;
    }

    size_t played(const std::string& name) const
    {
        size_t n = 0;
        for (const std::string& p : Played)
            n += p == name;
        return n;
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    Keyboard* Keys = nullptr;
    RatLevel Level;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<RunIntoActor>> Met;
    std::vector<std::unique_ptr<CBigMouse>> Rats;
    GroundContacts Contacts;
};

} // namespace test
