// The muscle cat with the real hero: a hero who walks into it is held in
// front of it in his held pose, follows its hold point, and flies off with
// the cat's punch, taking its damage.

#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/cat/CHerculesStatePunch.h"
#include "lua/LuaTinker.h"

#include "HerculesTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"

namespace {

const int HERO_HELD_ANIM = 75;

class HerculesHoldsHero : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        write(test::HERCULES_SPRITE, test::spriteBytes(test::herculesSprite()));
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {16, 16});
        ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/lv_underwater/cat.bmp"));
        // createImage leaves the caller holding a reference, which drop gives back once the file
        // is written.
        image->drop();
        // The cat's tuning, and its attack among the hero's damages.
        lua_tinker::dostring(L, test::HERCULES_SCRIPT);
        // The new function returns the same table with one entry added, so the other damages keep
        // their values. `local` keeps the name from replacing Lua's own table library outside this
        // chunk.
        lua_tinker::dostring(L, "local table = weapon_damage_table()\n"
                                "table.attackhero.hercules = 30\n"
                                "function weapon_damage_table() return table end\n");
        // The flag covers both readers of the scripts just run, the weapon damages and the cat's
        // constructor; either might otherwise go on with values read earlier.
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        Cat.reset(new CHercules());
        g_bForceRefreshLua = false;
        std::vector<short> fields(CActor::RECORD_FIELD_COUNT, -1);
        fields[CActor::RECORD_CLASS_ID] = CHercules::CLASS_ID;
        fields[CActor::RECORD_POSX] = 540;
        fields[CActor::RECORD_POSY] = 500;
        fields[CActor::RECORD_FRAME_ID] = 0;
        ASSERT_TRUE(Cat->Init(fields.data()));
        Cat->Activate();
        // Without acceleration the cat stays at its height, so the hold point checked below
        // depends on its position alone.
        Cat->SetA(0.0f, 0.0f);
        Level.Players.push_back(Hero.get());
    }

    void TearDown() override
    {
        // Cat is null if an assertion in SetUp stopped before it was made. It leaves play before
        // the base teardown, because a cat still holding the hero sends him a release.
        if (Cat)
            Cat->InActivate();
        Cat.reset();
        HeroStateTest::TearDown();
    }

    // One frame of the level: the cat, then the hero.
    void levelFrame()
    {
        // The cat goes first so that the hero can answer its offer in the same frame, and so that
        // a held hero follows the hold point where the cat has just moved or turned.
        Cat->Update();
        step();
    }

    std::unique_ptr<CHercules> Cat;
};

TEST_F(HerculesHoldsHero, AHeroWhoTouchesItIsHeldInFrontOfItThenPunchedAway)
{
    levelFrame();
    ASSERT_EQ(Hero->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr()) << "the offer taken";
    EXPECT_EQ(Cat->m_boundActor, Hero.get());
    EXPECT_EQ(Hero->m_boundActor, Cat.get());
    EXPECT_EQ(Hero->m_curAnim, HERO_HELD_ANIM);

    levelFrame();
    ASSERT_EQ(Cat->GetCurrentState(), CHerculesStatePunch::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->m_pos.X, Cat->m_pos.X - 75.0f) << "at its hold point, where it now faces";
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, Cat->m_pos.Y - 40.0f);
    EXPECT_EQ(Hero->m_curAnim, HERO_HELD_ANIM);

    int frames = 0;
    // The bound of 200 frames ends the loop if the punch never comes; the checks after it then
    // fail.
    while (Hero->m_boundActor && frames < 200) {
        levelFrame();
        ++frames;
        // Asked again after the frame, since the punch may just have freed him and he is then no
        // longer in the held pose.
        if (Hero->m_boundActor) {
            EXPECT_EQ(Hero->m_curAnim, HERO_HELD_ANIM) << "held through the wind-up";
        }
    }
    EXPECT_EQ(Cat->m_curAnim, CHercules::ANIM_PUNCH);
    EXPECT_EQ(Cat->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_pendingDamage, CWeaponInfo::GetDamage(ACTOR_ATTACK_HERCULES, Hero.get()));
    // Without this, a missing damage entry could pass the comparison above as zero against zero.
    EXPECT_GT(Hero->m_pendingDamage, 0);
    EXPECT_FALSE(Hero->IsFace2Right()) << "thrown the way the cat faces";
    EXPECT_LT(Hero->GetV().X, 0.0f);
}

} // namespace
