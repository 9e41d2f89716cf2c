#pragma once

// The ending's actors in tests: their sprites written where they load them,
// the tuning table, a bank of their sounds with the ones played recorded, a
// physics world with one floor, the pool of child actors and a level that
// lists the actors, reports a credits end the test sets and records the
// credits' start and the level's end.

#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "contentgen/PhysicsMap.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const ENDING_SCRIPT = R"(
function level_final_params() return {
  COW_INIT_OFFSET_X = -60, COW_INIT_OFFSET_Y = -700, COW_FALL_OFFSET_Y = -500, COW_FALL_ACC_Y = 2000,
  COW_MOO_INTERVAl_TIME = 30000, CROWN_INIT_OFFSET_Y = -150, CROWN_FALL_SPEED_X = -500,
  CROWN_FALL_SPEED_Y = -500, CROWN_FALL_ACC_Y = 2000, BEAUTY_FALL_DOWN_SPEED_Y = 600,
  BEAUTY_FALL_DOWN_ACC_Y = 200, QEL_FINAL_RUN_SPEED_X = 600, QEL_FINAL_WALK_SPEED_X = -300,
  QEL_FINAL_BEAUTY_DISTANCE = 400, QEL_FINAL_STAND_OFFSET_X = 75 } end
)";

const char* const SISTER_SPRITE = "data/2d/level_end/sister.bsprite";
const char* const ROCK_SPRITE = "data/2d/level_end/rock.bsprite";
const char* const LAVA_SPRITE = "data/2d/level_end/lava.bsprite";
const char* const ARROW_SPRITE = "data/2d/lv_common/arrow_road.bsprite";

// The top of the test world's floor, px.
const float ENDING_FLOOR_Y = 1000.0f;

// The ending level: its actors in list order, the credits page's end flag,
// the credits started and the level's ends.
class EndingLevel : public MechanismLevel
{
public:
    struct End
    {
        int nextLevel;
        int endType;
        bool save;
    };

    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    bool HasCreditsEnded() const override { return CreditsEnded; }
    void StartCredits() override { ++CreditsStarted; }
    void EndLevel(int nextLevel, int endType, bool save) override { Ends.push_back({nextLevel, endType, save}); }

    vuz::core::array<CActor*> Actors;
    bool CreditsEnded = false;
    int CreditsStarted = 0;
    std::vector<End> Ends;
};

class EndingTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/GIGGLE", "SFX/KISS1", "SFX/MOO3", "SFX/BONK8", "SFX/CAGE",
                                             "SFX/DRIP5", "SFX/LASSIE", "SFX/HEART2", "SFX/SHINE", "SFX/SPLOCH",
                                             "SFX/WORMHOP", "SFX/DRIP2", "SFX/DRIP3"}));
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        lua_tinker::dostring(L, ENDING_SCRIPT);
        // Every animation one step of 4 ticks, each sprite with as many as
        // its actor plays.
        writeClassSprite(SISTER_SPRITE, boxAnimationsSprite("sister.bmp", 6, {-30, -100, 30, 0}));
        writeClassSprite(CBeauty::COW_SPRITE, boxAnimationsSprite("cow.bmp", 6, {-50, -60, 50, 0}));
        writeClassSprite(CQelFinal::QEL_SPRITE, boxAnimationsSprite("qel.bmp", 111, {-20, -60, 20, 0}));
        writeClassSprite(ROCK_SPRITE, boxAnimationsSprite("rock.bmp", 5, {-150, -100, 150, 0}));
        writeClassSprite(LAVA_SPRITE, boxAnimationsSprite("lava.bmp", 2, {-100, -20, 100, 0}, 2));
        writeClassSprite(ARROW_SPRITE, boxAnimationsSprite("arrow.bmp", 1, {-20, -40, 20, 0}));

        contentgen::PhysicsMapData map;
        map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, static_cast<int>(ENDING_FLOOR_Y), 8000,
                                               static_cast<int>(ENDING_FLOOR_Y) + 100)};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        const std::string path = Dir.write("level/map.bin", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(Physics::GetSingleton()->Create(path.c_str()));
        Level.Centre = vuz::core::vector2df(2000.0f, 700.0f);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Actors.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        SAFE_DELETE(Physics::Instance());
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // An actor of class T loaded from a record at (x, y) as the level loads
    // it, its tuning read, listed in the level; not yet in play.
    template <class T>
    T* load(int x, int y, int frameId = 0)
    {
        g_bForceRefreshLua = true;
        T* actor = new T();
        g_bForceRefreshLua = false;
        Actors.emplace_back(actor);
        const std::vector<short> fields = record(T::CLASS_ID, x, y, frameId);
        EXPECT_TRUE(actor->Init(fields.data()));
        EXPECT_TRUE(actor->LoadRes());
        Level.Actors.push_back(actor);
        return actor;
    }

    template <class T>
    T* activeAt(int x, int y)
    {
        T* actor = load<T>(x, y);
        actor->Activate();
        return actor;
    }

    // One frame of the level: the active actors updated in list order, then
    // the physics world's step. The test sounds are short: those of one frame
    // have ended before the next.
    void frame(unsigned ms = FRAME_MS)
    {
        endSounds();
        step(ms);
        for (vuz::u32 i = 0; i < Level.Actors.size(); ++i)
            Level.Actors[i]->Update();
        Physics::GetSingleton()->Update();
    }

    // Every sound played so far has ended, for the mixer, the sound manager
    // and the actors' own lists.
    void endSounds()
    {
        mixBuffers(5);
        CSoundManager::GetSingleton()->Update();
        for (vuz::u32 i = 0; i < Level.Actors.size(); ++i) {
            Level.Actors[i]->SoundUpdate();
            if (CBeauty* girl = dynamic_cast<CBeauty*>(Level.Actors[i]))
                for (CActor* child : {static_cast<CActor*>(girl->m_pCow), static_cast<CActor*>(girl->m_pCrown)})
                    if (child)
                        child->SoundUpdate();
        }
    }

    // Frames until the test holds, at most `limit`; false when it never did.
    template <class Test>
    bool frameUntil(Test test, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (test())
                return true;
            frame();
        }
        return test();
    }

    // The animation has ended when the actor's next update looks.
    static void playOut(CActor& actor) { actor.AddTime(actor.GetCurrentAnimationTotalTime()); }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    EndingLevel Level;
    std::vector<std::unique_ptr<CActor>> Actors;
};

} // namespace test
