#pragma once

// The UFO in tests: its class sprite written where the level loads it, a
// bank of its sounds with the ones played recorded, its tuning table, a
// level with heroes whose boxes the tests place and an actor list for the
// seesaws, and the application timer stepped by hand.

#include "ai/framework/CMessagePool.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/planet/ufo/CUfo.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const UFO_SPRITE = "data/2d/lv_planet/ufo.bsprite";

// The compiled-in values, so that the tests hold whatever the game's table says.
const char* const UFO_SCRIPT = "function ufo_params() return { UFO_PURSUE_SPEED = 200, UFO_PURSUE_OFFSET_Y = -150,"
                               " UFO_PURSUE_ACCE_SPEED = 300, UFO_RISE_SPEED = 80, UFO_FALLDOWN_SPEED = 700,"
                               " UFO_RISE_HEIGHT = 300 } end";

// Its body: 80 x 40 px about its position.
const vuz::core::rect<int> UFO_BOX(-40, -20, 40, 20);
// Six animations of three steps of 4 ticks (562.5 ms).
const int UFO_STEPS = 3;

// The heroes, and the actors of the level that the UFO looks through.
class UfoLevel : public MechanismLevel
{
public:
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }

    vuz::core::array<CActor*> Actors;
};

class UfoTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 300;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/SONAR", "SFX/METALHIT", "SFX/SLIP"}));
        lua_tinker::dostring(L, UFO_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(UFO_SPRITE, boxAnimationsSprite("ufo.bmp", 6, UFO_BOX, UFO_STEPS, 4));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Ufos.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A UFO read from the tuning, loaded from a record at (x, y) as the level
    // loads it.
    CUfo* makeUfo(int x = X, int y = Y)
    {
        g_bForceRefreshLua = true;
        CUfo* ufo = new CUfo();
        g_bForceRefreshLua = false;
        Ufos.emplace_back(ufo);
        const std::vector<short> fields = record(CUfo::CLASS_ID, x, y);
        EXPECT_TRUE(ufo->Init(fields.data()));
        EXPECT_TRUE(ufo->LoadRes());
        return ufo;
    }

    // Activated at (X, Y), the sounds before forgotten.
    CUfo* chasingUfo()
    {
        CUfo* ufo = makeUfo();
        ufo->Activate();
        Played.clear();
        return ufo;
    }

    // A main player standing at (x, y).
    MechanismHero& hero(float x, float y) { return Heroes.Add(Level, x, y); }

    // One frame of `ms` on the game clock, then the UFO's update.
    void frame(CUfo& ufo, unsigned ms = FRAME_MS)
    {
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        ufo.Update();
    }

    // A hero's message to the UFO, from `hero`.
    static void heroSays(CUfo& ufo, CActor& hero, int sub)
    {
        TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_WORM, sub, 0, 0, &hero};
        ufo.ReceiveMsg(pack);
    }

    // The messages the UFO sent the hero with that sub.
    static int sent(const MechanismHero& hero, int sub)
    {
        int n = 0;
        for (const TQ_MESSAGE_PACK& pack : hero.Messages)
            n += pack.tag == TQ_MESSAGE_TAG_UFO && pack.sub == sub;
        return n;
    }

    int played(const std::string& name) const { return static_cast<int>(std::count(Played.begin(), Played.end(), name)); }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    UfoLevel Level;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CUfo>> Ufos;
};

} // namespace test
