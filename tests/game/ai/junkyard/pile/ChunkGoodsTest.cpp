// The junk pile's deliveries: the magnet brings the box, the box lies to be
// hit, rolls, is thrown by the spring into the pile or is lost; dropped
// objects go for a hero between boxes; the spring launches heroes; the pile,
// the objects and the fish hurt the heroes they touch.

#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/junkyard/pile/CChunkStateBoxOrGun.h"
#include "ai/junkyard/pile/CChunkStateInit.h"
#include "ai/junkyard/pile/CChunkStatePush.h"
#include "common/draw2d/ASprite.h"

#include "game/ai/junkyard/pile/PileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::GROUND_Y;
using test::PileHero;

// Steps a real CChunkManager frame by frame and checks its props, phases and hit points after
// chosen frames. A test usually gets its pile from activePile() and moves the game clock with
// frame() or frameWhile(), while the fixture's ground line stops the box whenever its m_bCollide
// is set. Steps build on each other: the magnet must have dropped the box before it is moved or
// hit, and a hit only takes effect in the frame that hitBox() runs. Some tests write positions,
// visibility or m_boxState directly to reach a situation sooner. Expected numbers come from the
// tuning in PILE_SCRIPT, the sprite boxes and the 20 ms frame.
class ChunkGoods : public test::PileTest
{
protected:
    // Lands the box and puts it `dx` left of where the spring takes it.
    void boxBeforeSpring(CChunkManager* pile, float dx)
    {
        // The box must have landed before it is moved, as until then the magnet and the fall still
        // set its position.
        landBox(pile);
        // The 50 is half the width of SPRING_BOX, so 16550 - 50 = 16500 is the spring's left edge.
        // A dx of 10 puts the box at 16490.
        pile->m_box->SetPosition(static_cast<float>(SPRING_INIT_POS_X) - 50.0f - dx, GROUND_Y, 0.0f);
    }

    // A box hit to the right from just before the spring, until it is thrown.
    void throwBox(CChunkManager* pile, PileHero& by)
    {
        // Ten pixels are well inside the 156 px a hit box can roll, so it reaches the spring
        // before it slows to a stop.
        boxBeforeSpring(pile, 10.0f);
        hitBox(pile, by);
        // The loop waits for BOX_THROWN itself, so it runs through both the roll and the wait on
        // the pressed spring.
        frameWhile(pile, [pile] { return pile->m_boxState != CChunkManager::BOX_THROWN; }, 200);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(pile->m_boxState, CChunkManager::BOX_THROWN);
    }
};

TEST_F(ChunkGoods, ItIsBuiltWithItsPropsFromThePoolAndReadsItsTuningOncePerClass)
{
    CChunkManager* pile = makePile();
    EXPECT_EQ(pile->GetType(), TQ_MESSAGE_TAG_CHUNK);
    EXPECT_EQ(pile->m_classId, 25);
    EXPECT_EQ(pile->GetMaxHP(), test::PILE_MAX_HP);
    EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP);
    EXPECT_EQ(pile->m_timer, Timer);
    EXPECT_TRUE(pile->m_playing);
    EXPECT_FALSE(pile->HasCollision());
    EXPECT_FALSE(pile->IsAutoAimingTarget(0));
    EXPECT_FALSE(pile->CheckActivate(static_cast<float>(test::PILE_X), static_cast<float>(test::PILE_Y)))
        << "only its boss trigger brings it in";
    EXPECT_EQ(pile->m_goodsPhase, CChunkManager::GOODS_BOX_IN);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_CARRIED);

    CAttachActor* chunkProps[] = {pile->m_box, pile->m_magnet, pile->m_spring, pile->m_fish[0], pile->m_fish[6]};
    for (CAttachActor* prop : chunkProps) {
        ASSERT_NE(prop, nullptr);
        EXPECT_TRUE(prop->m_bInUse);
        EXPECT_EQ(prop->m_pSprite, pile->m_pSprite);
        EXPECT_EQ(prop->m_autoAimMask, 0) << "no weapon aims at it";
    }
    ASSERT_NE(pile->m_trump, nullptr);
    // The dropped object is the one prop here with a sprite of its own, TRUMP_SPRITE, and it
    // starts with an aim mask that is not 0.
    EXPECT_NE(pile->m_trump->m_pSprite, pile->m_pSprite) << "the truck's";
    EXPECT_NE(pile->m_trump->m_autoAimMask, 0);
    for (AnimObject2D* effect : pile->m_deadEffects) {
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->m_visible);
    }

    // This changes only the Lua table. The C++ values stay as they are until a pile is built that
    // reads the table again.
    lua("PILE.BOX_ROLL_SPEED_X = 900; PILE.FISH_MOVE_SPEED_X = nil");
    // Built without g_bForceRefreshLua, unlike in makePile(), so the constructor keeps the values
    // already read. Piles owns it, and TearDown empties Piles before it deletes the actor pool.
    Piles.emplace_back(new CChunkManager());
    EXPECT_EQ(BOX_ROLL_SPEED_X, 500) << "read by the first pile only";
    makePile();
    EXPECT_EQ(BOX_ROLL_SPEED_X, 900) << "read again when forced";
    EXPECT_EQ(FISH_MOVE_SPEED_X, 0) << "a missing key reads as 0";
    // The tuning values outlive the pile that read them, so the script is run again to rebuild
    // PILE, and the forced read in makePile() puts 500 back.
    lua(test::PILE_SCRIPT);
    makePile();
    EXPECT_EQ(BOX_ROLL_SPEED_X, 500);
}

TEST_F(ChunkGoods, ActivationPlacesThePropsAndDeactivationTakesThemOut)
{
    // No frame has run yet, so the checks below see just what Activate() leaves behind.
    CChunkManager* pile = activePile();
    EXPECT_EQ(pile->GetCurrentState(), CChunkStateInit::GetSingletonPtr());
    EXPECT_EQ(pile->m_curAnim, CChunkManager::ANIM_WAKE);
    // Positions are the INIT_POS tuning values: the box and the dropped object share 16800, 1200,
    // and the magnet hangs 75 px above them. The box still shows its landed animation here; the
    // carried one is seen after the first frame.
    const struct
    {
        CAttachActor* prop;
        int anim;
        float x;
        float y;
        bool visible;
    } props[] = {
        {pile->m_box, CChunkManager::ANIM_BOX_LANDED, 16800, 1200, true},
        {pile->m_trump, CChunkManager::ANIM_TRUMP, 16800, 1200, false},
        {pile->m_magnet, CChunkManager::ANIM_MAGNET, 16800, 1125, true},
        {pile->m_spring, CChunkManager::ANIM_SPRING_REST, 16550, 1760, true},
    };
    for (const auto& p : props) {
        SCOPED_TRACE(p.anim);
        EXPECT_TRUE(p.prop->m_bActive);
        EXPECT_EQ(p.prop->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
        EXPECT_EQ(p.prop->m_curAnim, p.anim);
        EXPECT_EQ(p.prop->m_pos, vuz::core::vector3df(p.x, p.y, 0.0f));
        EXPECT_EQ(p.prop->m_visible, p.visible);
        EXPECT_FALSE(p.prop->m_bCollide);
    }
    // The kind of ground reaction is set already, though m_bCollide is still off. The box's is
    // switched on when the magnet lets go.
    EXPECT_EQ(pile->m_box->m_collideType, CAttachActor::COLLIDE_LAND);
    EXPECT_EQ(pile->m_spring->m_collideType, CAttachActor::COLLIDE_LAND);
    for (CAttachActor* fish : pile->m_fish) {
        EXPECT_TRUE(fish->m_bActive);
        EXPECT_FALSE(fish->m_visible);
        EXPECT_EQ(fish->m_curAnim, CChunkManager::ANIM_FISH);
        EXPECT_FLOAT_EQ(fish->m_bounce, 0.2f);
    }

    // Deactivating the pile must take its props along, since they are separate actors with an
    // m_bActive of their own.
    pile->InActivate();
    EXPECT_FALSE(pile->m_bActive);
    EXPECT_FALSE(pile->m_spring->m_bActive);
    for (CAttachActor* fish : pile->m_fish)
        EXPECT_FALSE(fish->m_bActive);
}

TEST_F(ChunkGoods, TheMagnetBringsTheBoxAt300AndItLandsAimableWhileThePilePushes)
{
    hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    frame(pile);
    EXPECT_EQ(pile->GetCurrentState(), CChunkStatePush::GetSingletonPtr());
    EXPECT_EQ(pile->m_curAnim, CChunkManager::ANIM_PUSH);
    EXPECT_EQ(pile->m_box->m_v, vuz::core::vector2df(-300.0f, 0.0f));
    EXPECT_EQ(pile->m_magnet->m_v, vuz::core::vector2df(-300.0f, 0.0f));
    // 300 px/s for 0.02 s is 6 px, so 16800 becomes 16794.
    EXPECT_FLOAT_EQ(pile->m_box->m_pos.X, 16794.0f) << "a frame of 20 ms";
    EXPECT_EQ(pile->m_box->m_curAnim, CChunkManager::ANIM_BOX_CARRIED);
    EXPECT_EQ(pile->m_box->m_autoAimMask, 0) << "not while it is carried";

    // The way from 16800 to 16000 takes 134 frames of 6 px and ends at 15996. The box is let go in
    // the first frame at or past BOX_MOVE_LEFT_X, hence a tolerance of one step.
    frameWhile(pile, [pile] { return pile->m_goodsPhase == CChunkManager::GOODS_BOX_IN; });
    EXPECT_LE(pile->m_box->m_pos.X, 16000.0f);
    EXPECT_GT(pile->m_box->m_pos.X, 16000.0f - 6.0f);
    EXPECT_EQ(pile->m_goodsPhase, CChunkManager::GOODS_BOX_FALL);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_FALLING);
    // Without this the fixture's ground would not stop the box, and it would never come to rest at
    // GROUND_Y.
    EXPECT_TRUE(pile->m_box->m_bCollide);
    EXPECT_EQ(pile->m_box->m_curAnim, CChunkManager::ANIM_BOX_FALL);
    EXPECT_EQ(pile->GetCurrentState(), CChunkStateInit::GetSingletonPtr()) << "it rests while the goods fall";

    landBox(pile);
    EXPECT_FLOAT_EQ(pile->m_box->m_pos.Y, GROUND_Y);
    EXPECT_EQ(pile->m_goodsPhase, CChunkManager::GOODS_MAGNET_BACK);
    EXPECT_EQ(pile->m_box->m_curAnim, CChunkManager::ANIM_BOX_LANDED);
    EXPECT_EQ(pile->m_box->m_autoAimMask, -1) << "the heroes' weapons may aim at it";
    EXPECT_EQ(pile->m_magnet->m_v, vuz::core::vector2df(300.0f, 0.0f)) << "on its way home";
}

TEST_F(ChunkGoods, ABoxHitFacingRightRollsSlowingDownAndLiesAgainShortOfTheSpring)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    landBox(pile);
    // Taken before the hit, because hitBox() already runs the first frame of the roll.
    const float from = pile->m_box->m_pos.X;
    hitBox(pile, h);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_HIT);
    EXPECT_EQ(pile->m_box->m_curAnim, CChunkManager::ANIM_BOX_FALL);
    EXPECT_EQ(pile->m_box->m_a, vuz::core::vector2df(-800.0f, 2000.0f));
    EXPECT_FLOAT_EQ(pile->m_box->m_v.X, 500.0f - 800.0f * 0.02f) << "500 px/s less one frame's slowing";

    // The roll loses 800 x 0.02 = 16 px/s a frame, so 500 px/s is used up in about 32 frames. From
    // about 15996 the box stops near 16152, far short of the spring at 16500.
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_HIT; });
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_LANDED);
    // 500^2 / (2 x 800) = 156 px.
    EXPECT_NEAR(pile->m_box->m_pos.X - from, 156.0f, 6.0f);
    EXPECT_EQ(pile->m_box->m_v, vuz::core::vector2df(0.0f, 0.0f));
    frame(pile);
    EXPECT_EQ(pile->m_box->m_curAnim, CChunkManager::ANIM_BOX_LANDED);
    EXPECT_EQ(pile->m_box->m_autoAimMask, -1);

    // And it can be hit again.
    hitBox(pile, h);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_HIT);
    EXPECT_GT(pile->m_box->m_v.X, 0.0f);
}

TEST_F(ChunkGoods, FromBeforeTheSpringTheSpringThrowsTheBoxIntoThePileAtACostOfEnemyMultiple)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    boxBeforeSpring(pile, 10.0f);
    hitBox(pile, h);
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_HIT; });
    ASSERT_EQ(pile->m_boxState, CChunkManager::BOX_ON_SPRING);
    EXPECT_GE(pile->m_box->m_pos.X, 16500.0f);
    frame(pile);
    EXPECT_EQ(pile->m_spring->m_curAnim, CChunkManager::ANIM_SPRING_PRESSED);
    EXPECT_EQ(played("SFX/WORMHOP"), 1);
    // Held on the spring's top left corner while it is pressed (its gravity
    // pulls it a little in the frame).
    EXPECT_FLOAT_EQ(pile->m_box->m_pos.X, 16500.0f);
    // 1700 is the spring's 1760 less the 60 px height of its box. Gravity of 2000 gives 40 px/s in
    // one frame, at most 0.8 px of movement from rest, which the tolerance of 1 covers.
    EXPECT_NEAR(pile->m_box->m_pos.Y, 1700.0f, 1.0f);

    // Twenty frames are 400 ms, several animation steps of 93.75 ms. If the spring never let go,
    // the loop would end there and the ASSERT would fail.
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_ON_SPRING; }, 20);
    ASSERT_EQ(pile->m_boxState, CChunkManager::BOX_THROWN);
    EXPECT_EQ(played("SFX/WORMHOP"), 1) << "pressed once";
    // Y grows downwards, so up is negative. One frame of gravity takes 40 px/s off the 1500, and
    // the bound leaves room for that.
    EXPECT_LT(pile->m_box->m_v.Y, -1400.0f) << "thrown up at 1500 px/s";
    frame(pile);
    EXPECT_EQ(pile->m_box->m_curAnim, CChunkManager::ANIM_BOX_CARRIED);

    // At 1500 px/s against a gravity of 2000 the box can rise 1500^2 / (2 x 2000) = 562 px. Its
    // top starts at 1620 and needs about 420 px to meet the pile's lower edge at 1200.
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_THROWN; }, 50);
    ASSERT_EQ(pile->m_boxState, CChunkManager::BOX_SMASHING);
    EXPECT_EQ(pile->m_box->m_curAnim, CChunkManager::ANIM_BOX_SMASH);
    EXPECT_EQ(pile->m_box->m_v, vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP) << "not before the smash is over";
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_SMASHING; }, 20);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_GONE);
    EXPECT_FALSE(pile->m_box->m_visible);
    // The hit points go down in the frame after the box is gone, together with the change to
    // CChunkStateBoxOrGun.
    frame(pile);
    EXPECT_EQ(pile->GetCurrentState(), CChunkStateBoxOrGun::GetSingletonPtr());
    // The cost is the script's enemy_multiple of 2, so 20 HP become 18.
    EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP - static_cast<int>(test::SMASH_COST));
    EXPECT_EQ(pile->m_curAnim, CChunkManager::ANIM_HIT);
}

TEST_F(ChunkGoods, ABoxThrownPastThePileIsGoneBelowBoxMoveDownYAndANewOneComes)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    // From 16100 the heap's box spans 15950 to 16250, clear of the box that goes up at 16500.
    pile->SetPosition(16100.0f, static_cast<float>(test::PILE_Y), 0.0f);
    throwBox(pile, h);
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_THROWN; }, 200);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_GONE);
    // The fixture's ground would hold the box at 1760 if m_bCollide were still set, so getting
    // here also shows that it is off. A fall of about 562 + 250 px ends near 1800 px/s or 36 px a
    // frame, so the 80 px below allow for two frames.
    EXPECT_GT(pile->m_box->m_pos.Y, 1950.0f);
    // Seen past it in the next frame, which still moves it.
    EXPECT_LT(pile->m_box->m_pos.Y, 1950.0f + 80.0f) << "gone as it passed";
    EXPECT_FALSE(pile->m_bBoxHit);
    EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP);
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_GONE; });
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_CARRIED);
    EXPECT_TRUE(pile->m_box->m_visible);
}

TEST_F(ChunkGoods, ABoxHitFacingLeftFallsThroughAndOnlyANewBoxFollowsIt)
{
    // The last argument turns the hero to the left. He stands to the right of the box, which lies
    // near 16000.
    PileHero& h = hero(0, 16300, GROUND_Y, false);
    CChunkManager* pile = activePile();
    landBox(pile);
    hitBox(pile, h);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_WRONG_WAY);
    EXPECT_FALSE(pile->m_box->m_bCollide) << "through the ground";
    EXPECT_LT(pile->m_box->m_v.X, -400.0f);
    frameWhile(pile, [pile] { return pile->m_boxState == CChunkManager::BOX_WRONG_WAY; });
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_GONE);
    // A box hit the wrong way is followed down past 2500, much deeper than the 1950 at which a
    // thrown box is given up.
    EXPECT_GT(pile->m_box->m_pos.Y, 2500.0f);
    EXPECT_FALSE(pile->m_box->m_visible);

    // An object already under way goes on; no other follows the box.
    int deliveries = 0;
    // Starting from the present phase keeps an object that is already being carried in from
    // counting as a new delivery.
    int previous = pile->m_goodsPhase;
    frameWhile(pile, [&] {
        // Only a change of phase counts, and only into one numbered up to GOODS_TRUMP_IN, so this
        // check depends on the order of the enum.
        if (pile->m_goodsPhase != previous && pile->m_goodsPhase <= CChunkManager::GOODS_TRUMP_IN) {
            EXPECT_EQ(pile->m_goodsPhase, CChunkManager::GOODS_BOX_IN) << "a dropped object after the box went";
            ++deliveries;
        }
        previous = pile->m_goodsPhase;
        return deliveries == 0;
    });
    // The loop stops at the first delivery, so the count cannot pass 1. A 0 would mean that the
    // frame limit ran out first.
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_CARRIED);
    EXPECT_TRUE(pile->m_box->m_visible);
    EXPECT_EQ(pile->m_box->m_pos.Y, 1200.0f);
    EXPECT_EQ(pile->m_box->m_autoAimMask, 0);
}

TEST_F(ChunkGoods, DroppedObjectsGoForTheTargetHurtEvenUnseenAndAreKnockedAway)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    landBox(pile);
    frameWhile(pile, [pile] { return pile->m_goodsPhase != CChunkManager::GOODS_TRUMP_IN; });
    CAttachActor* trump = pile->m_trump;
    EXPECT_TRUE(trump->m_visible);
    EXPECT_EQ(trump->m_autoAimMask, -1);
    EXPECT_EQ(pile->m_pTarget, &h);
    frame(pile);
    EXPECT_EQ(trump->m_v.X, -300.0f);
    // Unlike the box, which is let go at 16000, the object is carried on to the target's X. 1000
    // px at 6 px a frame take 167 frames and end at 15798.
    frameWhile(pile, [pile] { return pile->m_goodsPhase == CChunkManager::GOODS_TRUMP_IN; });
    EXPECT_LE(trump->m_pos.X, 15800.0f);
    EXPECT_GT(trump->m_pos.X, 15800.0f - 6.0f);
    EXPECT_TRUE(trump->m_bCollide);
    frame(pile);
    EXPECT_EQ(trump->m_a.Y, 2000.0f) << "it falls above the hero";

    // Touching hurts, shown or not.
    h.Hits.clear();
    // The hero's box is 40 px high, so with his feet 20 px below the object's lower edge the two
    // overlap by about 20 px. He is placed again before the second check because the object keeps
    // falling.
    h.place(trump->m_pos.X, trump->m_pos.Y + 20.0f);
    frame(pile);
    EXPECT_EQ(h.hitsOfKind(ACTOR_ATTACK_TRUMP), 1);
    // The pile is named as the attacker, not the object that touched the hero.
    EXPECT_EQ(h.Hits.back().attacker, pile);
    EXPECT_EQ(h.Hits.back().damage, 100) << "the hero's own damage of the kind";
    trump->m_visible = false;
    h.place(trump->m_pos.X, trump->m_pos.Y + 20.0f);
    frame(pile);
    EXPECT_EQ(h.hitsOfKind(ACTOR_ATTACK_TRUMP), 2);
    trump->m_visible = true;

    // A hero facing right knocks it away right and down.
    h.place(15000, GROUND_Y);
    // The hero is far off at 15000, so it is the queued attack and the way he faces that move the
    // object, not a touch.
    trump->AddAttacker(&h, 30, WORM_ATTACK_WHIP);
    frame(pile);
    EXPECT_FLOAT_EQ(trump->m_v.X, 800.0f);
    // TRUMP_MOVE_SPEED_Y is -400 in the tuning, yet the object leaves downwards, which is positive
    // here. The bound is open above because gravity can add to the speed.
    EXPECT_GE(trump->m_v.Y, 400.0f);
    EXPECT_NE(trump->m_drawFlags & 2, 0) << "upside down";
    EXPECT_FALSE(trump->m_bCollide);
    EXPECT_EQ(trump->m_autoAimMask, 0);
    EXPECT_EQ(pile->m_goodsPhase, CChunkManager::GOODS_TRUMP_FALL);
    EXPECT_EQ(played("SFX/PYOONG"), 1);

    // The next one is upright and aimable again.
    frameWhile(pile, [pile] { return pile->m_goodsPhase != CChunkManager::GOODS_TRUMP_IN; });
    EXPECT_EQ(trump->m_drawFlags & 2, 0);
    EXPECT_EQ(trump->m_autoAimMask, -1);
}

TEST_F(ChunkGoods, TheFlyingBoxKnocksADroppedObjectAwayFromItself)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    // With the pile out of the way the thrown box is not smashed against it and stays in flight
    // for the cases below.
    pile->SetPosition(16100.0f, static_cast<float>(test::PILE_Y), 0.0f);
    throwBox(pile, h);
    CAttachActor* trump = pile->m_trump;
    const struct
    {
        // The expected vx has the opposite sign to dx: an object 10 px to the right of the box is
        // sent left at 800 px/s, and one 10 px to its left is sent right.
        float dx; // of the object from the box
        float vx;
    } cases[] = {{10.0f, -800.0f}, {-10.0f, 800.0f}};
    for (const auto& c : cases) {
        // Upright and aimable, as the magnet brings it.
        trump->m_visible = true;
        // The case before leaves the object knocked away, with an aim mask of 0, so each case sets
        // it up afresh.
        trump->m_autoAimMask = -1;
        trump->m_drawFlags = 0;
        trump->SetPosition(pile->m_box->m_pos.X + c.dx, pile->m_box->m_pos.Y, 0.0f);
        // Set by hand so that the second case does not depend on how the first one left the box.
        pile->m_boxState = CChunkManager::BOX_THROWN;
        frame(pile);
        EXPECT_FLOAT_EQ(trump->m_v.X, c.vx) << c.dx;
        EXPECT_EQ(trump->m_autoAimMask, 0);
        EXPECT_EQ(pile->m_goodsPhase, CChunkManager::GOODS_TRUMP_FALL);
    }
    // One sound for each of the two cases.
    EXPECT_EQ(played("SFX/PYOONG"), 2);
}

TEST_F(ChunkGoods, TheTargetIsTheOnlyHeroOrTheOneInRangeOrAnyInRangeByChance)
{
    CChunkManager* pile = makePile();
    EXPECT_EQ(pile->GetRandTarget(), 0) << "no hero";
    const struct
    {
        // X positions of the heroes, in order of their index. A lone hero is the target at any
        // distance; with two, the range decides: at 15000 and 15400 only the second lies right of
        // 15300, which gives 1.
        std::vector<float> xs;
        int target; // -1: drawn
    } cases[] = {
        {{10000}, 0},
        {{20000}, 0},
        {{15000, 15400}, 1},
        {{15400, 15000}, 0},
        {{15000, 15300}, 0}, // 15300 is not right of 16500 - 1200
        {{15400, 16000}, -1},
    };
    for (const auto& c : cases) {
        // Level.Players holds bare pointers to the heroes owned by Heroes, so both are emptied
        // together, and hero() then fills both again from index 0.
        Heroes.clear();
        Level.Players.clear();
        for (size_t i = 0; i < c.xs.size(); ++i)
            hero(static_cast<int>(i), c.xs[i], GROUND_Y);
        Math::SetRandomSeed(7);
        const int target = pile->GetRandTarget();
        // The same seed again makes Math::Rand() repeat the number GetRandTarget() drew first, so
        // the drawn target can be worked out here.
        Math::SetRandomSeed(7);
        const int expected = c.target >= 0 ? c.target : Math::Rand() % 2;
        EXPECT_EQ(target, expected) << c.xs.size() << " heroes from " << c.xs[0];
        if (c.target >= 0) {
            // If GetRandTarget() had drawn a number, the next one would be the second of the
            // sequence and would differ from the first one after a fresh seed.
            Math::SetRandomSeed(7);
            pile->GetRandTarget();
            const int next = Math::Rand();
            Math::SetRandomSeed(7);
            EXPECT_EQ(next, Math::Rand()) << "no draw";
        }
    }
}

TEST_F(ChunkGoods, TheSpringLaunchesATouchingHeroFromItsTop)
{
    // At the spring's middle the hero's box, 16540 to 16560 by 1720 to 1760, lies wholly inside
    // the spring's.
    PileHero& h = hero(0, 16550, GROUND_Y);
    CChunkManager* pile = activePile();
    frame(pile);
    ASSERT_EQ(h.Messages.size(), 1u);
    const TQ_MESSAGE_PACK& pack = h.Messages[0];
    EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_CHUNK);
    EXPECT_EQ(pack.sub, 1024);
    EXPECT_EQ(pack.param1, 1700) << "the top of the spring's box";
    EXPECT_EQ(pack.param2, 0);
    EXPECT_EQ(pack.sender, pile->m_spring);
    EXPECT_EQ(pile->m_spring->m_curAnim, CChunkManager::ANIM_SPRING_PRESSED);
    EXPECT_EQ(played("SFX/WORMHOP"), 1);
    frame(pile);
    // The message is repeated for as long as the hero touches, while the sound belongs to the
    // moment the spring goes down.
    EXPECT_EQ(h.Messages.size(), 2u) << "every frame it touches";
    EXPECT_EQ(played("SFX/WORMHOP"), 1) << "pressed once";

    // Left alone it springs back and rests.
    h.place(15000, GROUND_Y);
    // Only changes of animation are recorded, so the list gives their order whatever number of
    // frames each lasts. The 40 frames are 800 ms, time enough for the short steps to finish.
    std::vector<int> anims{pile->m_spring->m_curAnim};
    for (int i = 0; i < 40; ++i) {
        frame(pile);
        if (pile->m_spring->m_curAnim != anims.back())
            anims.push_back(pile->m_spring->m_curAnim);
    }
    EXPECT_EQ(anims, (std::vector<int>{CChunkManager::ANIM_SPRING_PRESSED, CChunkManager::ANIM_SPRING_BACK,
                                       CChunkManager::ANIM_SPRING_REST}));
    EXPECT_EQ(h.Messages.size(), 2u);
}

TEST_F(ChunkGoods, ThePileAndItsFishHurtTheHeroesTheyTouch)
{
    // His box lies inside the heap's, which spans 16350 to 16650 and 900 to 1200.
    PileHero& near = hero(0, 16450, 1150);
    PileHero& far = hero(1, 15000, GROUND_Y);
    CChunkManager* pile = activePile();
    frame(pile);
    EXPECT_EQ(near.hitsOfKind(ACTOR_ATTACK_CHUNK), 1);
    // The script lists 150 for chunk, but the hero's own figure of 100 is what arrives. Hero 1
    // answers with 101 below, which shows whose number was asked for.
    EXPECT_EQ(near.Hits[0].damage, 100);
    EXPECT_TRUE(far.Hits.empty());

    // The fish is shown and placed by hand, so the test need not wait for the pile to send one
    // out.
    CAttachActor* fish = pile->m_fish[3];
    fish->m_visible = true;
    fish->SetPosition(15000.0f, GROUND_Y - 20.0f, 0.0f);
    // A speed to the left keeps it counted as flying. Without one it would be made to fall, as
    // shown further down.
    fish->SetV(-100.0f, 0.0f);
    frame(pile);
    EXPECT_EQ(far.hitsOfKind(ACTOR_ATTACK_FISH), 1);
    EXPECT_EQ(far.Hits[0].damage, 101) << "hero 1's own damage";
    EXPECT_EQ(far.Hits[0].attacker, pile);

    // A hidden fish hurts nobody; one that no longer flies left falls.
    fish->m_visible = false;
    frame(pile);
    // Here visibility matters, unlike for the dropped object, which hurts even while hidden.
    EXPECT_EQ(far.hitsOfKind(ACTOR_ATTACK_FISH), 1);
    fish->m_visible = true;
    fish->SetPosition(14000.0f, 2000.0f, 0.0f);
    fish->SetV(10.0f, 50.0f);
    frame(pile);
    // The 10 px/s to the right is cleared and only the downward FISH_ACCE_SPEED_Y of 1500 is left,
    // so the fish drops straight down.
    EXPECT_EQ(fish->m_v.X, 0.0f);
    EXPECT_EQ(fish->m_a, vuz::core::vector2df(0.0f, 1500.0f));
    fish->SetPosition(14000.0f, 2500.0f, 0.0f);
    frame(pile);
    EXPECT_FALSE(fish->m_visible) << "gone below the arena";
    EXPECT_TRUE(fish->m_bCollide);
}

} // namespace
