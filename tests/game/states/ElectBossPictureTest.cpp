// The locust swarm and the granny added to a generated electric level and
// drawn by the GL driver of a headless device: the swarm sweeping with its
// dive-bomber charging, and the granny holding the real hero in her silk at
// her bundle point. Each picture is kept under the tests' output folder and
// checked at its pixels.

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateBundle.h"
#include "ai/elect/locust/CLocustManager.h"
#include "ai/elect/locust/CLocustStateCurve.h"
#include "ai/framework/CAttachActor.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "states/Game.h"

#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/common/draw2d/WindowPicture.h"
#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


class ElectBossPicture : public test::GeneratedLevels
{
protected:
    void SetUp() override
    {
        GeneratedLevels::SetUp();
        ASSERT_TRUE(playPastTheTutorial(test::THE_CIRCUIT_BOARD));
        ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
        Hero = dynamic_cast<CWorm*>(Level->m_mainPlayers[0]);
        ASSERT_NE(Hero, nullptr);
        frames(10);
    }

    // Built from its record as the level builds an actor, and filed with the
    // level's actors, which own it from then on.
    template <class T> T* add(float x, float y)
    {
        std::vector<short> record(CActor::RECORD_FIELD_COUNT, -1);
        record[CActor::RECORD_CLASS_ID] = static_cast<short>(T::CLASS_ID);
        record[CActor::RECORD_POSX] = static_cast<short>(x);
        record[CActor::RECORD_POSY] = static_cast<short>(y);
        record[CActor::RECORD_FRAME_ID] = 0;
        // Played whatever the players and the difficulty.
        record[CActor::RECORD_EX_FLAGS] = 0;
        T* actor = new T();
        EXPECT_TRUE(actor->Init(record.data()) && actor->LoadRes());
        Level->m_actors.push_back(actor);
        return actor;
    }

    // The design pixel a world point is drawn at.
    test::Pixel pixelAt(float x, float y) const
    {
        const vuz::core::vector2df c = Level->GetCameraCentre();
        const float sx = 1080.0f / static_cast<float>(Level->GetCameraWidth());
        const float sy = 720.0f / static_cast<float>(Level->GetCameraHeight());
        return test::designPixel(640.0f + (x - c.X) * sx, 360.0f + (y - c.Y) * sy);
    }

    CWorm* Hero = nullptr;
};

TEST_F(ElectBossPicture, TheSwarmSweepsInARibbonAndItsBomberCharges)
{
    releaseTheStartsView();
    frames(40);
    const float x = Hero->m_pos.X;
    const float y = Hero->m_pos.Y;
    // Its sweep line 200 px over the hero's head, its right end off to the right.
    CLocustManager* swarm = add<CLocustManager>(x + 700.0f, y - 220.0f);
    swarm->InitActorColBox();
    swarm->Activate();
    ASSERT_EQ(swarm->GetCurrentState(), CLocustStateCurve::GetSingletonPtr());
    frame();
    for (int i = 0; i < 200 && swarm->m_locusts[0]->m_pos.X > x + 150.0f; ++i)
        frame();
    ASSERT_LT(swarm->m_locusts[0]->m_pos.X, x + 200.0f);
    // The bomber out of the cloud, charging at the hero.
    swarm->m_vCenter = vuz::core::vector2df(x + 350.0f, y - 380.0f);
    swarm->DropBumpLocust();
    swarm->StartBump();
    frame();
    CAttachActor* bump = swarm->m_pBumpLocust;
    ASSERT_TRUE(bump->m_visible);
    ASSERT_GE(bump->m_curAnim, CLocustManager::ANIM_CHARGE_A);
    ASSERT_LE(bump->m_curAnim, CLocustManager::ANIM_CHARGE_B2);
    test::keepWindowPicture("elect_locusts.png");

    // Green locust bodies along the ribbon, the bomber's among them.
    int green = 0;
    for (int i = 0; i < swarm->m_nLocustNum; ++i) {
        const CAttachActor* locust = swarm->m_locusts[static_cast<vuz::u32>(i)];
        const test::Pixel p = pixelAt(locust->m_pos.X, locust->m_pos.Y);
        green += p.g > p.r + 30 && p.g > p.b + 30 ? 1 : 0;
    }
    EXPECT_GE(green, swarm->m_nLocustNum / 2);
    const test::Pixel b = pixelAt(bump->m_pos.X, bump->m_pos.Y);
    EXPECT_GT(b.g, b.b + 30) << "the bomber";
}

TEST_F(ElectBossPicture, TheGrannyHoldsTheHeroInHerSilkAtHerBundlePoint)
{
    // The hero further on the floor, clear of the pad, the camera after him.
    Hero->SetPosition(Hero->m_pos.X + 400.0f, Hero->m_pos.Y, 0.0f);
    frames(30);
    const float x = Hero->m_pos.X;
    const float y = Hero->m_pos.Y;
    // 200 px to his right she turns to him and shoots her silk at him.
    CGranny* granny = add<CGranny>(x + 200.0f, y);
    for (int i = 0; i < 100 && granny->GetCurrentState() != CGrannyStateBundle::GetSingletonPtr(); ++i)
        frame();
    ASSERT_EQ(granny->GetCurrentState(), CGrannyStateBundle::GetSingletonPtr());
    EXPECT_EQ(granny->m_boundActor, Hero);
    EXPECT_EQ(Hero->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
    frames(3);
    const vuz::core::vector2df bundle = granny->GetBundlePoint();
    EXPECT_NEAR(Hero->m_pos.X, bundle.X, 1.0f);
    test::keepWindowPicture("elect_granny.png");

    // Her lilac dress, and white silk between her and the hero.
    const test::Pixel dress = pixelAt(granny->m_pos.X, granny->m_pos.Y - 40.0f);
    EXPECT_GT(dress.b, dress.g + 30) << "lilac";
    EXPECT_GT(dress.r, dress.g + 10) << "lilac";
    int white = 0;
    for (int i = 0; i <= granny->m_bundleSilkIndex; ++i) {
        const CAttachActor* piece = granny->Silk(i);
        for (float dy = -4.0f; dy <= 4.0f; dy += 1.0f) {
            const test::Pixel p = pixelAt(piece->m_pos.X, piece->m_pos.Y + dy);
            white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GE(white, 1);
}

} // namespace
