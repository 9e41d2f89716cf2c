// The mother spider linked by hand in a generated electric level, drawn by
// the GL driver of a headless device: her eyes on their sockets, her young
// on her route and a venom drop in flight toward the hero, kept as a picture
// and checked at a few pixels.

#include "ai/elect/mother/CBabySpider.h"
#include "ai/elect/mother/CMotherSpider.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "states/GSLevel.h"

#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/common/draw2d/WindowPicture.h"
#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const char* const MOTHER_SHEET = "data/2d/lv_elect/elect_ms.bsprite";
// Where she stands from the hero, and her route's points from her, all
// clear of the pad drawn over the view: a baby sent to point 0 walks between
// it and point 3, both toward the hero, and spits at him; one sent to point
// 2 walks to point 1 on her other side.
const float MOTHER_DX = 600.0f;
const float MOTHER_DY = 250.0f;
const int ROUTE[4][2] = {{-250, -180}, {300, -250}, {300, -80}, {-480, -200}};

// A record of the mother's sheet with the activation flags of a record of
// the level.
std::vector<short> SheetRecord(float x, float y, short flags)
{
    std::vector<short> fields(CActor::RECORD_FIELD_COUNT, -1);
    fields[CActor::RECORD_EX_FLAGS] = flags;
    fields[CActor::RECORD_CLASS_ID] = CBabySpider::CLASS_ID;
    fields[CActor::RECORD_POSX] = static_cast<short>(x);
    fields[CActor::RECORD_POSY] = static_cast<short>(y);
    fields[CActor::RECORD_FRAME_ID] = 0;
    fields[CActor::RECORD_POSZ] = 0;
    return fields;
}

class ElectMotherOnScreen : public test::GeneratedLevels
{
protected:
    void TearDown() override
    {
        // The level deletes the mother and her young; the eyes and the route
        // are the test's.
        test::GeneratedLevels::TearDown();
        Eyes.clear();
        Route.clear();
    }

    // The design pixel showing a world point of the level's view.
    test::Pixel shown(float x, float y) const
    {
        const vuz::core::vector2df c = Level->GetCameraCentre();
        return test::designPixel(x - c.X + 640.0f, y - c.Y + 360.0f);
    }

    // Any pixel within r design pixels of the world point that passes.
    template <class Test> bool shownAround(float x, float y, float r, Test pass) const
    {
        for (float dy = -r; dy <= r; dy += 2.0f)
            for (float dx = -r; dx <= r; dx += 2.0f)
                if (pass(shown(x + dx, y + dy)))
                    return true;
        return false;
    }

    std::vector<std::unique_ptr<CActor>> Eyes;
    std::vector<std::unique_ptr<CTrigger>> Route;
};

TEST_F(ElectMotherOnScreen, HerEyesSitOnHerSocketsHerYoungWalkHerRouteAndADropFlies)
{
    ASSERT_TRUE(playPastTheTutorial(test::THE_CIRCUIT_BOARD));
    ASSERT_FALSE(Level->m_mainPlayers.empty());
    const CActor* hero = Level->m_mainPlayers[0];
    const short flags = hero->m_params[CActor::RECORD_EX_FLAGS];
    const float mx = hero->m_pos.X + MOTHER_DX;
    const float my = hero->m_pos.Y + MOTHER_DY;

    CMotherSpider* mother = new CMotherSpider();
    Level->m_actors.push_back(mother);
    ASSERT_TRUE(mother->TryLoad(MOTHER_SHEET, true));
    mother->m_spawnPos = vuz::core::vector2df(mx, my);
    for (int i = 0; i < 4; ++i) {
        Route.emplace_back(new CTriggerPosition());
        Route.back()->m_id = 1000 + i;
        const int x = static_cast<int>(mx) + ROUTE[i][0];
        const int y = static_cast<int>(my) + ROUTE[i][1];
        Route.back()->m_rect = vuz::core::rect<int>(x - 20, y - 20, x + 20, y + 20);
        mother->BandTrigger(Route.back().get());
    }
    for (int i = 0; i < CMotherSpider::EYE_COUNT; ++i) {
        Eyes.emplace_back(new CActor());
        ASSERT_TRUE(Eyes.back()->Init(SheetRecord(mx, my, flags).data()));
        mother->m_eyes[i] = Eyes.back().get();
    }
    for (int slot = 0; slot < CMotherSpider::BABY_COUNT; ++slot) {
        CBabySpider* baby = new CBabySpider();
        Level->m_actors.push_back(baby);
        ASSERT_TRUE(baby->Init(SheetRecord(mx, my, flags).data()));
        baby->m_pMother = mother;
        mother->m_babies[slot] = baby;
    }
    mother->InitActorColBox();
    mother->Activate();

    // Frames until a drop flies, then a few more for it to form.
    CAttachActor* drop = nullptr;
    for (int i = 0; i < 900 && !drop; ++i) {
        frame();
        for (CBabySpider* baby : mother->m_babies)
            for (unsigned v = 0; v < baby->m_venoms.size() && baby->m_bActive; ++v)
                if (baby->m_venoms[v]->m_bActive && !baby->m_venoms[v]->m_bRemoved)
                    drop = baby->m_venoms[v];
    }
    ASSERT_NE(drop, nullptr) << "a baby spat at the hero";
    frames(2);
    ASSERT_TRUE(drop->m_bActive);
    ASSERT_EQ(drop->m_curAnim, 0) << "still in flight";

    clearScreen();
    Level->Draw();
    test::keepWindowPicture("elect_mother.png");

    EXPECT_EQ(Level->m_camera.m_followActor, mother) << "the camera follows her";
    // Each eye's red on its socket.
    for (int i = 0; i < CMotherSpider::EYE_COUNT; ++i) {
        const CActor* eye = mother->m_eyes[i];
        EXPECT_TRUE(shownAround(eye->m_pos.X + 16.0f, eye->m_pos.Y + 16.0f, 4.0f,
                                [](const test::Pixel& p) { return p.r > 150 && p.r > p.g + 80; }))
            << "eye " << i;
    }
    // The violet young on the route, at least the two it has points for.
    int babiesShown = 0;
    for (CBabySpider* baby : mother->m_babies) {
        if (!baby->m_bActive)
            continue;
        ++babiesShown;
        EXPECT_TRUE(shownAround(baby->m_pos.X, baby->m_pos.Y, 6.0f,
                                [](const test::Pixel& p) { return p.b > p.g + 30 && p.r > p.g; }))
            << "baby at " << baby->m_pos.X << ", " << baby->m_pos.Y;
    }
    EXPECT_EQ(babiesShown, 2);
    // The drop's green.
    EXPECT_TRUE(shownAround(drop->m_pos.X, drop->m_pos.Y, 6.0f,
                            [](const test::Pixel& p) { return p.g > p.r + 30 && p.g > p.b + 30; }))
        << "drop at " << drop->m_pos.X << ", " << drop->m_pos.Y;
}

} // namespace
