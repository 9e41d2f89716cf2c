// The music cat's notes and waves: homing, touching, being whipped and
// shot, the bouncing note's stagger and fall, side waves and rings.

#include "ai/elect/musiccat/CMusicFallInitNoteState.h"
#include "ai/elect/musiccat/CMusicFloatInitNoteState.h"
#include "ai/elect/musiccat/CMusicFullWaveState.h"
#include "ai/elect/musiccat/CMusicWaveNoteState.h"

#include "game/ai/elect/ShapeActors.h"
#include "game/ai/elect/musiccat/MusicCatTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::MechanismHero;

class MusicNotes : public test::MusicCatTest
{
protected:
    // The first note or wave the cat sends of that type.
    CAttachActor& shoot(CMusicCat::MUSIC_NOTE_TYPE type)
    {
        EXPECT_TRUE(Cat->ShootNote(type, 1));
        const vuz::core::array<CAttachActor*>& pool = type < CMusicCat::NOTE_SIDE_WAVE ? Cat->m_notes : Cat->m_waves;
        return *pool[0];
    }
    // Hit by an attacker standing at (x, y) before the next frame.
    void strike(CActor& target, int kind, float x, float y)
    {
        Attackers.emplace_back(new MechanismHero(9));
        test::LevelHeroes::Move(*Attackers.back(), x, y);
        target.AddAttacker(Attackers.back().get(), 1, kind);
    }
};

TEST_F(MusicNotes, AFloatingNoteTouchingAHeroHurtsHimAndEnds)
{
    cat(2);
    // Standing on the cat's position: the note starts inside his box.
    MechanismHero& hero = player(static_cast<float>(X), static_cast<float>(Y + 20));
    CAttachActor& note = shoot(CMusicCat::NOTE_FLOAT);
    frame();
    EXPECT_EQ(hero.m_attacker.attacker, &note);
    EXPECT_EQ(hero.m_attacker.kind, ACTOR_ATTACK_MUSIC_NOTE);
    EXPECT_EQ(hero.m_attacker.damage, 12);
    EXPECT_FALSE(note.m_bActive);
    EXPECT_EQ(Cat->m_noteCount, 0);
    EXPECT_EQ(puffs(), 1u);
}

TEST_F(MusicNotes, AWhippedFloatingNoteEnds)
{
    cat(2);
    player(static_cast<float>(X - 600), static_cast<float>(Y));
    CAttachActor& note = shoot(CMusicCat::NOTE_FLOAT);
    strike(note, WORM_ATTACK_WHIP, static_cast<float>(X - 50), static_cast<float>(Y));
    frame();
    EXPECT_FALSE(note.m_bActive);
    EXPECT_EQ(note.m_autoAimMask, 0);
    EXPECT_EQ(Cat->m_noteCount, 0);
    EXPECT_EQ(puffs(), 1u);
}

// A hero to the left pulls a note left as hard as its limits let it; a shot
// from the right pushes it left too; one from the left turns it right. The
// limits grow with the cat's rate u.
TEST_F(MusicNotes, HomingKeepsToLimitsScaledByTheRate)
{
    struct Case
    {
        float u;
        int shotFrom;
        float vx;
    };
    // The speed limit of 20 u, less what the last move's pull of 12 u took.
    const Case cases[] = {
        {1.0f, 0, 19.76f}, {2.0f, 0, 39.52f}, {1.0f, 1, -20.24f}, {2.0f, 1, -40.48f}, {1.0f, -1, 19.76f},
    };
    for (const Case& c : cases) {
        cat(2);
        Heroes.List.clear();
        Cats.Heroes.clear();
        Cats.Alive.clear();
        player(static_cast<float>(X - 600), static_cast<float>(Y));
        Cat->m_noteSpeedRate = c.u;
        CAttachActor& note = shoot(CMusicCat::NOTE_FLOAT);
        if (c.shotFrom)
            strike(note, WORM_ATTACK_SHOOT, note.m_pos.X + 100.0f * static_cast<float>(c.shotFrom), note.m_pos.Y + 20.0f);
        frame();
        EXPECT_TRUE(note.m_bActive);
        EXPECT_NEAR(note.m_v.X, c.vx, 0.001f) << c.u << " " << c.shotFrom;
        EXPECT_FLOAT_EQ(note.m_a.X, -12.0f * c.u) << c.u << " " << c.shotFrom;
    }
}

TEST_F(MusicNotes, ABouncingNoteShotAgainInTimeStaggersToTheEndAndFalls)
{
    cat(2);
    player(static_cast<float>(X - 600), static_cast<float>(Y));
    CAttachActor& note = shoot(CMusicCat::NOTE_BOUNCE);
    int framesShot = 0;
    for (int i = 0; i < 500 && note.m_curAnim != CMusicFallInitNoteState::ANIM_FALLING; ++i) {
        // Every 140 ms: within the 150 ms that keep the stagger going.
        if (i % 7 == 0) {
            strike(note, WORM_ATTACK_SHOOT, note.m_pos.X + 100.0f, note.m_pos.Y + 20.0f);
            ++framesShot;
        }
        frame();
        if (note.m_curAnim != CMusicFallInitNoteState::ANIM_FALLING) {
            ASSERT_EQ(note.m_curAnim, CMusicFallInitNoteState::ANIM_STAGGER) << i;
        }
    }
    EXPECT_GT(framesShot, 1);
    EXPECT_EQ(note.m_curAnim, CMusicFallInitNoteState::ANIM_FALLING);
    EXPECT_FLOAT_EQ(note.m_a.X, 0.0f);
    EXPECT_FLOAT_EQ(note.m_a.Y, 500.0f);
}

TEST_F(MusicNotes, ABouncingNoteNotShotAgainReturnsToHoming)
{
    cat(2);
    player(static_cast<float>(X - 600), static_cast<float>(Y));
    CAttachActor& note = shoot(CMusicCat::NOTE_BOUNCE);
    strike(note, WORM_ATTACK_SHOOT, note.m_pos.X + 100.0f, note.m_pos.Y + 20.0f);
    frame();
    EXPECT_EQ(note.m_curAnim, CMusicFallInitNoteState::ANIM_STAGGER);
    // 140 ms after the shot it still staggers; past 150 ms it homes again.
    frames(7);
    EXPECT_EQ(note.m_curAnim, CMusicFallInitNoteState::ANIM_STAGGER);
    frame();
    EXPECT_EQ(note.m_curAnim, CMusicFallInitNoteState::ANIM_HOMING);
}

TEST_F(MusicNotes, ABouncingNoteBreaksOnlyOnGroundWhileFalling)
{
    struct Case
    {
        int anim;
        bool ground;
        bool breaks;
    };
    const Case cases[] = {{CMusicFallInitNoteState::ANIM_FALLING, true, true},
                          {CMusicFallInitNoteState::ANIM_FALLING, false, false},
                          {CMusicFallInitNoteState::ANIM_HOMING, true, false},
                          {CMusicFallInitNoteState::ANIM_STAGGER, true, false}};
    for (const Case& c : cases) {
        cat(2);
        test::ShapeWorld world;
        CAttachActor& note = shoot(CMusicCat::NOTE_BOUNCE);
        note.SetAnimation(c.anim, -1, true);
        const vuz::core::vector3df before = note.m_pos;
        b2Shape* other = c.ground ? world.ground(static_cast<float>(X), static_cast<float>(Y))
                                  : world.box(static_cast<float>(X), static_cast<float>(Y), -50, -50, 50, 50).m_shape;
        test::ShapeWorld::touch(note, other, static_cast<float>(X), static_cast<float>(Y));
        EXPECT_EQ(note.m_bRemoved, c.breaks) << c.anim << " " << c.ground;
        EXPECT_EQ(note.m_pos, before) << "contacts move it nowhere";
        Cat.reset();
    }
}

TEST_F(MusicNotes, ASideWaveSweepsTowardsTheHeroHurtingAndEndsAt1000Px)
{
    struct Case
    {
        int side;
    };
    for (const Case c : {Case{1}, Case{-1}}) {
        // The camera follows the wave's way so that it stays in view.
        Level.Centre.X = static_cast<float>(X + 700 * c.side);
        cat(2);
        Heroes.List.clear();
        Cats.Heroes.clear();
        Cats.Alive.clear();
        MechanismHero& hero = player(static_cast<float>(X + 300 * c.side), static_cast<float>(Y));
        CAttachActor& wave = shoot(CMusicCat::NOTE_SIDE_WAVE);
        EXPECT_FLOAT_EQ(wave.m_v.X, 1200.0f * static_cast<float>(c.side));
        EXPECT_EQ(wave.IsFace2Right(), c.side > 0);
        EXPECT_EQ(wave.m_autoAimMask, 0);
        int hurt = 0;
        float last = 0.0f;
        for (int i = 0; i < 200 && wave.m_bActive; ++i) {
            last = std::fabs(wave.m_pos.X - static_cast<float>(X));
            frame();
            if (hero.m_attacker.attacker == &wave && hero.m_attacker.kind == ACTOR_ATTACK_MUSIC_WAVE &&
                hero.m_attacker.damage == 0)
                ++hurt;
        }
        EXPECT_FALSE(wave.m_bActive);
        // Its scale follows where it was before each move.
        EXPECT_GE(last, 1000.0f) << c.side;
        EXPECT_LT(last, 1024.0f) << c.side;
        EXPECT_GT(hurt, 0);
    }
}

TEST_F(MusicNotes, ARingHurtsOnlyBesideItsRim)
{
    cat(2);
    // Box centres 300 px beside and above the ring's centre (the cat's feet).
    MechanismHero& beside = player(static_cast<float>(X + 300), static_cast<float>(Y + 20));
    MechanismHero& above = player(static_cast<float>(X), static_cast<float>(Y - 280));
    CAttachActor& ring = shoot(CMusicCat::NOTE_RING_WAVE);
    EXPECT_FLOAT_EQ(ring.GetRenderFX()->GetScaleX(), 6553.0f / 65536.0f);
    int hurt = 0;
    float lastScale = 0.0f;
    for (int i = 0; i < 200 && ring.m_bActive; ++i) {
        lastScale = ring.GetRenderFX()->GetScaleX();
        frame();
        const float radius = test::RING_SIZE * ring.GetRenderFX()->GetScaleX() / 2.0f;
        const bool onRim = std::fabs(300.0f - radius) < 50.0f;
        const bool hit = beside.m_attacker.attacker == &ring && beside.m_attacker.kind == ACTOR_ATTACK_MUSIC_WAVE;
        if (ring.m_bActive) {
            EXPECT_EQ(hit, onRim) << radius;
        }
        hurt += hit ? 1 : 0;
        // The note the ring drops may fall on him; the ring never hurts him.
        EXPECT_NE(above.m_attacker.attacker, &ring) << radius;
    }
    EXPECT_GT(hurt, 0);
    EXPECT_FALSE(ring.m_bActive);
    // It leaves in the frame it grows to 5.0: 0.24 a frame at 1200 px/s.
    EXPECT_LT(lastScale, 5.0f);
    EXPECT_GE(lastScale, 5.0f - 0.25f);
    EXPECT_FLOAT_EQ(ring.GetRenderFX()->GetScaleX(), 1.0f) << "left with its scale back";
    EXPECT_FLOAT_EQ(ring.m_pos.X, static_cast<float>(X)) << "a ring does not move";
}

TEST_F(MusicNotes, ARingWithoutWidthDoesNotGrow)
{
    writeClassSprite(test::MUSIC_NOTES_SPRITE, test::musicNotesSprite(0));
    cat(2);
    CAttachActor& ring = shoot(CMusicCat::NOTE_RING_WAVE);
    frames(10);
    EXPECT_TRUE(ring.m_bActive);
    EXPECT_FLOAT_EQ(ring.GetRenderFX()->GetScaleX(), 6553.0f / 65536.0f);
    EXPECT_FLOAT_EQ(ring.GetRenderFX()->GetScaleY(), 6553.0f / 65536.0f);
}

} // namespace
