#pragma once

// The mother spider and her young in tests: one sheet for the mother, her
// eyes and her babies, a level that records the camera and takes actors out
// of play, and a mother linked to eyes and babies made from class records.

#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/mother/CBabySpider.h"
#include "ai/elect/mother/CMotherSpider.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "common/base/SafeDelete.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <array>

namespace test {

const char* const MOTHER_SPRITE = "data/2d/lv_elect/elect_ms.bsprite";

// Every frame of the sheet: 120 x 120 about the position.
const vuz::core::rect<int> MOTHER_BOX(-60, -60, 60, 60);
// The top-left of eye i's socket from the mother's position (items 0 to 5
// of frames 0 to 3), and how far the dying frame 3 sinks them.
const std::array<vuz::core::position2d<int>, 6> EYE_AT = {{{-56, -85}, {-96, -16}, {-56, 53}, {24, -85}, {64, -16}, {24, 53}}};
const int DIE_SINK = 6;

const char* const MOTHER_SCRIPT = R"(
function actor_maxhp() return { SPIDER = 100, VENOM = 1, BABYSPIDER = 60 } end
)";

// Frames 0 to 3 the mother's (idle, send, eye lost, die), 10 and 11 the
// eyes', 14 to 16 dead eyes, 20 to 27 the baby's: it spits over frames 25,
// 26 and 27, the drop leaving at 26.
inline contentgen::SpriteData motherSprite()
{
    const std::vector<std::vector<int>> anims = {{0, 0},   {1, 1},   {2, 2},       {3, 3},   {0, 0},   {20, 20},
                                                 {25, 26, 27}, {21, 21}, {22, 22}, {10, 10}, {11, 11}, {10},
                                                 {10},     {10},     {14},         {15},     {16}};
    contentgen::SpriteData s = framesSprite("ms.bmp", 28, MOTHER_BOX, anims);
    for (int f = 0; f < 4; ++f) {
        std::vector<contentgen::SpriteFModule> items;
        for (const vuz::core::position2d<int>& at : EYE_AT)
            items.push_back({0, static_cast<std::int16_t>(at.X),
                             static_cast<std::int16_t>(at.Y + (f == 3 ? DIE_SINK : 0)), 0});
        items.push_back(s.Frames[static_cast<size_t>(f)].FModules[0]);
        s.Frames[static_cast<size_t>(f)].FModules = items;
        contentgen::fitFrameBox(s, f);
    }
    return s;
}

// The level keeps the camera's mode and target, and takes an actor out of
// play as the game does.
class MotherLevel : public ElectLevel
{
public:
    void SetCameraMode(int mode) override { CameraModes.push_back(mode); }
    void SetCameraFollowActor(CActor* actor) override { Followed = actor; }
    void InActivateActor(CActor* actor) override
    {
        if (actor && actor->m_bActive)
            actor->InActivate();
    }

    std::vector<int> CameraModes;
    CActor* Followed = nullptr;
};

class MotherTest : public ElectTest
{
protected:
    static constexpr unsigned BABY_MS = 1000;

    void SetUp() override
    {
        ElectTest::SetUp();
        Sound.reset();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/CRASH2", "SFX/BUBBLES3"}));
        lua_tinker::dostring(L, ELECT_SCRIPT);
        lua_tinker::dostring(L, MOTHER_SCRIPT);
        writeClassSprite(MOTHER_SPRITE, motherSprite());
        Route.Centre = Level.Centre;
        Route.Effects = &Effects;
        IActorLevel::SetCurrent(&Route);
    }

    void TearDown() override
    {
        Mother.reset();
        for (auto& b : Babies)
            b.reset();
        for (auto& e : Eyes)
            e.reset();
        for (CTrigger* t : Triggers)
            delete t;
        Triggers.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        ElectTest::TearDown();
    }

    // A hero of the route's level standing at (x, y).
    MechanismHero& spot(float x, float y) { return Heroes.Add(Route, x, y); }

    // A position trigger whose rectangle's centre is (x, y).
    CTrigger* point(int x, int y)
    {
        CTrigger* t = new CTriggerPosition();
        t->m_id = static_cast<int>(Triggers.size()) + 1;
        t->m_rect = vuz::core::rect<int>(x - 10, y - 10, x + 10, y + 10);
        Triggers.push_back(t);
        return t;
    }

    // A mother at the camera centre with her sheet, eyes of `eyeHp` and
    // babies in the slots `babySlots` names, banded to `route`; not yet
    // active.
    CMotherSpider& mother(const std::vector<vuz::core::position2d<int>>& route, int eyeHp = 30,
                          const std::vector<int>& babySlots = {0, 1, 2, 3, 4, 5})
    {
        Mother.reset(new CMotherSpider());
        EXPECT_TRUE(Mother->Init(record(CBabySpider::CLASS_ID, X, Y).data()));
        EXPECT_TRUE(Mother->TryLoad(MOTHER_SPRITE, true));
        Mother->m_spawnPos = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        for (const vuz::core::position2d<int>& p : route)
            Mother->BandTrigger(point(p.X, p.Y));
        for (int i = 0; i < CMotherSpider::EYE_COUNT; ++i) {
            Eyes[static_cast<size_t>(i)] = make<CActor>(record(CBabySpider::CLASS_ID, X, Y));
            Eyes[static_cast<size_t>(i)]->m_maxHP = eyeHp;
            Mother->m_eyes[i] = Eyes[static_cast<size_t>(i)].get();
        }
        for (int slot : babySlots) {
            Babies[static_cast<size_t>(slot)] = make<CBabySpider>(record(CBabySpider::CLASS_ID, X, Y));
            Babies[static_cast<size_t>(slot)]->m_pMother = Mother.get();
            Mother->m_babies[slot] = Babies[static_cast<size_t>(slot)].get();
        }
        return *Mother;
    }

    // One frame of the mother and of her active babies, as the level runs them.
    void motherFrame(unsigned ms = FRAME_MS)
    {
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        Heroes.ForgetAttacks();
        if (Mother->m_bActive)
            Mother->Update();
        for (auto& b : Babies)
            if (b && b->m_bActive)
                b->Update();
    }

    int activeBabies() const
    {
        int n = 0;
        for (const auto& b : Babies)
            n += b && b->m_bActive ? 1 : 0;
        return n;
    }

    // Eye i takes a hit: an attacker of a 2 x 2 box centred at (dx, dy) from
    // the mother's box centre.
    void hitFrom(int dx, int dy, int damage)
    {
        Attacker.reset(new MechanismHero(9));
        Attacker->Box = vuz::core::rect<int>(X + dx - 1, Y + dy - 1, X + dx + 1, Y + dy + 1);
        Mother->AddAttacker(Attacker.get(), damage, 1);
    }

    // Four route points left, up, right and down of the mother.
    const std::vector<vuz::core::position2d<int>> FOUR = {{X - 400, Y}, {X, Y - 300}, {X + 400, Y}, {X, Y + 300}};
    MotherLevel Route;
    std::unique_ptr<CMotherSpider> Mother;
    std::array<std::unique_ptr<CActor>, 6> Eyes;
    std::array<std::unique_ptr<CBabySpider>, 6> Babies;
    std::vector<CTrigger*> Triggers;
    std::unique_ptr<MechanismHero> Attacker;
};

} // namespace test
