#pragma once

// The companion in tests: its class sprite written where the level loads it
// (19 animations of six steps, the door's two with an attack box), a bank of
// its sounds with the ones played recorded, its tuning table with a
// grab-back table of 300, 2000 and 5000, and a level with heroes (alive or
// game over), an area, a camera, the companion and the level's end.

#include "ai/framework/CMessagePool.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/companion/CWoffel.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test {

const char* const WOFFEL_SPRITE = "data/2d/lv_planet/woffel.bsprite";

const char* const WOFFEL_SCRIPT = "function woffel_params() return { WOFFEL_MOVE_SPEED_X = 100, "
                                  "WOFFEL_JUMP_SPEED_X = 200, WOFFEL_JUMP_SPEED_Y = 1300, "
                                  "WOFFEL_SPRING_SPEED_Y = 1500, WOFFEL_SEESAW_SPEED_X = 150, "
                                  "WOFFEL_SEESAW_SPEED_Y = 1500, WOFFEL_CHANGE_UP_SPEED_Y = 800, "
                                  "WOFFEL_CHANGE_MOVE_SPEED_X = 800, WOFFEL_CHANGE_MOVE_SPEED_Y = 400, "
                                  "WOFFEL_SPIT_MOVE_SPEED_Y = 200, WOFFEL_CHANGE_RANGE_Y = 150, "
                                  "WOFFEL_MOVE_RANGE_UP = 40, WOFFEL_MOVE_RANGE_DOWN = 5, "
                                  "WOFFEL_GRAB_RANGE_UP = 200, WOFFEL_BYE_POS_X = 0, WOFFEL_BYE_POS_Y = -100, "
                                  "WOFFEL_FALL_DOWN_TIME = 2000, WOFFEL_GRAB_BACK_X_1 = 300, "
                                  "WOFFEL_GRAB_BACK_X_2 = 2000, WOFFEL_GRAB_BACK_X_3 = 5000 } end";

// Its body: 60 x 60 standing on its position, on every frame; the door's
// frames have an attack box of 60 x 100 standing on its position.
const vuz::core::rect<int> WOFFEL_BOX(-30, -60, 30, 0);
const contentgen::SpriteRect DOOR_ATTACK_BOX{-30, -100, 30, 0};
const int WOFFEL_ANIMS = 19;
const int WOFFEL_STEPS = 6;

// Every animation of six steps of 2 ticks; frame 1, shown by the door's
// animations, also has the attack box.
inline contentgen::SpriteData woffelSprite()
{
    contentgen::SpriteData s = boxAnimationsSprite("woffel.bmp", WOFFEL_ANIMS, WOFFEL_BOX, WOFFEL_STEPS, 2);
    s.Frames.push_back(s.Frames[0]);
    s.Frames[1].Rects.push_back(DOOR_ATTACK_BOX);
    for (int anim : {16, 17})
        for (auto& step : s.Anims[static_cast<size_t>(anim)].AFrames)
            step.Frame = 1;
    return s;
}

const char* const WOFFEL_SOUNDS[] = {"SFX/YIPP",     "SFX/FALL",     "SFX/FIDO",  "SFX/WORMHOP",
                                     "SFX/BUBBLES4", "SFX/BIGMON2",  "SFX/BUBBLES2", "SFX/CLOSE2"};

// Heroes alive or game over, the level area, the companion, and what the
// companion asked of the level's end.
class WoffelLevel : public MechanismLevel
{
public:
    struct Achievement
    {
        int player, id, next, anim;
        bool save, wait;
    };
    struct End
    {
        int next, anim;
        bool save;
    };

    bool IsMainPlayerGameOver(int i) const override
    {
        return i < 0 || static_cast<size_t>(i) >= Heroes.size() || GameOver.count(i) > 0;
    }
    void GetLevelArea(float& left, float& top, float& right, float& bottom) const override
    {
        left = Area.UpperLeftCorner.X;
        top = Area.UpperLeftCorner.Y;
        right = Area.LowerRightCorner.X;
        bottom = Area.LowerRightCorner.Y;
    }
    CActor* GetCompanion() const override { return Companion; }
    void SaveGameAchievement(int player, int id, int next, int anim, bool save, bool wait) override
    {
        Achievements.push_back({player, id, next, anim, save, wait});
    }
    void EndLevel(int next, int anim, bool save) override { Ends.push_back({next, anim, save}); }
    int GetCurLevelId() const override { return 18; }

    std::set<int> GameOver;
    vuz::core::rectf Area{0.0f, 0.0f, 10000.0f, 3000.0f};
    CActor* Companion = nullptr;
    std::vector<Achievement> Achievements;
    std::vector<End> Ends;
};

class WoffelTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, std::vector<std::string>(std::begin(WOFFEL_SOUNDS), std::end(WOFFEL_SOUNDS))));
        lua_tinker::dostring(L, WOFFEL_SCRIPT);
        // The hooks and seesaws the tests hand it read their own tables.
        lua_tinker::dostring(L, "function seesaw_params() return {} end function movehook_params() return {} end");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(WOFFEL_SPRITE, woffelSprite());
        Level.Centre = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Level.Companion = nullptr;
        Woffels.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A companion read from the tuning, loaded from a record at (x, y) as the
    // level loads it, and kept as the level's companion.
    CWoffel* makeWoffel(int x = X, int y = Y)
    {
        g_bForceRefreshLua = true;
        CWoffel* woffel = new CWoffel();
        g_bForceRefreshLua = false;
        Woffels.emplace_back(woffel);
        const std::vector<short> fields = record(CWoffel::CLASS_ID, x, y);
        EXPECT_TRUE(woffel->Init(fields.data()));
        EXPECT_TRUE(woffel->LoadRes());
        Level.Companion = woffel;
        return woffel;
    }

    // A main player standing at (x, y).
    MechanismHero& hero(float x, float y) { return Heroes.Add(Level, x, y); }

    // One frame of `ms` on the game clock, then the actor's update.
    void frame(CActor& actor, unsigned ms = FRAME_MS)
    {
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        actor.Update();
    }

    // A frame a little longer than the running animation: it has ended when
    // the next update looks.
    void playOut(CActor& actor) { frame(actor, static_cast<unsigned>(actor.GetCurrentAnimationTotalTime()) + 1); }

    // A message of that tag and sub into the companion's mailbox.
    static void tell(CWoffel& woffel, TQ_MESSAGE_TAG tag, int sub, void* sender)
    {
        TQ_MESSAGE_PACK pack{tag, sub, 0, 0, sender};
        woffel.ReceiveMsg(pack);
    }

    // The messages with the companion's tag and that sub a hero got.
    static int countFrom(const MechanismHero& hero, int sub)
    {
        int n = 0;
        for (const TQ_MESSAGE_PACK& pack : hero.Messages)
            n += pack.tag == TQ_MESSAGE_TAG_WOFFEL && pack.sub == sub;
        return n;
    }

    int played(const std::string& name) const
    {
        int n = 0;
        for (const std::string& p : Played)
            n += p == name;
        return n;
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    WoffelLevel Level;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CWoffel>> Woffels;
};

} // namespace test
