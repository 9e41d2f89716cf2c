// The UFO with the real hero: he takes its beam in his held state, showing
// animation 72, turns other UFOs away, and is let go hurt at its release.

#include "ai/framework/CMessagePool.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/planet/ufo/CUfo.h"
#include "ai/planet/ufo/CUfoStateAttack.h"
#include "ai/planet/ufo/CUfoStateInit.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"
#include "game/ai/planet/ufo/UfoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const int ANIM_UFO_HELD = 72;

// The hero waiting at (500, 500) as a main player, and two UFOs just above him.
class UfoHoldsHero : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        lua_tinker::dostring(L, test::UFO_SCRIPT);
        write(test::UFO_SPRITE,
              test::spriteBytes(test::boxAnimationsSprite("ufo.bmp", 6, test::UFO_BOX, test::UFO_STEPS, 4)));
        Level.Players = {Hero.get()};
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        for (std::unique_ptr<CUfo>& ufo : Ufos) {
            g_bForceRefreshLua = true;
            ufo.reset(new CUfo());
            g_bForceRefreshLua = false;
            ASSERT_TRUE(ufo->Load(test::UFO_SPRITE, false));
            ufo->m_spawnPos = vuz::core::vector2df(500.0f, 480.0f);
            ufo->Activate();
        }
    }

    void TearDown() override
    {
        for (std::unique_ptr<CUfo>& ufo : Ufos)
            ufo.reset();
        HeroStateTest::TearDown();
    }

    // The UFOs' updates, then the hero's, over one frame.
    void frame(bool second = true)
    {
        Timer->SetIntervalTime(FRAME_MS);
        Ufos[0]->Update();
        if (second)
            Ufos[1]->Update();
        step();
    }

    std::unique_ptr<CUfo> Ufos[2];
};

TEST_F(UfoHoldsHero, HeldInTheBeamTheHeroShowsAnimation72UntilTheReleaseLetsHimGoHurt)
{
    frame(false);
    ASSERT_EQ(state(), CWormStateBindHurt::GetSingletonPtr()) << "he takes the beam";
    EXPECT_EQ(Hero->m_boundActor, Ufos[0].get());
    EXPECT_EQ(Hero->m_curAnim, ANIM_UFO_HELD);
    frame();
    ASSERT_EQ(Ufos[0]->GetCurrentState(), CUfoStateAttack::GetSingletonPtr()) << "it has his answer";
    EXPECT_EQ(Ufos[1]->GetCurrentState(), CUfoStateInit::GetSingletonPtr()) << "the other is turned away";

    const int hp = Hero->GetHP();
    for (int i = 0; i < 500 && state() == CWormStateBindHurt::GetSingletonPtr(); ++i) {
        EXPECT_EQ(Hero->m_curAnim, ANIM_UFO_HELD);
        EXPECT_EQ(Hero->m_boundActor, Ufos[0].get()) << "the second UFO never takes him";
        frame();
    }
    EXPECT_NE(state(), CWormStateBindHurt::GetSingletonPtr()) << "free after the beam";
    EXPECT_FALSE(Ufos[0]->IsAttackFlagSet());
    EXPECT_LE(Hero->GetHP(), hp);
}

} // namespace
