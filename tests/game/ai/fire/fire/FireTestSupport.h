#pragma once

// The fires in tests: their class sprite written where the level loads it, a
// tuning script of their own, a level with the real line physics and heroes
// whose boxes the tests place, the sounds the fires start, and the
// application timer stepped by hand.

#include "ai/fire/fire/CFireActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IFireBallOwner.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

const char* const FIRE_SPRITE = "data/2d/lv03/effect_fire.bsprite";

// The fires' sounds, and their tuning: the compiled defaults but a quicker
// spout and a narrower vent range.
constexpr const char* kFireScript = R"(
local bank = { "SFX/FART4", "SFX/FIRE" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
function fire_params()
    return {
        ROLL_FIRE_ACTIVATE_RANGE = 50, LINE_FIRE_INTERVAL_TIME = 450,
        SPOUT_FIRE_INTERVAL_TIME = 300, RANDOM_FIRE_INTERVAL_TIME_RANGE = 700,
    }
end
)";

// Every flame 20 x 20 px standing on the fire's position, reaching 4 px
// below it across the line it stands on. Animation 0 (a line fire's flame)
// lasts longer than a line fire's interval; the others a few frames.
inline contentgen::SpriteData fireSprite()
{
    contentgen::SpriteData s = boxAnimationsSprite("fire.bmp", 8, vuz::core::rect<int>(-10, -20, 10, 4), 2, 2);
    s.Anims[0].AFrames.assign(6, contentgen::SpriteAFrame{0, 4, 0, 0, 0});
    return s;
}

// The cat boss as a fire ball's thrower sees it: it has a pillar or not.
class PillarOwner : public CActor, public IFireBallOwner
{
public:
    CActor* GetPillar() override { return Pillar; }
    CActor* Pillar = nullptr;
};

// A pillar whose box the test places, dead or not.
class PillarDouble : public CActor
{
public:
    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    bool IsDead() override { return Dead; }
    vuz::core::rect<int> Box;
    bool Dead = false;
};

class FireTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"FART4", "FIRE"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        // The sound manager's script is the fires' tuning script too.
        Sound.reset(new StartedSoundManager(Dir.root(), kFireScript));
        Sound->manager->LoadSound("ALL_LEVEL");
        Level = new MechanismLevel();
        Level->Centre = vuz::core::vector2df(400.0f, 300.0f);
        writeClassSprite(FIRE_SPRITE, fireSprite());
        step(FRAME_MS);
        SavedFireDamage = m_nActorAttackTable[CFireActor::ATTACK_KIND];
        m_nActorAttackTable[CFireActor::ATTACK_KIND] = 120;
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
    }

    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        m_nActorAttackTable[CFireActor::ATTACK_KIND] = SavedFireDamage;
        Fires.clear();
        Heroes.clear();
        SAFE_DELETE(Level);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A fire of a record at (x, y) that reads the tuning anew, loaded as the
    // level loads it; kept by the test.
    CFireActor* makeFire(int type, int x, int y, int range = 0, int offset = 0, int speed = 0, int flags = 0)
    {
        std::vector<short> fields = record(CFireActor::CLASS_ID, x, y);
        fields[CFireActor::RECORD_FLAGS] = static_cast<short>(flags);
        fields[CFireActor::RECORD_FIRE_TYPE] = static_cast<short>(type);
        fields[CFireActor::RECORD_FIRELINE_RANGE] = static_cast<short>(range);
        fields[CFireActor::RECORD_FIRELINE_OFFSET] = static_cast<short>(offset);
        fields[CFireActor::RECORD_FIREROLL_SPEED] = static_cast<short>(speed);
        g_bForceRefreshLua = true;
        Fires.emplace_back(new CFireActor());
        CFireActor* fire = Fires.back().get();
        EXPECT_TRUE(fire->Init(fields.data()));
        g_bForceRefreshLua = false;
        return fire;
    }

    // A fire ball as the cat boss makes and throws it.
    CFireActor* throwBall(PillarOwner& owner, float x, float y, unsigned waitMs, float rollSpeed)
    {
        Fires.emplace_back(new CFireActor());
        CFireActor* ball = Fires.back().get();
        EXPECT_TRUE(ball->Load(FIRE_SPRITE, true));
        ball->m_owner = &owner;
        ball->InitBallFire();
        ball->m_time = 0;
        ball->Activate();
        ball->m_rollSpeed = rollSpeed;
        ball->m_waitTime = waitMs;
        ball->SetPosition(x, y, 0.0f);
        return ball;
    }

    // A level line along the ground from `left` to `right` at `y`.
    void addGround(float left, float right, float y)
    {
        Line2DInfo* line = Level->Lines.CreateLine(1);
        Level->Lines.AddPoint(left, y, 0, line);
        Level->Lines.AddPoint(right, y, 1, line);
        Level->Lines.AddLine(line);
    }

    MechanismHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new MechanismHero(static_cast<int>(Heroes.size())));
        moveHero(*Heroes.back(), x, y);
        Level->Add(*Heroes.back());
        return *Heroes.back();
    }

    // The hero and its 20 x 40 box stand on (x, y).
    static void moveHero(MechanismHero& hero, float x, float y)
    {
        hero.SetPosition(x, y, 0.0f);
        const int left = static_cast<int>(x) - 10;
        const int bottom = static_cast<int>(y);
        hero.Box = vuz::core::rect<int>(left, bottom - 40, left + 20, bottom);
    }

    // One frame as the level runs it; each hero's attack is seen by one frame.
    void frame(CFireActor& fire)
    {
        for (auto& hero : Heroes)
            hero->CleanAttackerInfo();
        Level->Lines.Update();
        fire.Update();
    }

    // Frames until `done` holds, at most `limit`; how many it took, or -1.
    int runUntil(CFireActor& fire, const std::function<bool()>& done, int limit = 500)
    {
        for (int i = 1; i <= limit; ++i) {
            frame(fire);
            if (done())
                return i;
        }
        return -1;
    }

    // The lit child fires' positions, x only.
    static std::vector<float> litX(const CFireActor& fire)
    {
        std::vector<float> xs;
        for (unsigned i = 0; i < fire.m_fires.size(); ++i)
            if (fire.m_fires[i]->m_bActive)
                xs.push_back(fire.m_fires[i]->m_pos.X);
        return xs;
    }

    static bool burnedBy(const MechanismHero& hero, const CFireActor& fire)
    {
        return hero.m_attacker.attacker == &fire && hero.m_attacker.kind == CFireActor::ATTACK_KIND;
    }

    std::unique_ptr<StartedSoundManager> Sound;
    MechanismLevel* Level = nullptr;
    std::vector<std::unique_ptr<MechanismHero>> Heroes;
    std::vector<std::unique_ptr<CFireActor>> Fires;
    std::vector<std::string> Played;
    std::uint16_t SavedFireDamage = 0;
};

} // namespace test
