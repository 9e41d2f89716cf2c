/*
 * Checks gates that rise while a wheel turns and drop back when it stops. A whip hit on a control
 * starts its turn and sends a message to the gates in play; a gate that gets it keeps that control
 * in m_control and follows it, up while it turns and down once it has ended or left play. Y grows
 * downwards, so rising means a smaller y. Gates made before their control read the message one
 * frame later, which is why the tests run an extra frame before they expect movement. Harm,
 * aiming, physics and the view margins are tested without any wheel turning.
 */
#include "ai/fire/gate/CGate.h"
#include "ai/fire/gate/CGateControl.h"
#include "ai/fire/gate/CGateControlStateInit.h"
#include "ai/fire/gate/CGateStateInit.h"

#include "game/ai/fire/gate/GateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::vector2df;

class Gate : public test::GateTest
{
};

TEST_F(Gate, AWhipOnEitherControlRaisesEveryGateInPlayAt300PxPerSecondUpTo400Px)
{
    // The gates rest at different heights, so a limit measured from anything but each gate's own
    // m_bottomY would show.
    CGate* gates[] = {makeGate(X, Y), makeGate(X + 400, Y - 50)};
    CGateControl* controls[] = {makeControl(X - 300, Y), makeControl(X + 700, Y)};
    EXPECT_EQ(gates[0]->GetCurrentState(), CGateStateInit::GetSingletonPtr());
    EXPECT_EQ(controls[0]->GetCurrentState(), CGateControlStateInit::GetSingletonPtr());
    EXPECT_EQ(controls[1]->m_curAnim, CGateControl::ANIM_IDLE);

    hit(*controls[1], WORM_ATTACK_WHIP);
    frame();
    EXPECT_EQ(controls[1]->m_curAnim, CGateControl::ANIM_TURN);
    EXPECT_EQ(controls[0]->m_curAnim, CGateControl::ANIM_IDLE);
    // The gates listed before the control read its message on the next frame.
    EXPECT_EQ(gates[0]->m_pos.Y, static_cast<float>(Y));
    frame();
    // 300 px/s over a frame of 20 ms is 6 px.
    EXPECT_FLOAT_EQ(gates[0]->m_pos.Y, Y - 6.0f);
    EXPECT_FLOAT_EQ(gates[1]->m_pos.Y, Y - 50 - 6.0f);
    EXPECT_EQ(gates[0]->m_control, controls[1]);
    EXPECT_EQ(gates[0]->m_v, vector2df(0.0f, -300.0f));

    // Whipping the other wheel now and then keeps them rising, to 400 px.
    for (int i = 0; i < 100; ++i) {
        // A whip every 25 frames comes after 500 ms, before the 750 ms turn is over, so a turning
        // wheel is there for the whole loop. The full 400 px need 67 frames at 6 px, so 100 are
        // enough.
        if (i % 25 == 0)
            hit(*controls[0], WORM_ATTACK_WHIP);
        frame();
        for (int g = 0; g < 2; ++g) {
            const float rest = gates[g]->m_bottomY;
            EXPECT_GE(gates[g]->m_pos.Y, rest - 400.0f) << i;
            EXPECT_LE(gates[g]->m_pos.Y, rest) << i;
        }
    }
    // 67 steps of 6 px would make 402, so the exact 400 shows that the last step is cut short and
    // not overshot.
    EXPECT_EQ(gates[0]->m_pos.Y, Y - 400.0f);
    EXPECT_EQ(gates[1]->m_pos.Y, Y - 50 - 400.0f);
    // The latest whip wins: the gate now follows the other wheel, though it started with
    // controls[1].
    EXPECT_EQ(gates[1]->m_control, controls[0]);
}

TEST_F(Gate, OnceTheWheelStopsTheGatesFallAt1000PxPerSecondBackToRestAndStayThere)
{
    CGate* gate = makeGate();
    CGateControl* control = makeControl();
    hit(*control, WORM_ATTACK_WHIP);
    frame();
    int rising = 0;
    while (!control->HasEnded() && rising < 100) {
        frame();
        ++rising;
    }
    // The turn of 750 ms, one frame less for the message.
    EXPECT_NEAR(gate->m_pos.Y, Y - 300.0f * 0.02f * rising, 6.01f);
    const float top = gate->m_pos.Y;
    // The gate notices the stopped wheel in its next update and falls at once by 1000 * 0.02 = 20
    // px.
    frame();
    EXPECT_EQ(gate->m_v, vector2df(0.0f, 1000.0f));
    EXPECT_FLOAT_EQ(gate->m_pos.Y, top + 20.0f);
    // Thirty frames could cover 600 px, far more than the gate has risen. The height need not be a
    // multiple of 20, so the last step has to be cut to land exactly on Y, and the speed must then
    // be zero.
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_LE(gate->m_pos.Y, static_cast<float>(Y)) << "never below its rest";
    }
    EXPECT_EQ(gate->m_pos.Y, static_cast<float>(Y));
    EXPECT_EQ(gate->m_v, vector2df(0.0f, 0.0f));
}

TEST_F(Gate, TheGunAndThePlasmaOnAControlDoNothing)
{
    CGate* gate = makeGate();
    CGateControl* control = makeControl();
    for (int kind : {WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA}) {
        hit(*control, kind);
        // A message would move the gate one frame after the hit, so three frames are enough to
        // show that none was sent.
        frames(3);
        EXPECT_EQ(control->m_curAnim, CGateControl::ANIM_IDLE) << kind;
        EXPECT_EQ(gate->m_pos.Y, static_cast<float>(Y)) << kind;
        EXPECT_EQ(gate->m_control, nullptr) << kind;
    }
}

TEST_F(Gate, AGateThatComesIntoPlayAfterTheWhipStaysAtRest)
{
    CGate* early = makeGate(X, Y);
    CGate* late = makeGate(X + 400, Y, false);
    CGateControl* control = makeControl();
    hit(*control, WORM_ATTACK_WHIP);
    frame();
    // The message went out in the frame before, and the wheel is still turning when this gate
    // arrives. Ten frames raise the early gate by about 60 px, hence the bound of 50, while the
    // late one does not pick up the turn by itself.
    bringIntoPlay(*late);
    frames(10);
    EXPECT_LT(early->m_pos.Y, Y - 50.0f);
    EXPECT_EQ(late->m_pos.Y, static_cast<float>(Y));
    EXPECT_EQ(late->m_control, nullptr);
}

TEST_F(Gate, ATurningWheelStaysInPlayOutOfViewAndTheGatesFallOnceItLeaves)
{
    CGate* gate = makeGate();
    CGateControl* control = makeControl();
    // The view far away from the wheel.
    const float cx = X + 5000.0f;
    const float cy = Y;
    // CheckInActivate only answers and takes nothing out of play, so the same wheel can be whipped
    // next.
    EXPECT_TRUE(control->CheckInActivate(cx, cy)) << "a wheel at rest leaves";
    hit(*control, WORM_ATTACK_WHIP);
    frames(5);
    EXPECT_FALSE(control->CheckInActivate(cx, cy));
    EXPECT_LT(gate->m_v.Y, 0.0f);

    // Forced out in mid-turn, after some 100 of 750 ms. The wheel has not ended, so the gate must
    // also watch whether its control is in play, or it would hang in the air.
    control->InActivate();
    frame();
    EXPECT_EQ(gate->m_v, vector2df(0.0f, 1000.0f)) << "its wheel is out of play";

    // A wheel that has stopped leaves like any actor.
    CGateControl* other = makeControl(X + 700, Y);
    hit(*other, WORM_ATTACK_WHIP);
    while (!other->HasEnded())
        frame();
    EXPECT_TRUE(other->CheckInActivate(cx, cy));
    EXPECT_FALSE(other->CheckInActivate(X + 700.0f, cy));
}

// A gate at rest hurts as well, as no wheel is whipped here. Only the area around the lower edge
// counts: a hero 15 px below it is hurt and one 40 px below is not, nor is one 100 px up, although
// the gate's body is 300 px tall. Sideways, 47 px is still within reach and 48 is not.
TEST_F(Gate, ItHurtsTheHeroesUnderItsLowerEdgeAsAGateAttack)
{
    CGate* gate = makeGate();
    const struct
    {
        float x;
        float y;
        bool hurt;
    } places[] = {
        {X, Y, true},          {X + 40, Y + 15, true}, {X - 47, Y, true},
        {X, Y - 100, false},   {X + 48, Y, false},     {X, Y + 40, false},
    };
    for (const auto& p : places) {
        test::MechanismHero& hero = addHero(p.x, p.y);
        test::MechanismHero& other = addHero(X + 2000, Y);
        frame();
        EXPECT_EQ(hero.m_attacker.attacker == gate, p.hurt) << p.x << " " << p.y;
        EXPECT_EQ(other.m_attacker.attacker, nullptr);
        if (p.hurt) {
            EXPECT_EQ(hero.m_attacker.kind, ACTOR_ATTACK_GATE);
            EXPECT_EQ(hero.m_attacker.damage, 100 + hero.GetPlayerIndex());
            EXPECT_EQ(hero.DamageKinds, std::vector<int>{ACTOR_ATTACK_GATE});
        }
        // The same gate serves all places, so the heroes must be gone from all three lists before
        // the next frame, or the previous ones would still be in the level.
        Heroes.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(Gate, OnlyTheFirstHerosAimPicksTheWheelAndNoneTheGate)
{
    CGate* gate = makeGate();
    CGateControl* control = makeControl();
    EXPECT_TRUE(control->IsAutoAimingTarget(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(control->IsAutoAimingTarget(i)) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(gate->IsAutoAimingTarget(i)) << i;
}

TEST_F(Gate, ItsBodyIsAnOwnerlessGroundBlockATenthWiderWithAStripOnTop)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    CGate* gate = makeGate();
    gate->CreatePhysics(&world);
    ASSERT_NE(gate->m_body, nullptr);
    EXPECT_EQ(gate->m_body->GetUserData(), gate);
    EXPECT_EQ(gate->m_body->GetPosition().x, static_cast<float>(X));
    EXPECT_EQ(gate->m_body->GetPosition().y, static_cast<float>(Y));
    ASSERT_NE(gate->m_shape, nullptr);
    // The user data points at a member of the gate itself, so the gate has to outlive its shapes.
    EXPECT_EQ(gate->m_shape->GetUserData(), &gate->m_shapeProperties);
    EXPECT_EQ(gate->m_shapeProperties.m_owner, nullptr);
    EXPECT_EQ(gate->m_shapeProperties.m_direction, 0);
    EXPECT_EQ(gate->m_shape->GetFilterData().categoryBits, CGate::BLOCK_CATEGORY);
    EXPECT_TRUE(gate->m_shape->IsSensor());
    EXPECT_FLOAT_EQ(gate->m_shape->GetFriction(), 0.2f);
    // Corners are relative to the gate's position at its lower edge. The box reaches 40 px to the
    // left and a tenth of the 80 px width is 8, which gives 48. The strip checked below is 2 px
    // narrower at each end and lies directly on the block, from 300 to 310 px up.
    EXPECT_EQ(test::cornersOf(gate->m_shape), test::sorted({{-48, -300}, {48, -300}, {48, 0}, {-48, 0}}));
    int shapes = 0;
    for (b2Shape* s = gate->m_body->GetShapeList(); s; s = s->GetNext()) {
        ++shapes;
        if (s == gate->m_shape)
            continue;
        EXPECT_EQ(s->GetUserData(), &gate->m_topShapeProperties);
        EXPECT_EQ(gate->m_topShapeProperties.m_owner, nullptr);
        EXPECT_EQ(gate->m_topShapeProperties.m_direction, CGate::TOP_DIRECTION);
        EXPECT_EQ(s->GetFilterData().categoryBits, CGate::TOP_CATEGORY);
        EXPECT_TRUE(s->IsSensor());
        EXPECT_EQ(test::cornersOf(s), test::sorted({{-46, -310}, {46, -310}, {46, -300}, {-46, -300}}));
    }
    EXPECT_EQ(shapes, 2);
    b2Body* body = gate->m_body;
    // A second call while a body exists changes nothing; DestroyPhysics then clears both pointers,
    // so the gate keeps none to freed objects.
    gate->CreatePhysics(&world);
    EXPECT_EQ(gate->m_body, body) << "one body per gate";
    gate->DestroyPhysics(&world);
    EXPECT_EQ(gate->m_body, nullptr);
    EXPECT_EQ(gate->m_shape, nullptr);
}

TEST_F(Gate, ItComesIntoPlayAndLeavesItWithin100PxMoreLeftAndRightThanOtherActors)
{
    // The view's right edge 540 px right of its centre; the gate's box
    // starts 40 px left of its position.
    const float boxLeft = X - 40.0f;
    // The gap is the distance from the view's right edge to the gate's box. At 250 px the gate
    // neither enters nor leaves: the limit for leaving lies further out than the one for entering,
    // so a small camera move does not switch it back and forth.
    const struct
    {
        float gap;
        bool activates;
        bool leaves;
    } cases[] = {{150.0f, true, false}, {199.0f, true, false}, {250.0f, false, false}, {350.0f, false, true}};
    for (const auto& c : cases) {
        CGate* gate = makeGate(X, Y, false);
        const float cx = boxLeft - 540.0f - c.gap;
        EXPECT_EQ(gate->CheckActivate(cx, Y), c.activates) << c.gap;
        // Activated by hand, since two of the gaps are too wide for the gate to enter by itself
        // and leaving is to be asked of a gate in play.
        gate->Activate();
        EXPECT_EQ(gate->CheckInActivate(cx, Y), c.leaves) << c.gap;
        EXPECT_FALSE(gate->CheckActivate(cx, Y)) << "not while in play";
    }
    CGate* gone = makeGate();
    gone->m_bRemoved = true;
    EXPECT_TRUE(gone->CheckInActivate(X, Y));
}

} // namespace
