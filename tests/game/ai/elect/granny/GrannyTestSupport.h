#pragma once

// The granny in tests: her sheet, in which her own frames are a body box
// and her silk's, needles' and glass's a small box; her tuning in round
// numbers; a keyboard whose jump key the tests press.

#include "ai/elect/granny/CGranny.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/TQMessagePack.h"
#include "common/base/SafeDelete.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"

#include "DrivenClock.h"
#include "game/ai/elect/ElectTestSupport.h"

namespace test {

const char* const GRANNY_SPRITE = "data/2d/lv_elect/granny.bsprite";
// Her body, 80 x 120 standing on her position; a piece's, 60 x 20 about its own.
const vuz::core::rect<int> GRANNY_BODY(-40, -120, 40, 0);
const vuz::core::rect<int> GRANNY_PIECE(-30, -10, 30, 10);

// She walks at 100 px/s within 400 px of her spawn point, turns when the
// hero is 50 px behind, shoots her silk at a hero within 300 px in front,
// four pieces of it; a bound hero is hurt every 400 ms and escapes with 3
// jump presses; she guards 500 ms after the last hit. No gravity: she
// keeps her height.
const char* const GRANNY_SCRIPT = R"(
function actor_maxhp() return { SPIDER = 100, VENOM = 1, GRANNY = 300 } end
function granny_params() return {
  GRANNY_MOVE_SPEED = 100, GRANNY_MOVE_RANGE = 400, GRANNY_GRAVITY_Y = 0, GRANNY_MOVE_TURNBACK_OFFSET = 50,
  GRANNY_DEFENCE_TIME = 500, GRANNY_ATTACKABLE_RANGE = 250, GRANNY_RUN_ATTACK_SPEED = 300,
  GRANNY_RUN_HARD_MODE_START_HP = 100, GRANNY_SILK_DELAY_TIME = 100, GRANNY_BUNDLE_TO_NEEDLE_TIME = 100,
  GRANNY_BUNDLE_ESCAPE_KEY_NUM = 3, GRANNY_NEEDLE_X_SPEED = 800, GRANNY_NEEDLE_Y_FALL_ACC = 1000,
  GRANNY_NEEDLE_X_FALL_ACC = 500, GRANNY_RUN_SPEED_AFTER_HURT = 300, GRANNY_SILK_DELAY_TIME_DISAPEAR = 100,
  GRANNY_HURT_1_TIME = 100, GRANNY_SILK_NUMBER = 4, GRANNY_SILK_HURT_DELAY_TIME = 400,
  GRANNY_NEEDLE_DELAY_TIME = 300, GRANNY_RUN_ATTACK_SPEED_HARD_MODE = 600 } end
)";

// Frame 0 her body, frame 1 a piece; 21 animations of two steps, those of
// the pieces (6, 10-12, 14, 18-20) showing frame 1.
inline contentgen::SpriteData grannySprite()
{
    contentgen::SpriteData s;
    s.Images = {{"granny.bmp", 64, 64}};
    const vuz::core::rect<int> boxes[] = {GRANNY_BODY, GRANNY_PIECE};
    for (int i = 0; i < 2; ++i) {
        const vuz::core::rect<int>& b = boxes[i];
        s.Modules.push_back(spriteModule(0, static_cast<std::int16_t>(b.getWidth()),
                                         static_cast<std::int16_t>(b.getHeight())));
        s.Frames.push_back(boxFrame(i, {b.UpperLeftCorner.X, b.UpperLeftCorner.Y, b.LowerRightCorner.X,
                                        b.LowerRightCorner.Y}));
        contentgen::fitFrameBox(s, static_cast<std::size_t>(i));
    }
    for (int a = 0; a <= 20; ++a) {
        const bool piece = a == 6 || (a >= 10 && a <= 12) || a == 14 || a >= 18;
        const std::uint16_t frame = piece ? 1 : 0;
        contentgen::SpriteAnim anim;
        anim.AFrames = {{frame, static_cast<std::uint16_t>(ELECT_TICKS), 0, 0, 0},
                        {frame, static_cast<std::uint16_t>(ELECT_TICKS), 0, 0, 0}};
        s.Anims.push_back(anim);
    }
    return s;
}

class GrannyTest : public ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        useHeadlessSDL();
        // The bank's script state is the tuning's: the old one goes first,
        // and the tuning is read into the new one.
        Sound.reset();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/CRASH2", CGranny::DEATH_SOUND}));
        lua_tinker::dostring(L, ELECT_SCRIPT);
        lua_tinker::dostring(L, GRANNY_SCRIPT);
        writeClassSprite(GRANNY_SPRITE, grannySprite());
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        Keys = Root::GetSingleton()->GetKeyBoard();
        ASSERT_NE(Keys, nullptr);
    }

    void TearDown() override
    {
        SAFE_DELETE(InputManager::Instance());
        Root::GetSingleton()->m_keyboard = nullptr;
        GRANNY_TUNING = GrannyTuning();
        ElectTest::TearDown();
    }

    // Made from her record as the level makes her, brought into play by the
    // level's first frame.
    std::unique_ptr<CGranny> granny()
    {
        std::unique_ptr<CGranny> g = make<CGranny>(record(CGranny::CLASS_ID, X, Y));
        if (g)
            levelFrame(*g);
        return g;
    }

    // One frame with the jump key pressed in it.
    void jumpFrame(CGranny& g)
    {
        unsigned char raw = 0;
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == CGranny::ESCAPE_KEY)
                raw = entry.rawCode;
        Keys->PressKey(raw);
        Keys->Update();
        levelFrame(g);
        Keys->ReleaseKey(raw);
        Keys->Update();
    }

    // A hero's answer to her catch, as the hero's held state sends it.
    static void answer(CGranny& g, CActor& hero)
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_WORM;
        pack.sub = CGranny::SUB_CATCH;
        pack.sender = &hero;
        g.ReceiveMsg(pack);
    }

    // The messages of that sub the hero got from her.
    static std::vector<TQ_MESSAGE_PACK> from(const CGranny& g, const MechanismHero& hero, int sub)
    {
        std::vector<TQ_MESSAGE_PACK> found;
        for (const TQ_MESSAGE_PACK& pack : hero.Messages)
            if (pack.tag == TQ_MESSAGE_TAG_GRANNY && pack.sub == sub && pack.sender == &g)
                found.push_back(pack);
        return found;
    }

    template <class State> bool until(CGranny& g, int limit = 500)
    {
        for (int i = 0; i < limit && g.GetCurrentState() != State::GetSingletonPtr(); ++i)
            levelFrame(g);
        return g.GetCurrentState() == State::GetSingletonPtr();
    }

    Keyboard* Keys = nullptr;
};

} // namespace test
