/*
 * Tests the state machine by having singleton states and transition functions write what they do
 * into one global log, which is then compared with the exact expected sequence. A test changes the
 * actor into a state, sets the answers the transitions will give, runs an update and checks the
 * log and the machine's state pointers. The later tests replace the recording states with a plain
 * one to follow the default movement over a frame, and finally check that a cast of the wrong
 * actor stops the program.
 */
#include "ai/framework/CActorState.h"
#include "ai/framework/CStateMachine.h"
#include "common/base/NoParamSingleton.h"

#include "game/ai/framework/ActorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the states and transitions of one test did, in order.
std::vector<std::string> g_log;
// What transition i of the "A" state answers.
CState* g_answers[3] = {};
CState* g_globalAnswer = nullptr;

// Declared ahead because RecordingState::Exit uses it, while its body needs the StateA, StateB and
// StateC typedefs that follow the template.
const char* NameOf(CState* state);

// A transition function receives just the machine, so the index is a template argument: each slot
// of g_answers gets a function of its own.
template <int I>
CState* Answer(CStateMachine*)
{
    // Logged before answering, so a transition that answers null still shows that it was asked.
    g_log.push_back("check" + std::to_string(I));
    return g_answers[I];
}

CState* GlobalCheck(CStateMachine*)
{
    g_log.push_back("global");
    return g_globalAnswer;
}

// A state that records its calls with the id of the machine's actor. The
// "A" state asks three transitions, in order; the others have none.
template <char Name>
class RecordingState : public CActorState, public NoParamSingleton<RecordingState<Name>>
{
public:
    bool Init() override
    {
        if (Name == 'A') {
            m_stateId = 7;
            m_checkFuncs = {Answer<0>, Answer<1>, Answer<2>};
        }
        return true;
    }
    void Enter(CStateMachine* machine) override { record("enter", machine); }
    void Exit(CStateMachine* machine) override
    {
        record("exit", machine);
        // Completes the entry that record just pushed. Reading m_nextState here pins down that the
        // machine sets the target before it calls Exit.
        g_log.back() += std::string(" next=") + NameOf(machine->m_nextState);
    }
    void Update(CStateMachine* machine) override { record("update", machine); }

private:
    void record(const char* what, CStateMachine* machine)
    {
        // One state object serves several machines, so the id has to come from the machine passed
        // in. CastPointer stops on another kind of actor, so these states need a TaggedActor.
        const int id = test::TaggedActor::CastPointer(machine)->m_id;
        g_log.push_back(std::string(1, Name) + "." + what + "(" + std::to_string(id) + ")");
    }
};

typedef RecordingState<'A'> StateA;
typedef RecordingState<'B'> StateB;
typedef RecordingState<'C'> StateC;

const char* NameOf(CState* state)
{
    if (!state)
        return "null";
    if (state == StateA::GetSingletonPtr())
        return "A";
    if (state == StateB::GetSingletonPtr())
        return "B";
    return state == StateC::GetSingletonPtr() ? "C" : "?";
}

class StateMachineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The log and the answers are globals that outlive the fixture, so leftovers would leak
        // into the next test. The actor is new for each test.
        g_log.clear();
        g_answers[0] = g_answers[1] = g_answers[2] = nullptr;
        g_globalAnswer = nullptr;
        actor.m_id = 1;
    }

    CState* A() { return StateA::GetSingletonPtr(); }
    CState* B() { return StateB::GetSingletonPtr(); }
    CState* C() { return StateC::GetSingletonPtr(); }

    // Changes into `state` and forgets what that logged.
    void startIn(CState* state)
    {
        actor.ChangeState(state);
        g_log.clear();
    }

    test::TaggedActor actor;
};

typedef std::vector<std::string> Log;

TEST_F(StateMachineTest, TheFirstTransitionThatNamesAStateWinsAndTheNewStateUpdatesAtOnce)
{
    startIn(A());
    g_answers[1] = B();
    g_answers[2] = C();
    // The qualified name runs the base machine's update, whatever Update the actor's own class may
    // have.
    actor.CStateMachine::Update();
    // check0 answers null, so check1 is asked and names B. check2 is missing although C was ready,
    // because asking stops at the first answer.
    EXPECT_EQ(g_log, (Log{"check0", "check1", "A.exit(1) next=B", "B.enter(1)", "B.update(1)"}));
    EXPECT_EQ(actor.GetCurrentState(), B());
    EXPECT_EQ(actor.GetPreviousState(), A());
    EXPECT_EQ(actor.m_nextState, nullptr);
    EXPECT_EQ(A()->m_stateId, 7) << "Init ran when the state was made";
}

TEST_F(StateMachineTest, ATransitionToTheCurrentStateRestartsIt)
{
    startIn(A());
    g_answers[0] = A();
    actor.CStateMachine::Update();
    EXPECT_EQ(g_log, (Log{"check0", "A.exit(1) next=A", "A.enter(1)", "A.update(1)"}));
    EXPECT_EQ(actor.GetPreviousState(), A());
}

TEST_F(StateMachineTest, TheGlobalCheckComesBeforeTheStatesOwn)
{
    startIn(A());
    actor.m_globalCheck = GlobalCheck;
    g_globalAnswer = C();
    g_answers[0] = B();
    actor.CStateMachine::Update();
    EXPECT_EQ(g_log, (Log{"global", "A.exit(1) next=C", "C.enter(1)", "C.update(1)"}));

    // Without an answer of its own the state's checks are asked.
    startIn(A());
    // g_answers[0] still holds B from the first half, so once the global check answers null,
    // check0 leads to B.
    g_globalAnswer = nullptr;
    actor.CStateMachine::Update();
    EXPECT_EQ(g_log, (Log{"global", "check0", "A.exit(1) next=B", "B.enter(1)", "B.update(1)"}));
}

TEST_F(StateMachineTest, AStateWithoutTransitionsLeavesOnlyWhenChangedFromOutside)
{
    startIn(B());
    for (int i = 0; i < 3; ++i)
        actor.CStateMachine::Update();
    EXPECT_EQ(g_log, (Log{"B.update(1)", "B.update(1)", "B.update(1)"}));
    EXPECT_EQ(actor.GetCurrentState(), B());
}

TEST_F(StateMachineTest, ChangingToNullStopsTheMachine)
{
    startIn(A());
    actor.ChangeState(nullptr);
    EXPECT_EQ(g_log, (Log{"A.exit(1) next=null"}));
    EXPECT_EQ(actor.GetCurrentState(), nullptr);
    EXPECT_EQ(actor.GetPreviousState(), A());

    // A stopped machine neither checks nor updates, and stopping it again
    // runs nothing.
    g_log.clear();
    // An answer is ready, so a stopped machine that still asked its transitions would leave a
    // trace in the log.
    g_answers[0] = B();
    actor.CStateMachine::Update();
    actor.ChangeState(nullptr);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(actor.GetCurrentState(), nullptr);
}

TEST_F(StateMachineTest, MachinesInTheSameStateShareItAndItTellsThemApart)
{
    test::TaggedActor other;
    other.m_id = 2;
    startIn(B());
    // The actor's own enter was cleared by startIn, so the log begins with the second machine
    // entering B.
    other.ChangeState(B());
    EXPECT_EQ(other.GetCurrentState(), actor.GetCurrentState());
    other.CStateMachine::Update();
    actor.CStateMachine::Update();
    EXPECT_EQ(g_log, (Log{"B.enter(2)", "B.update(2)", "B.update(1)"}));
}

// The default update moves the actor over the frame and gives its body the
// new velocity.
class PlainState : public CActorState, public NoParamSingleton<PlainState>
{
};

class ActorStateUpdate : public test::ActorFrameTest
{
};

TEST_F(ActorStateUpdate, DefaultUpdateMovesTheActorAndItsBody)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    test::TaggedActor actor;
    actor.SetPosition(10.0f, 20.0f, 0.0f);
    actor.InitActorColBox();
    actor.CreatePhysics(&world);
    actor.SetV(100.0f, -40.0f);
    actor.SetA(0.0f, 200.0f);
    actor.ChangeState(PlainState::GetSingletonPtr());
    setFrame(50);

    actor.CStateMachine::Update();
    // The 50 ms frame counts as 0.05 s: x is 10 + 100 * 0.05 = 15, and y is 20 - 2 + 0.25 = 18.25,
    // from the old velocity plus half the acceleration times the time squared.
    EXPECT_FLOAT_EQ(actor.m_pos.X, 15.0f);
    EXPECT_FLOAT_EQ(actor.m_pos.Y, 20.0f - 40.0f * 0.05f + 0.5f * 200.0f * 0.05f * 0.05f);
    EXPECT_FLOAT_EQ(actor.GetV().Y, -30.0f);
    ASSERT_NE(actor.m_body, nullptr);
    EXPECT_FLOAT_EQ(actor.m_body->GetLinearVelocity().x, 100.0f);
    // The body gets the velocity after the acceleration, -40 + 200 * 0.05 = -30, not the one the
    // frame began with.
    EXPECT_FLOAT_EQ(actor.m_body->GetLinearVelocity().y, -30.0f);
    actor.DestroyPhysics(&world);
}

// A machine of its own (a sub-machine) in an actor state: nothing to move.
class SubMachine : public CStateMachine
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    // Lies behind the CStateMachine part of the object, where a write that took this machine for
    // an actor could land; a changed value would give that away.
    int guard = 12345;
};

TEST_F(ActorStateUpdate, AMachineThatIsNoActorIsNotMoved)
{
    SubMachine machine;
    machine.ChangeState(PlainState::GetSingletonPtr());
    setFrame(50);
    machine.Update();
    EXPECT_EQ(machine.GetCurrentState(), PlainState::GetSingletonPtr());
    EXPECT_EQ(machine.guard, 12345);
}

TEST(StateMachineDeathTest, ACastOfAnotherKindOfActorStops)
{
    test::TaggedActor dog;
    EXPECT_EQ(test::TaggedActor::CastPointer(&dog), &dog);
    test::TaggedActor raven(TQ_MESSAGE_TAG_RAVEN);
    // EXPECT_DEATH runs the cast in a child process, so the test carries on afterwards. The
    // pattern expects the assertion text to name the header that holds the cast.
    EXPECT_DEATH(test::TaggedActor::CastPointer(&raven), "ActorTestSupport\\.h:[0-9]+: .*Assertion `false' failed");
    EXPECT_DEATH(test::TaggedActor::CastPointer(nullptr), "Assertion `false' failed");
}

} // namespace
