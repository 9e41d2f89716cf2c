// The bomb cat's bombardment: the bomb's landing starts it once its fuse
// has burnt down; six sweeps of sinkers across the picture, back and forth
// from the camera's edges; falling sinkers hurt, landed ones vanish and
// shake the camera; the cat stays until the bombardment is done; and a cat
// tuned to no sinkers calls down nothing.

#include "BombCatTestSupport.h"

#include "ai/fire/bombcat/CSinkerInitState.h"

#include <functional>

namespace {

using test::BombCatTest;

class Bombardment : public BombCatTest
{
protected:
    void SetUp() override
    {
        BombCatTest::SetUp();
        addHero(1000.0f, 500.0f);
    }

    // An active cat at its spawn point below the camera's centre.
    CBombCat* wakeCat()
    {
        CBombCat* cat = makeCat(1000, 500);
        if (cat)
            cat->Activate();
        return cat;
    }

    // The camera's edges: it is 1080 x 720 around its centre.
    float left() const { return Level->Centre.X - 540.0f; }
    float right() const { return Level->Centre.X + 540.0f; }
    float top() const { return Level->Centre.Y - 360.0f; }

    struct Drop
    {
        int frame;
        float x;
        float y;
    };

    // Frames until `count` drops were made or `limit` frames passed; each
    // drop with the frame it came in and where the sinker was put. `before`
    // runs ahead of every frame with the drops so far.
    std::vector<Drop> runDrops(CBombCat& cat, int count, int limit,
                               const std::function<void(const std::vector<Drop>&)>& before = nullptr)
    {
        std::vector<Drop> drops;
        for (int f = 1; f <= limit && static_cast<int>(drops.size()) < count; ++f) {
            if (before)
                before(drops);
            const int made = cat.m_nSinkersDropped;
            const float cameraTop = top();
            frame(cat);
            if (cat.m_nSinkersDropped == made + 1) {
                const CAttachActor* sinker = cat.m_sinkers[static_cast<unsigned>(made % 10)];
                EXPECT_EQ(sinker->GetCurrentState(), CSinkerInitState::GetSingletonPtr());
                // It fell for the rest of its first frame.
                EXPECT_NEAR(sinker->m_pos.Y, cameraTop, 1.0f);
                drops.push_back({f, sinker->m_pos.X, cameraTop});
            }
        }
        return drops;
    }
};

TEST_F(Bombardment, TheBombStartsItOnlyOnceItLandedFromAboveAndItsFuseBurntDown)
{
    CBombCat* cat = wakeCat();
    ASSERT_NE(cat, nullptr);
    ASSERT_GT(runPastThrow(*cat), 0);
    CAttachActor& bomb = *cat->m_pBomb;
    // Hitting ground from below is no landing.
    touchGround(bomb, 0.0f, 1.0f);
    EXPECT_FALSE(bomb.m_bOnGround);
    frames(*cat, 60);
    EXPECT_FALSE(cat->m_bBombed);

    cat->Activate();
    ASSERT_GT(runPastThrow(*cat), 0);
    Played.clear();
    touchGround(bomb);
    EXPECT_TRUE(bomb.m_bOnGround);
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/BONK8"});
    EXPECT_FLOAT_EQ(bomb.m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(bomb.m_v.Y, 0.0f) << "it does not bounce";
    EXPECT_FALSE(bomb.m_bCollide);
    // 8 steps of 2 ticks: 750 ms from the throw.
    int waited = 0;
    while (!cat->m_bBombed && waited < 100) {
        EXPECT_TRUE(bomb.m_visible);
        frame(*cat);
        ++waited;
    }
    EXPECT_TRUE(bomb.HasEnded());
    EXPECT_GT(waited, 30);
    EXPECT_FALSE(bomb.m_visible);
    EXPECT_EQ(cat->m_nSinkersDropped, 0);
    EXPECT_EQ(cat->m_nSweepStart, 1540u) << "the camera's right edge";
    EXPECT_EQ(cat->m_nSweepDir, -1);
}

TEST_F(Bombardment, SixSweepsOfSinkersGoBackAndForthFromTheCameraEdgesOfTheirStart)
{
    CBombCat* cat = wakeCat();
    ASSERT_NE(cat, nullptr);
    landBomb(*cat);
    // The camera moves on after the ninth drop and once more in the fourth
    // sweep: a sweep starts from where the camera is when the last ended.
    const std::vector<Drop> drops = runDrops(*cat, 60, 1000, [this](const std::vector<Drop>& made) {
        if (made.size() == 9)
            Level->Centre = vuz::core::vector2df(1300.0f, 550.0f);
        if (made.size() == 35)
            Level->Centre = vuz::core::vector2df(900.0f, 500.0f);
    });
    ASSERT_EQ(drops.size(), 60u);
    EXPECT_EQ(drops[0].frame, 1) << "the first drop in the first update";
    const float starts[] = {1540.0f, 760.0f, 1840.0f, 760.0f, 1440.0f, 360.0f};
    for (int d = 0; d < 60; ++d) {
        const int sweep = d / 10;
        const int i = d % 10;
        const float dir = sweep % 2 == 0 ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(drops[d].x, starts[sweep] + dir * 100.0f * i) << "drop " << d;
        // 200 ms must be exceeded: with 20 ms frames a drop every 11th.
        if (d > 0) {
            EXPECT_EQ(drops[d].frame - drops[d - 1].frame, 11) << "drop " << d;
        }
    }
    EXPECT_EQ(drops[10].y, 190.0f) << "from the top edge of the moment";
    EXPECT_EQ(cat->m_nSinkersDropped, 60);
    EXPECT_EQ(runDrops(*cat, 1, 100).size(), 0u) << "a bombardment is 6 x 10 drops";
}

TEST_F(Bombardment, AFallingSinkerHurtsTheHeroesItTouchesAndALandedOneVanishesAndShakesTheCamera)
{
    CBombCat* cat = wakeCat();
    ASSERT_NE(cat, nullptr);
    landBomb(*cat);
    ASSERT_EQ(runDrops(*cat, 1, 5).size(), 1u);
    CAttachActor& sinker = *cat->m_sinkers[0];
    EXPECT_TRUE(sinker.m_visible);
    EXPECT_EQ(sinker.m_curAnim, CBombCat::ANIM_SINKER);
    EXPECT_EQ(sinker.m_autoAimMask, -1);
    EXPECT_GT(sinker.m_v.Y, 0.0f) << "it falls";

    // Its box is 40 x 44 about its position; the hero's 20 x 40 above its feet.
    test::MechanismHero& under = *Heroes.List[0];
    test::MechanismHero& beside = addHero(0.0f, 0.0f);
    moveHero(under, sinker.m_pos.X, sinker.m_pos.Y + 30.0f);
    moveHero(beside, sinker.m_pos.X + 100.0f, sinker.m_pos.Y + 30.0f);
    frame(*cat);
    EXPECT_EQ(under.m_attacker.attacker, &sinker);
    EXPECT_EQ(under.m_attacker.kind, 1);
    EXPECT_EQ(under.m_attacker.damage, 100);
    EXPECT_EQ(beside.m_attacker.attacker, nullptr);
    EXPECT_TRUE(Level->Shakes.empty());

    Played.clear();
    touchGround(sinker);
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/BONK8"});
    moveHero(under, sinker.m_pos.X, sinker.m_pos.Y + 30.0f);
    frame(*cat);
    EXPECT_FALSE(sinker.m_visible);
    EXPECT_EQ(under.m_attacker.attacker, nullptr) << "a landed sinker hurts nobody";
    EXPECT_EQ(Level->Shakes, std::vector<int>{1});
    // Each landed sinker asks for a short shake in every frame of the
    // bombardment, until it is dropped again.
    ASSERT_EQ(runDrops(*cat, 1, 20).size(), 1u);
    touchGround(*cat->m_sinkers[1]);
    Level->Shakes.clear();
    frame(*cat);
    EXPECT_EQ(Level->Shakes, std::vector<int>(2, 1));
    cat->m_bBombed = false;
    Level->Shakes.clear();
    frame(*cat);
    EXPECT_TRUE(Level->Shakes.empty()) << "only while bombing";
}

TEST_F(Bombardment, TheCatComingBackStopsABombardmentAndAnotherLandingStartsANewOne)
{
    tune("BOMB_CAT.CAT_THROW_INTERVAL_TIME = 1000");
    CBombCat* cat = wakeCat();
    ASSERT_NE(cat, nullptr);
    landBomb(*cat);
    while (!cat->m_visible) {
        ASSERT_TRUE(cat->m_bBombed);
        frame(*cat);
    }
    EXPECT_FALSE(cat->m_bBombed);
    const int made = cat->m_nSinkersDropped;
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 60);
    frames(*cat, 20);
    EXPECT_EQ(cat->m_nSinkersDropped, made);

    // Its next bomb starts over, six whole sweeps from the right edge.
    cat->m_pBomb->m_bOnGround = false;
    landBomb(*cat);
    EXPECT_EQ(cat->m_nSinkersDropped, 0);
    const std::vector<Drop> drops = runDrops(*cat, 1, 5);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_FLOAT_EQ(drops[0].x, 1540.0f);
}

TEST_F(Bombardment, TheCatStaysInPlayUntilItsBombardmentIsDoneAndTheCameraIsAway)
{
    CBombCat* cat = wakeCat();
    ASSERT_NE(cat, nullptr);
    const float farX = 6000.0f;
    EXPECT_FALSE(cat->CheckInActivate(farX, 500.0f)) << "it has not bombed yet";
    landBomb(*cat);
    ASSERT_EQ(runDrops(*cat, 59, 1000).size(), 59u);
    EXPECT_FALSE(cat->CheckInActivate(farX, 500.0f));
    ASSERT_EQ(runDrops(*cat, 1, 20).size(), 1u);
    EXPECT_TRUE(cat->CheckInActivate(farX, 500.0f));
    EXPECT_FALSE(cat->CheckInActivate(1000.0f, 500.0f)) << "the camera still sees it";

    cat->InActivate();
    EXPECT_FALSE(cat->m_bBombed);
    cat->Activate();
    EXPECT_FALSE(cat->CheckInActivate(farX, 500.0f)) << "a new activation owes a new bombardment";
}

TEST_F(Bombardment, ACatTunedToNoSinkersCallsDownNothingAndLeavesAsAnyActor)
{
    for (const char* number : {"0", "-3"}) {
        tune((std::string("BOMB_CAT.FALL_SINKER_NUMBER = ") + number).c_str());
        CBombCat* cat = wakeCat();
        ASSERT_NE(cat, nullptr) << number;
        EXPECT_EQ(cat->m_sinkers.size(), 0u);
        EXPECT_FALSE(cat->CheckInActivate(1000.0f, 500.0f));
        landBomb(*cat);
        frames(*cat, 100);
        EXPECT_EQ(cat->m_nSinkersDropped, 0) << number;
        EXPECT_TRUE(Level->Shakes.empty());
        EXPECT_TRUE(cat->CheckInActivate(6000.0f, 500.0f)) << number;
        Cats.clear();
    }
}

} // namespace
