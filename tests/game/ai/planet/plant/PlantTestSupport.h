#pragma once

// The plant in tests: its class sprite written where the level loads it, a
// bank of its two sounds with the ones played recorded, its tuning table, a
// level with heroes and a stand-in companion whose boxes the tests place,
// and the application timer stepped by hand.

#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/planet/plant/CPlant.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const PLANT_SPRITE = "data/2d/lv_planet/plant.bsprite";
const char* const PLANT_SCRIPT = "function plant_params() return { PLANT_HURT_TIME = 1000 } end";

// Its body: 80 x 120 px standing on its position, on every frame.
const vuz::core::rect<int> PLANT_BOX(-40, -120, 40, 0);

// The heroes and the level's companion.
class PlantLevel : public MechanismLevel
{
public:
    CActor* GetCompanion() const override { return Companion; }

    CActor* Companion = nullptr;
};

class PlantTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/SPLOCH", "SFX/FART4"}));
        lua_tinker::dostring(L, PLANT_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // Eleven animations of two steps of 4 ticks (375 ms).
        writeClassSprite(PLANT_SPRITE, boxAnimationsSprite("plant.bmp", 11, PLANT_BOX, 2, 4));
        LevelHeroes::Move(Companion, X + 5000.0f, static_cast<float>(Y));
        Level.Companion = &Companion;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Plants.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A plant read from the tuning, loaded from a record at (X, Y) as the
    // level loads it.
    CPlant* makePlant()
    {
        g_bForceRefreshLua = true;
        CPlant* plant = new CPlant();
        g_bForceRefreshLua = false;
        Plants.emplace_back(plant);
        const std::vector<short> fields = record(CPlant::CLASS_ID, X, Y);
        EXPECT_TRUE(plant->Init(fields.data()));
        return plant;
    }

    // Activated, its opening played out and idle, the sounds before forgotten.
    CPlant* idlePlant()
    {
        CPlant* plant = makePlant();
        plant->Activate();
        frame(*plant, 0);
        playOut(*plant);
        frame(*plant, 0);
        EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_IDLE);
        Played.clear();
        return plant;
    }

    // A main player standing at (x, y).
    MechanismHero& standingHero(float x, float y) { return Heroes.Add(Level, x, y); }

    // One frame of `ms` on the game clock, then the plant's update; the
    // heroes' attacks of the frame before forgotten.
    void frame(CPlant& plant, unsigned ms = FRAME_MS)
    {
        Heroes.ForgetAttacks();
        Companion.CleanAttackerInfo();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        plant.Update();
    }

    // A frame as long as its animation: it has ended when the plant's next
    // update looks.
    void playOut(CPlant& plant) { frame(plant, static_cast<unsigned>(plant.GetCurrentAnimationTotalTime())); }

    // The companion's answer to being taken.
    void companionAnswers(CPlant& plant)
    {
        TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_WOFFEL, -1, 0, 0, &Companion};
        plant.ReceiveMsg(pack);
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    PlantLevel Level;
    LevelHeroes Heroes;
    // The companion as the plant sees it: an actor of the companion's kind
    // that keeps what it is told.
    MechanismHero Companion{7, TQ_MESSAGE_TAG_WOFFEL};
    // A hero who hits; not a main player.
    MechanismHero Hitter{5};
    std::vector<std::unique_ptr<CPlant>> Plants;
};

} // namespace test
