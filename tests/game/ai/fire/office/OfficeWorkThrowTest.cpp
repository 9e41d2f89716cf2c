// The office worker's bundle of money: when it leaves his hand and how fast,
// the burst of notes on the hero it hits, the notes it sheds in flight and
// where it is gone, and his laugh when a hero tells him it was hurt.

#include "OfficeTestSupport.h"

#include "ai/framework/TQMessagePack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test {
namespace {

using OfficeThrow = OfficeTest;

TEST_F(OfficeThrow, TheBundleLeavesHisHandAtTheThrowsThirdStepAtItsFlyingSpeed)
{
    // Thrown once to each side, since the starting point and the speed of the bundle are mirrored
    // by the way he faces.
    for (bool right : {true, false}) {
        COfficeWork* worker = activeWorker();
        // Standing still keeps him at X, so the bundle's starting point can be compared with fixed
        // numbers.
        COfficeWork::OFFICEWORK_SPEED_X = 0;
        worker->SetFace2(right);
        addHero(static_cast<float>(X) + (right ? 250.0f : -250.0f));
        frame(*worker, 0);
        ASSERT_EQ(state(*worker), COfficeWorkStateShoot::GetSingletonPtr()) << right;
        EXPECT_EQ(worker->m_curAnim, COfficeWork::ANIM_THROW);
        EXPECT_EQ(played("SFX/PAPER"), 1);
        // The loop ends as soon as the release step is showing, when the bundle is still hidden.
        // The next update lets it go; it is given zero time so that the bundle can be measured
        // before it has flown anywhere.
        frameWhile(*worker, [worker] { return worker->m_curAFrame < COfficeWork::THROW_RELEASE_AFRAME; });
        EXPECT_FALSE(bundle(*worker).m_visible) << "still in his hand";
        frame(*worker, 0);
        ASSERT_TRUE(bundle(*worker).m_visible);
        EXPECT_EQ(bundle(*worker).m_curAnim, COfficeWork::ANIM_BUNDLE);
        // The bundle starts 80 px ahead of him and 20 px above his position: at X + 80 when he
        // faces right, at X - 80 when he faces left.
        EXPECT_FLOAT_EQ(bundle(*worker).m_pos.X, static_cast<float>(X) + (right ? 80.0f : -80.0f));
        EXPECT_FLOAT_EQ(bundle(*worker).m_pos.Y, static_cast<float>(Y) - 20.0f);
        EXPECT_FLOAT_EQ(bundle(*worker).GetV().X, right ? 1000.0f : -1000.0f);
        frameWhile(*worker, [worker] { return worker->m_curAFrame == COfficeWork::THROW_RELEASE_AFRAME; });
        // The flight is measured over one frame after the release step has passed: 1000 px/s for
        // 20 ms makes 20 px.
        const float from = bundle(*worker).m_pos.X;
        frame(*worker);
        EXPECT_NEAR(bundle(*worker).m_pos.X - from, right ? 20.0f : -20.0f, 0.01f) << "1000 px/s";
        worker->InActivate();
        Level.Players.clear();
        Played.clear();
    }
}

TEST_F(OfficeThrow, ABundleThatHitsAHeroHurtsItAndBurstsIntoTenNotes)
{
    DogHero* hero = nullptr;
    COfficeWork* worker = throwingWorker(hero);
    // Frames run until the hero records a hit, so the checks below see the state left by the very
    // update in which the bundle struck.
    frameWhile(*worker, [&] { return hero->Hits.empty(); });
    ASSERT_EQ(hero->Hits.size(), 1u);
    EXPECT_EQ(hero->Hits[0].attacker, &bundle(*worker));
    EXPECT_EQ(hero->Hits[0].kind, COfficeWork::ATTACK_KIND);
    EXPECT_EQ(hero->Hits[0].damage, CWeaponInfo::GetDamage(COfficeWork::ATTACK_KIND, hero));
    EXPECT_FALSE(bundle(*worker).m_visible);
    EXPECT_FLOAT_EQ(bundle(*worker).GetV().X, 0.0f);
    // The twenty notes are split by index: 0 to 9 are shed in flight, 10 to 19 make up the burst.
    // Each group is counted on its own.
    EXPECT_EQ(visibleNotes(*worker, 10, 20), 10);
    EXPECT_EQ(visibleNotes(*worker, 0, 10), 0) << "it never got 300 px away";
    // Shown at the bundle, 100 px higher, and moved through one frame since.
    bool spread = false;
    for (int i = 10; i < 20; ++i) {
        const AnimObject2D& note = *worker->m_moneyPieces[i];
        EXPECT_GE(note.m_curAnim, COfficeWork::ANIM_NOTE);
        EXPECT_LE(note.m_curAnim, COfficeWork::ANIM_NOTE + 2);
        // A note moves at most 400 px/s sideways, which is 8 px in the 20 ms since it was shown.
        // The upward 320 px/s makes 6.4 px, so the same margin holds for the height.
        EXPECT_NEAR(note.m_pos.X, bundle(*worker).m_pos.X, 8.0f);
        EXPECT_NEAR(note.m_pos.Y, bundle(*worker).m_pos.Y - 100.0f, 8.0f);
        EXPECT_LE(worker->m_moneyVelocity[i][1], 10.0f) << "up at most 320 px/s, then 20 ms of falling";
        EXPECT_LE(std::fabs(worker->m_moneyVelocity[i][0]), 400.0f);
        // One note whose sideways speed differs from that of note 10 is enough to show that the
        // speeds are not all alike.
        spread = spread || worker->m_moneyVelocity[i][0] != worker->m_moneyVelocity[10][0];
    }
    EXPECT_TRUE(spread) << "the notes scatter";
    // The hero is taken out of reach, so that neither a touch nor another throw can add to its
    // hits during the long run below.
    hero->place(static_cast<float>(X) - 5000.0f, static_cast<float>(Y));
    // The notes fall and brake, and vanish once below the view.
    const float y = worker->m_moneyPieces[10]->m_pos.Y;
    frame(*worker);
    EXPECT_GT(worker->m_moneyVelocity[10][1], -320.0f);
    EXPECT_NE(worker->m_moneyPieces[10]->m_pos.Y, y);
    // The limit is raised to 1000 frames because the notes need time to rise, fall and leave the
    // view.
    frameWhile(*worker, [worker] { return visibleNotes(*worker, 10, 20) > 0; }, 1000);
    EXPECT_EQ(visibleNotes(*worker, 10, 20), 0);
    EXPECT_EQ(hero->Hits.size(), 1u) << "notes hurt nobody";
}

TEST_F(OfficeThrow, AMissedBundleShedsANoteEveryIntervalOnceFarFromHimAndIsGonePastTheLevelsEnd)
{
    // Close to the end of the level at 17000, so the flight is long enough to shed notes and still
    // ends within the test.
    const int x = 16000;
    // The view follows the bundle's flight, so that its notes stay in sight.
    Level.Centre = vuz::core::vector2df(16500.0f, 400.0f);
    COfficeWork* worker = activeWorker(x, Y);
    COfficeWork::OFFICEWORK_SPEED_X = 0;
    DogHero& hero = addHero(static_cast<float>(x) + 200.0f);
    frame(*worker, 0);
    ASSERT_EQ(state(*worker), COfficeWorkStateShoot::GetSingletonPtr());
    // The hero was needed in reach only to start the throw. Moved far behind him, it cannot be
    // hit, and the bundle flies on to the end.
    hero.place(static_cast<float>(x) - 5000.0f, static_cast<float>(Y));
    frameWhile(*worker, [worker] { return !bundle(*worker).m_visible; });

    std::vector<float> shedAt;
    std::vector<unsigned> shedTimes;
    int shown = 0;
    frameWhile(*worker, [&] {
        // Shed notes are counted after each frame, and a rise marks a new one. Notes may also
        // vanish, so the count of the last frame is kept rather than the highest seen.
        const int now = visibleNotes(*worker, 0, 10);
        if (now > shown) {
            shedAt.push_back(bundle(*worker).m_pos.X);
            shedTimes.push_back(Timer->GetCurrentTime());
        }
        shown = now;
        return bundle(*worker).m_visible;
    });
    EXPECT_FALSE(bundle(*worker).m_visible);
    EXPECT_GT(bundle(*worker).m_pos.X, 17000.0f);
    // The bundle covers 20 px a frame. It may be up to 20 px past the end when that is first true,
    // and it flies one more frame before it is hidden, which gives 40 px at most.
    EXPECT_LE(bundle(*worker).m_pos.X, 17040.0f) << "gone in the frame after it passed the end";
    // Notes come from 300 px on and at least 300 ms apart, which at 1000 px/s is another 300 px.
    // On the way to 17000 that makes about three, near 16300, 16600 and 16900.
    ASSERT_GE(shedAt.size(), 2u);
    EXPECT_GT(shedAt[0] - static_cast<float>(x), 300.0f);
    EXPECT_LE(shedAt[0] - static_cast<float>(x), 340.0f);
    for (size_t i = 1; i < shedTimes.size(); ++i)
        EXPECT_GE(shedTimes[i] - shedTimes[i - 1], 300u);
    EXPECT_EQ(visibleNotes(*worker, 10, 20), 0) << "no burst without a hit";
}

TEST_F(OfficeThrow, WithEveryShedNoteStillFlutteringTheBundleShedsNoMore)
{
    DogHero* hero = nullptr;
    COfficeWork* worker = throwingWorker(hero);
    hero->place(static_cast<float>(X) - 5000.0f, static_cast<float>(Y));
    // Marks all the shed notes as still in the air, which leaves none to reuse.
    for (int i = 0; i < COfficeWork::SHED_PIECE_COUNT; ++i)
        worker->m_moneyPieces[i]->m_visible = true;
    const vuz::core::vector3df before = worker->m_moneyPieces[0]->m_pos;
    bundle(*worker).m_visible = true;
    // At 400 px the bundle is beyond the 300 px from which notes are shed, so the lack of a free
    // note is the one thing left to stop it.
    bundle(*worker).SetPosition(static_cast<float>(X) + 400.0f, static_cast<float>(Y), 0.0f);
    worker->UpdateMoneyGroup(-1);
    // The time is stamped even though no note was shown, so this moment counts as the last drop.
    EXPECT_EQ(worker->m_lastDropTime, Timer->GetCurrentTime()) << "its time to shed came";
    EXPECT_EQ(worker->m_moneyPieces[0]->m_pos, before) << "but no note was free";
}

TEST_F(OfficeThrow, HeLaughsWhenAHeroTellsHimHisBundleHurtIt)
{
    COfficeWork* worker = activeWorker();
    // The same pack is sent twice with nothing but the tag changed. The dog's tag leaves him
    // silent, the worm's makes him laugh, so the tag alone decides.
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_DOG;
    worker->ReceiveMsg(pack);
    EXPECT_EQ(played("SFX/LAUGH3"), 0);
    pack.tag = TQ_MESSAGE_TAG_WORM;
    worker->ReceiveMsg(pack);
    EXPECT_EQ(played("SFX/LAUGH3"), 1);
}

} // namespace
} // namespace test
