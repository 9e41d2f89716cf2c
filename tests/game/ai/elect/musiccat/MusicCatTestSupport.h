#pragma once

// The music cat in tests: its sheet and its notes' sheet written where they
// load from, its tuning as the game's defaults with a cat of 1000 HP, a
// level that also deactivates and lists actors, and the cat made as its
// creator makes it: pools filled, stage and fan id set.

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "common/base/SafeDelete.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <memory>
#include <vector>

namespace test {

const char* const MUSIC_CAT_SPRITE = "data/2d/lv_elect/keyboard_cat.bsprite";
const char* const MUSIC_NOTES_SPRITE = "data/2d/lv_elect/musiccat_notes.bsprite";

const char* const MUSIC_CAT_SCRIPT = R"(
function actor_maxhp() return { SPIDER = 100, VENOM = 1, MUSIC_CAT = 1000 } end
function musiccat_params() return {
    SHOOT_NOTE_INTERVAL_TIME = 2000, SHOOT_RAY_WAVE_INTERVAL_TIME = 1000, SHOOT_RAY_WAVE_TIMES = 12,
    FALL_POS_NUM = 12, NORMAL_SHOOT_NUM = 4, NORMAL_SHOOT_V_RATE = 1, QUICK_SHOOT_NUM = 6,
    QUICK_SHOOT_V_RATE = 2, FAN_WAIT_TIME = 2000, FAN_WORK_TIME = 1000, QUICK_STATE_HP = 0.7,
    CRAZY_STATE_HP = 0.2, TRIGGER_WAVE_HP = 20 } end
)";

// The cat: 200 x 200 standing on its position; 15 animations, the hit
// flash (14) four steps long.
const vuz::core::rect<int> CAT_BOX(-100, -200, 100, 0);
inline contentgen::SpriteData musicCatSprite()
{
    std::vector<std::vector<int>> anims(15, std::vector<int>{0, 0});
    anims[CMusicCat::ANIM_HIT] = {0, 0, 0, 0};
    return framesSprite("cat.bmp", 1, CAT_BOX, anims);
}

// Notes show frame 0, 40 x 40 about the position; waves frame 1, a ring of
// 400 x 400. The bouncing note's stagger (5) is ten steps long.
const vuz::core::rect<int> NOTE_BOX(-20, -20, 20, 20);
const int RING_SIZE = 400;
inline contentgen::SpriteData musicNotesSprite(int ringWidth = RING_SIZE)
{
    contentgen::SpriteData s = framesSprite("notes.bmp", 1, NOTE_BOX, std::vector<std::vector<int>>(14, {0, 0}));
    s.Modules.push_back(spriteModule(0, RING_SIZE, RING_SIZE));
    s.Frames.push_back(boxFrame(1, {-RING_SIZE / 2, -RING_SIZE / 2, RING_SIZE / 2, RING_SIZE / 2}));
    contentgen::fitFrameBox(s, 1);
    s.Frames[1].Rects = {{-ringWidth / 2, -RING_SIZE / 2, ringWidth / 2, RING_SIZE / 2}};
    for (int wave = 0; wave < 2; ++wave)
        for (contentgen::SpriteAFrame& step : s.Anims[static_cast<size_t>(wave)].AFrames)
            step.Frame = 1;
    s.Anims[5].AFrames.assign(10, s.Anims[5].AFrames[0]);
    return s;
}

// The level also takes actors out of play, and lists the actors it holds.
class MusicCatLevel : public ElectLevel
{
public:
    void InActivateActor(CActor* actor) override
    {
        if (actor && actor->m_bActive)
            actor->InActivate();
    }
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    vuz::core::array<CActor*> Actors;
};

class MusicCatTest : public ElectTest
{
protected:
    static constexpr int NOTES = 6;
    static constexpr int WAVES = 3;

    void SetUp() override
    {
        ElectTest::SetUp();
        IActorLevel::SetCurrent(&Cats);
        Cats.Effects = &Effects;
        Cats.Centre = Level.Centre;
        lua_tinker::dostring(L, MUSIC_CAT_SCRIPT);
        writeClassSprite(MUSIC_CAT_SPRITE, musicCatSprite());
        writeClassSprite(MUSIC_NOTES_SPRITE, musicNotesSprite());
        SavedMultiple = ENEMY_MULTIPLE;
        SavedG = WORM_G;
        ENEMY_MULTIPLE = 2.5f;
        WORM_G = 1500;
    }

    void TearDown() override
    {
        Cat.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        ENEMY_MULTIPLE = SavedMultiple;
        WORM_G = SavedG;
        IActorLevel::SetCurrent(&Level);
        ElectTest::TearDown();
    }

    // Made as its creator makes it, its tuning read afresh, in play after
    // one level frame at (X, Y).
    CMusicCat& cat(int stage, int fanId = -1, int notes = NOTES, int waves = WAVES)
    {
        g_bForceRefreshLua = true;
        Cat.reset(new CMusicCat());
        g_bForceRefreshLua = false;
        std::vector<short> fields = record(CMusicCat::CLASS_ID, X, Y);
        fields[CMusicCat::RECORD_LEVEL] = static_cast<short>(stage);
        EXPECT_FALSE(Cat->Init(fields.data()));
        Cat->ReadParams(fields.data());
        EXPECT_TRUE(Cat->LoadRes());
        Cat->m_phase = stage;
        Cat->m_fanId = fanId;
        CAttachActorManager* pool = CAttachActorManager::GetSingleton();
        for (int i = 0; i < notes + waves; ++i) {
            CAttachActor* piece = pool->CreateAttachActor();
            piece->m_owner = Cat.get();
            EXPECT_TRUE(piece->TryLoad(MUSIC_NOTES_SPRITE, true));
            (i < notes ? Cat->m_notes : Cat->m_waves).push_back(piece);
        }
        levelFrame(*Cat);
        EXPECT_TRUE(Cat->m_bActive);
        return *Cat;
    }

    void frame(unsigned ms = FRAME_MS) { levelFrame(*Cat, ms); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // A hit of that damage from (x, y) taken in the next frame.
    void hit(int damage, float x, float y, int kind = WORM_ATTACK_SHOOT)
    {
        Attackers.emplace_back(new MechanismHero(9));
        LevelHeroes::Move(*Attackers.back(), x, y);
        Cat->AddAttacker(Attackers.back().get(), damage, kind);
        frame();
    }
    // A hit from beside the cat, flat and near.
    void hitBeside(int damage) { hit(damage, static_cast<float>(X - 150), static_cast<float>(Y - 80)); }

    static int liveCount(const vuz::core::array<CAttachActor*>& pieces, CState* state = nullptr)
    {
        int n = 0;
        for (unsigned i = 0; i < pieces.size(); ++i)
            if (pieces[i]->m_bActive && (!state || pieces[i]->GetCurrentState() == state))
                ++n;
        return n;
    }

    MusicCatLevel Cats;
    // Main player i on the cat's level, standing at (x, y).
    MechanismHero& player(float x, float y) { return Heroes.Add(Cats, x, y); }

    // Attackers are no players of the level.
    std::vector<std::unique_ptr<MechanismHero>> Attackers;
    std::unique_ptr<CMusicCat> Cat;
    float SavedMultiple = 0.0f;
    int SavedG = 0;
};

} // namespace test
