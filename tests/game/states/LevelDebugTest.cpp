// The level as the debug editor works on it: triggers added and removed,
// actors released with every reference to them, actors linked to triggers by
// dragging the triggers' pins, the trigger under the pointer, the triggers'
// outlines, and actors and their spawn points picked in the level's frame.
#include "LevelPlayFixture.h"

#include "ai/framework/CActor.h"
#include "ai/framework/triggers/CTrigger.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/matrix4.h"
#include "nodes/BCLevelSceneNode.h"
#include "states/BonusManager.h"
#include "states/GSLevel.h"
#include "states/LevelEditorHooks.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An actor that says when it is deleted and counts its updates.
class EditedActor : public test::CountingActor
{
public:
    // Reports the deletion through a flag that outlives the actor, so a test can ask whether it is
    // gone without touching freed memory.
    ~EditedActor() override
    {
        if (Deleted)
            *Deleted = true;
    }
    // Counts instead of moving the actor: a test can tell whether the level updated it, and its
    // place changes only by what the test or the editor does.
    void Update() override { ++Updates; }
    // Not owned. When set, it must point to a bool that lives longer than the actor, since the
    // destructor writes to it; null means nobody is watching.
    bool* Deleted = nullptr;
    int Updates = 0;
};

// A trigger that logs its updates and its outline drawings.
class EditedTrigger : public CTrigger
{
public:
    // The id is set after the base has been built from the box, so the trigger carries the number
    // the test links actors by.
    EditedTrigger(int id, const vuz::core::rect<int>& box, std::vector<std::string>* log = nullptr)
        : CTrigger(box), Log(log)
    {
        m_id = id;
    }
    void Update() override { ++Updates; }
    // Draws nothing; it writes the id and the flag, so trigger 2 drawn with its pin logs "2 pin".
    // The log's order is then the drawing order.
    void Draw(bool withPin) override
    {
        if (Log)
            Log->push_back(std::to_string(m_id) + (withPin ? " pin" : " bare"));
    }
    // Not owned; null for a trigger whose drawing is of no interest.
    std::vector<std::string>* Log;
    int Updates = 0;
};

// The raw code the test binds to the editor's delete key.
const unsigned char RAW_DELETE = 200;
// The key mask the level has to see for a delete; the tests bind RAW_DELETE to it before pressing.
const int KEY_DELETE_ACTOR = 0x800;

// Puts actors and triggers straight into a playing level's lists and drives the editor's passes by
// hand: a test places the finger, takes the input snapshot and runs the linking or the picking
// once. A drag is therefore a row of calls with the finger down, ended by one with it up.
class LevelDebug : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"level"});
        playLevel(0);
        // The camera drawn one to one onto the logic screen, which lies on the
        // world's origin: the pointer is the finger's logic point. The real
        // scale has its own test.
        CameraWidth = CAMERA_WIDTH;
        // Both sizes are kept before they are overwritten, because TearDown and useRealCameraScale
        // put these values back.
        CameraHeight = CAMERA_HEIGHT;
        CAMERA_WIDTH = LOGIC_SCREEN_WIDTH;
        CAMERA_HEIGHT = LOGIC_SCREEN_HEIGHT;
        // The camera's place is the middle of the view, so half a screen right and down of the
        // origin puts the world's (0, 0) in the upper left corner.
        Level->m_camera.m_x = static_cast<float>(LOGIC_SCREEN_WIDTH / 2);
        Level->m_camera.m_y = static_cast<float>(LOGIC_SCREEN_HEIGHT / 2);
        // The editor's actor tool is chosen unless a test chooses another.
        ActorToolChosen = true;
        // The hook captures nothing and reads the static flag at each call, so a test changes the
        // tool by setting the flag, without another hook.
        LevelEditorHooks::PointerMovesActors = [](const GSLevel*) { return ActorToolChosen; };
    }

    // The hook and the camera's size are global and would otherwise carry over into the next test.
    void TearDown() override
    {
        LevelEditorHooks::PointerMovesActors = nullptr;
        CAMERA_WIDTH = CameraWidth;
        CAMERA_HEIGHT = CameraHeight;
        LevelPlayTest::TearDown();
    }

    // The camera drawn at its real scale, 1080 x 720 onto 480 x 320, the
    // world's origin at the screen's upper left.
    void useRealCameraScale()
    {
        // Uses the sizes SetUp kept, so it has to come after it. With 1080 x 720 the camera's
        // centre goes to (540, 360).
        CAMERA_WIDTH = CameraWidth;
        CAMERA_HEIGHT = CameraHeight;
        Level->m_camera.m_x = static_cast<float>(CAMERA_WIDTH / 2);
        Level->m_camera.m_y = static_cast<float>(CAMERA_HEIGHT / 2);
    }

    // Adds the actor at the end of the level's list, so its index is the number of actors before
    // it. It spawns where it stands, which lets one point serve for tests of both; a test that
    // must tell them apart moves m_spawnPos. ReleaseActor deletes it.
    EditedActor* addEdited(float x, float y, bool* deleted = nullptr)
    {
        EditedActor* actor = new EditedActor();
        actor->Activate();
        actor->SetPosition(x, y, 0.0f);
        actor->m_spawnPos = vuz::core::vector2df(x, y);
        actor->Deleted = deleted;
        Level->m_actors.push_back(actor);
        return actor;
    }

    // Goes past AddTrigger on purpose: the id stays the one given, where AddTrigger would hand out
    // the next number.
    EditedTrigger* addTrigger(int id, const vuz::core::rect<int>& box = vuz::core::rect<int>(100, 100, 140, 120))
    {
        EditedTrigger* trigger = new EditedTrigger(id, box, &DrawLog);
        Level->m_triggers.push_back(trigger);
        return trigger;
    }

    // The finger at a logic point, down or up, seen from the next snapshot.
    static void finger(int x, int y, bool down)
    {
        fingerAt(x, y);
        if (down)
            mouse().PressButton(Mouse::TOUCH_BUTTON);
        else
            mouse().ReleaseButton(Mouse::TOUCH_BUTTON);
        // Moves the input on to a new snapshot, so that the pass run next works with this place
        // and this button.
        nextFrame();
    }

    // One step of dragging a pin. Down over a pin grabs it, down again elsewhere moves it, and up
    // drops it; with nothing grabbed, a call with the finger up just refreshes the links between
    // actors and triggers.
    void band(int x, int y, bool down)
    {
        finger(x, y, down);
        Level->Debug_TrigerActorBand();
    }

    // One step of picking without a whole frame, so neither the camera nor the actors' updates can
    // disturb the numbers. With the finger up it hovers, with it down it grabs or drags.
    void pick(int x, int y, bool down)
    {
        finger(x, y, down);
        Level->UpdateEditorPicking();
    }

    // A mark that an actor was deleted, alive until the level is gone.
    bool* deletionMark()
    {
        // Each mark is allocated on its own, so the pointers handed out stay valid when the vector
        // grows.
        DeletionMarks.push_back(std::make_unique<bool>(false));
        return DeletionMarks.back().get();
    }

    // Static so that the hook, which captures nothing, can read it; SetUp sets it anew for each
    // test.
    static bool ActorToolChosen;
    std::vector<std::string> DrawLog;
    std::vector<std::unique_ptr<bool>> DeletionMarks;
    // The camera's size as it was before SetUp changed it.
    int CameraWidth = 0;
    int CameraHeight = 0;
};

bool LevelDebug::ActorToolChosen = true;

// The pin of a linked trigger: 10 x 6 px around the actor's point. For (250, 180) that is (245,
// 177) to (255, 183).
vuz::core::rect<int> pinAt(int x, int y) { return vuz::core::rect<int>(x - 5, y - 3, x + 5, y + 3); }

// The pin of a trigger linked to no actor: 6 px wide and 10 px high, standing on the box's upper
// left corner. A box from (100, 100) has it from (100, 90) to (106, 100).
vuz::core::rect<int> homePin(const CTrigger& trigger)
{
    const int left = trigger.m_rect.UpperLeftCorner.X;
    const int top = trigger.m_rect.UpperLeftCorner.Y;
    return vuz::core::rect<int>(left, top - 10, left + 6, top);
}

TEST_F(LevelDebug, AnAddedTriggerTakesTheNextIdWhateverItHadAndGoesLast)
{
    // The new id is the last one given plus one, whatever the trigger carried: 41 gives 42 for 0,
    // 7, 99 and -3 alike. At INT_MAX the counter stays where it is instead of overflowing.
    const struct
    {
        int lastGiven;
        int ownId;
        int expected;
    } cases[] = {{41, 0, 42}, {41, 7, 42}, {41, 99, 42}, {41, -3, 42}, {0, 5, 1}, {INT_MAX, 1, INT_MAX}};
    addTrigger(3);
    for (const auto& c : cases) {
        Level->m_maxTriggerId = c.lastGiven;
        CTrigger* trigger = new CTrigger(vuz::core::rect<int>(0, 0, 10, 10));
        trigger->m_id = c.ownId;
        Level->AddTrigger(trigger);
        EXPECT_EQ(trigger->m_id, c.expected) << c.lastGiven << " " << c.ownId;
        EXPECT_EQ(Level->m_maxTriggerId, c.expected) << c.lastGiven << " " << c.ownId;
        EXPECT_EQ(Level->m_triggers.getLast(), trigger);
    }
    // The one put there first and the six of the table.
    EXPECT_EQ(Level->m_triggers.size(), 7u);
    Level->AddTrigger(nullptr);
    EXPECT_EQ(Level->m_triggers.size(), 7u) << "nothing is added for none";
}

TEST_F(LevelDebug, RemovingATriggerKeepsTheOthersInOrderAndUnlinksItFromEveryActor)
{
    EditedTrigger* first = addTrigger(1);
    EditedTrigger* second = addTrigger(2);
    EditedTrigger* third = addTrigger(3);
    EditedActor* linked = addEdited(50, 50);
    EditedActor* other = addEdited(60, 60);
    // An actor holds its links twice, as ids and as pointers; both are filled, because the removal
    // has to clear both.
    for (CTrigger* trigger : {first, second}) {
        linked->BandTriggerID(trigger->m_id);
        linked->BandTrigger(trigger);
    }
    other->BandTriggerID(3);
    other->BandTrigger(third);

    // Lives on the stack and is in no list, so the call may compare its address but must not
    // delete it.
    EditedTrigger stranger(9, vuz::core::rect<int>(0, 0, 1, 1));
    Level->RemoveTrigger(&stranger);
    Level->RemoveTrigger(nullptr);
    ASSERT_EQ(Level->m_triggers.size(), 3u) << "a trigger not in the list changes nothing";

    Level->RemoveTrigger(first);
    ASSERT_EQ(Level->m_triggers.size(), 2u);
    EXPECT_EQ(Level->m_triggers[0], second);
    EXPECT_EQ(Level->m_triggers[1], third);
    EXPECT_EQ(linked->m_bandTriggerIds.size(), 1u);
    EXPECT_EQ(linked->m_bandTriggerIds[0], 2);
    ASSERT_EQ(linked->m_bandTriggers.size(), 1u) << "no link to the removed trigger stays";
    EXPECT_EQ(linked->m_bandTriggers[0], second);
    EXPECT_EQ(other->m_bandTriggers.size(), 1u);
    // The caller deletes it.
    delete first;
}

// m_pinTrigger is an index into the trigger list and has to follow it as it shrinks. Here it is 2,
// the trigger `after`: removing index 1 moves it to 1 and the drag goes on, and removing the
// trigger it then names ends the drag.
TEST_F(LevelDebug, RemovingTheTriggerWhosePinIsDraggedEndsTheDrag)
{
    addTrigger(1);
    EditedTrigger* dragged = addTrigger(2);
    EditedTrigger* after = addTrigger(3);
    Level->m_pinDrag = 1;
    Level->m_pinTrigger = 2;
    Level->RemoveTrigger(dragged);
    EXPECT_EQ(Level->m_pinTrigger, 1) << "the dragged pin's trigger moved up";
    EXPECT_EQ(Level->m_pinDrag, 1);
    Level->RemoveTrigger(after);
    EXPECT_EQ(Level->m_pinTrigger, -1);
    EXPECT_EQ(Level->m_pinDrag, 0);
    delete dragged;
    delete after;
}

TEST_F(LevelDebug, ReleasingAnIndexOutsideTheListChangesNothing)
{
    bool* deleted[3];
    EditedActor* actors[3];
    for (int i = 0; i < 3; ++i)
        actors[i] = addEdited(10.0f * i, 0.0f, deleted[i] = deletionMark());
    // One below the list, its size (the first index past the end) and both extremes of int.
    for (int index : {-1, 3, INT_MAX, INT_MIN}) {
        Level->ReleaseActor(index);
        ASSERT_EQ(Level->m_actors.size(), 3u) << index;
    }
    for (bool* d : deleted)
        EXPECT_FALSE(*d);

    // A valid index as the counterpart: the actor is deleted, and those behind it move up in their
    // order.
    Level->ReleaseActor(0);
    EXPECT_TRUE(*deleted[0]);
    EXPECT_FALSE(*deleted[1]);
    ASSERT_EQ(Level->m_actors.size(), 2u);
    EXPECT_EQ(Level->m_actors[0], actors[1]);
    EXPECT_EQ(Level->m_actors[1], actors[2]);
}

// Each case plants one kind of reference to an actor, releases the actor and asks whether the
// reference is still there. A new place in the level that remembers an actor needs a case of its
// own here, or a pointer to a deleted actor could stay unnoticed.
TEST_F(LevelDebug, AReleasedActorLeavesNoReferenceInTheLevel)
{
    const struct
    {
        const char* what;
        std::function<void(GSLevel&, CActor*)> hold;
        std::function<bool(GSLevel&, CActor*)> holds;
    } cases[] = {
        {"camera target", [](GSLevel& l, CActor* a) { l.SetCameraFollowActor(a); },
         [](GSLevel& l, CActor* a) { return l.m_camera.m_followActor == a; }},
        {"companion", [](GSLevel& l, CActor* a) { l.m_woffel = a; },
         [](GSLevel& l, CActor* a) { return l.GetCompanion() == a; }},
        {"hint boss", [](GSLevel& l, CActor* a) { l.m_hintBoss = a; l.m_bHintOpened = true; },
         [](GSLevel& l, CActor* a) { return l.m_hintBoss == a || l.m_bHintOpened; }},
        {"active and draw lists",
         [](GSLevel& l, CActor* a) {
             // The level keeps these two lists besides m_actors, and the actor has to leave both:
             // the check below fails if either still has it.
             l.m_activeActors.push_back(a);
             l.m_drawList.push_back(a);
         },
         [](GSLevel& l, CActor* a) {
             return l.m_activeActors.linear_search(a) >= 0 || l.m_drawList.linear_search(a) >= 0;
         }},
        {"line physics", [](GSLevel& l, CActor* a) { l.m_linePhysics.AddActor(a, false, false); },
         [](GSLevel& l, CActor*) { return l.m_linePhysics.GetActorCount() != 0; }},
        {"bound to another actor", [](GSLevel& l, CActor* a) { l.m_actors[0]->m_boundActor = a; },
         [](GSLevel& l, CActor* a) { return l.m_actors[0]->m_boundActor == a; }},
    };
    for (const auto& c : cases) {
        // Starts from an empty list, so the keeper is index 0 and the released actor index 1. The
        // binding case relies on this, as it writes to m_actors[0].
        Level->m_actors.clear();
        EditedActor* keeper = addEdited(0, 0);
        bool* deleted = deletionMark();
        EditedActor* released = addEdited(20, 20, deleted);
        c.hold(*Level, released);
        // Without this check a case whose reference was never planted would pass for nothing.
        ASSERT_TRUE(c.holds(*Level, released)) << c.what << " is held before";
        Level->ReleaseActor(1);
        EXPECT_TRUE(*deleted) << c.what;
        // The released pointer dangles by now; the checks compare its address and do not follow
        // it.
        EXPECT_FALSE(c.holds(*Level, released)) << c.what;
        // Clearing the list deletes nothing, so the keeper is taken out first and then deleted by
        // hand, leaving no pointer to it in the list.
        Level->m_actors.clear();
        delete keeper;
    }
}

// The timers lie parallel to the players, one at the same index. When player 0 goes, the 700 of
// player 1 has to move to index 0 along with him; otherwise he would wait by another's timer.
TEST_F(LevelDebug, AReleasedMainPlayerLeavesThePlayersAndTheirRebirthTimers)
{
    test::TestHero* first = addHero(true, 3);
    test::TestHero* second = addHero(true, 3);
    Level->m_rebirthTimers[1] = 700.0f;
    Level->ReleaseActor(0);
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_EQ(Level->m_mainPlayers[0], second);
    ASSERT_EQ(Level->m_rebirthTimers.size(), 1u);
    EXPECT_EQ(Level->m_rebirthTimers[0], 700.0f) << "the timer stays with its player";
    EXPECT_EQ(Level->m_actors.linear_search(first), -1);
}

// The three fields are indices into the actor list. Releasing index 1 turns 3 into 2, so that it
// still names the same actor, turns 1 into -1 and leaves 0 alone.
TEST_F(LevelDebug, TheEditorsIndicesFollowAReleasedActor)
{
    for (int i = 0; i < 4; ++i)
        addEdited(10.0f * i, 0.0f);
    Level->m_editActor = 3;
    Level->m_editPin = 1;
    Level->m_pinActor = 0;
    Level->ReleaseActor(1);
    EXPECT_EQ(Level->m_editActor, 2) << "after the released one: one up";
    EXPECT_EQ(Level->m_editPin, -1) << "the released one: none";
    EXPECT_EQ(Level->m_pinActor, 0) << "before it: kept";
}

TEST_F(LevelDebug, ReleasingAllActorsForgetsTheHeroesTheCompanionAndTheCameraTarget)
{
    test::TestHero* hero = addHero(true, 3);
    EditedActor* companion = addEdited(5, 5);
    // One actor is companion, hint boss and edited actor at once, so a single release has to clear
    // all three.
    Level->m_woffel = companion;
    Level->SetCameraFollowActor(hero);
    Level->m_hintBoss = companion;
    Level->m_editActor = 1;
    Level->ReleaseAllActors();
    EXPECT_TRUE(Level->m_actors.empty());
    EXPECT_TRUE(Level->m_mainPlayers.empty());
    EXPECT_TRUE(Level->m_rebirthTimers.empty());
    EXPECT_EQ(Level->GetCompanion(), nullptr);
    EXPECT_EQ(Level->m_camera.m_followActor, nullptr);
    EXPECT_EQ(Level->m_hintBoss, nullptr);
    EXPECT_EQ(Level->m_editActor, -1);
    // The fixture's own list still has the hero's pointer, which means nothing once the level has
    // let go of him.
    Heroes.clear();
}

TEST_F(LevelDebug, ABandedIdWithoutATriggerIsDroppedAndTheOthersAreLinkedWithThePinAtTheActor)
{
    Level->m_bEditMode = true;
    EditedTrigger* seven = addTrigger(7);
    EditedActor* actor = addEdited(250.7f, 180.2f);
    // Two ids without a trigger stand side by side before the good one, so a loop that skips an
    // entry after dropping one would leave the 6 behind.
    for (int id : {5, 6, 7})
        actor->BandTriggerID(id);
    // The finger is up and away from everything, so the call does no more than refresh the links.
    band(0, 0, false);
    ASSERT_EQ(actor->m_bandTriggerIds.size(), 1u);
    EXPECT_EQ(actor->m_bandTriggerIds[0], 7);
    ASSERT_EQ(actor->m_bandTriggers.size(), 1u);
    EXPECT_EQ(actor->m_bandTriggers[0], seven);
    // The actor's place is cut to whole pixels, (250.7, 180.2) to (250, 180), before the pin is
    // laid around it.
    EXPECT_EQ(seven->m_pinRect, pinAt(250, 180));
}

// Edit mode is left off. The id 5 has no trigger, so in the editor this same call would drop it,
// and its staying shows that the pass did not run.
TEST_F(LevelDebug, LinkingByPinsDoesNothingOutsideTheEditor)
{
    EditedActor* actor = addEdited(20, 20);
    actor->BandTriggerID(5);
    band(0, 0, false);
    EXPECT_EQ(actor->m_bandTriggerIds.size(), 1u);
}

TEST_F(LevelDebug, APinDroppedOnNoActorUnlinksItsTriggerFromAllAndGoesHome)
{
    Level->m_bEditMode = true;
    EditedTrigger* trigger = addTrigger(7);
    EditedActor* a = addEdited(300, 200);
    EditedActor* b = addEdited(200, 250);
    // Both actors are linked to 7, to show that one drop unlinks it from all of them, and to 3, to
    // show that nothing else is lost.
    for (EditedActor* actor : {a, b}) {
        actor->BandTriggerID(7);
        actor->BandTriggerID(3);
    }
    // Trigger 3 has to exist before the first pass, which would otherwise drop its id from both
    // actors.
    addTrigger(3, vuz::core::rect<int>(400, 100, 420, 120));
    band(0, 0, false);
    ASSERT_EQ(a->m_bandTriggers.size(), 2u);
    // The pin the refresh left at the last linked actor is grabbed there.
    const vuz::core::rect<int> pin = trigger->m_pinRect;
    // Trigger 7 has one pin but two linked actors; the later in the list, at (200, 250), has it.
    ASSERT_EQ(pin, pinAt(200, 250));
    // The lower right corner of the pin, which still counts as on it.
    band(205, 253, true);
    EXPECT_TRUE(trigger->m_bSelected);
    EXPECT_EQ(Level->m_pinDrag, 1);
    EXPECT_EQ(Level->m_pinTrigger, 0);

    // More than 13 px from both actors, so letting go here drops the pin on nobody.
    band(100, 40, true);
    EXPECT_EQ(trigger->m_pinRect, pinAt(100, 40)) << "the pin follows the finger";
    EXPECT_EQ(Level->m_pinActor, -1);
    band(100, 40, false);
    EXPECT_EQ(Level->m_pinDrag, 0);
    EXPECT_EQ(trigger->m_pinRect, homePin(*trigger));
    for (EditedActor* actor : {a, b}) {
        ASSERT_EQ(actor->m_bandTriggerIds.size(), 1u);
        EXPECT_EQ(actor->m_bandTriggerIds[0], 3) << "the other trigger stays linked";
        ASSERT_EQ(actor->m_bandTriggers.size(), 1u);
        EXPECT_NE(actor->m_bandTriggers[0], trigger);
    }
}

// The pointer at (300, 200) is 0 px from the first actor, 10 and 5 px from the second and 14 px
// from the third. The first two are in reach, and the second wins as the later in the list, though
// the first is nearer.
TEST_F(LevelDebug, APinDroppedOnAnActorBandsItThereAndTheLastActorInReachWins)
{
    Level->m_bEditMode = true;
    EditedTrigger* trigger = addTrigger(4, vuz::core::rect<int>(100, 100, 140, 120));
    addEdited(300, 200);
    EditedActor* near = addEdited(310, 205);
    EditedActor* far = addEdited(314, 200);
    const vuz::core::rect<int> home = homePin(*trigger);
    band(home.UpperLeftCorner.X, home.UpperLeftCorner.Y, true);
    ASSERT_EQ(Level->m_pinDrag, 1) << "grabbed at the pin's corner";
    band(300, 200, true);
    EXPECT_EQ(Level->m_pinActor, 1) << "the last actor within 13 px on both axes";
    // Letting go bands the trigger's id to the actor.
    band(300, 200, false);
    EXPECT_TRUE(near->m_bandTriggerIds.linear_search(4) >= 0);
    EXPECT_EQ(far->m_bandTriggerIds.linear_search(4), -1);
    EXPECT_EQ(Level->m_actors[0]->m_bandTriggerIds.linear_search(4), -1);
    // One more pass with the finger up, after which the pointer behind the id and the pin's place
    // at the actor are checked.
    band(0, 0, false);
    ASSERT_EQ(near->m_bandTriggers.size(), 1u);
    EXPECT_EQ(near->m_bandTriggers[0], trigger);
    EXPECT_EQ(trigger->m_pinRect, pinAt(310, 205));
}

// The second box lies wholly inside the first, so (130, 120) is in both and the list's order
// decides. Once the first is taken out, the same point finds the second.
TEST_F(LevelDebug, ThePickedTriggerIsTheFirstWhoseBoxHoldsThePointerEdgesIncluded)
{
    EditedTrigger* wide = addTrigger(1, vuz::core::rect<int>(100, 100, 200, 150));
    EditedTrigger* inner = addTrigger(2, vuz::core::rect<int>(120, 110, 140, 130));
    // Moved off the middle of the logic screen, so a pick that forgot the camera would look in the
    // wrong place.
    Level->m_camera.m_x = 500.0f;
    Level->m_camera.m_y = 300.0f;
    // The logic point over a world point.
    auto pickAt = [&](int x, int y) {
        // The reverse of the level's own conversion at a scale of one: the world point less the
        // camera's centre, plus half the screen. The world point (500, 300) is thus the middle of
        // the screen.
        fingerAt(x - 500 + LOGIC_SCREEN_WIDTH / 2, y - 300 + LOGIC_SCREEN_HEIGHT / 2);
        return Level->PickTheTrigger();
    };
    // Two opposite corners are inside; one pixel beyond the left, right or lower edge is outside.
    const struct
    {
        int x, y;
        CTrigger* expected;
    } cases[] = {{100, 100, wide}, {200, 150, wide}, {99, 100, nullptr}, {201, 120, nullptr},
                 {150, 151, nullptr}, {130, 120, wide}, {300, 300, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(pickAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    // Erasing takes the trigger off the list without deleting it, so the test deletes it itself.
    Level->m_triggers.erase(0);
    EXPECT_EQ(pickAt(130, 120), inner);
    delete wide;
    Level->m_triggers.clear();
    delete inner;
    EXPECT_EQ(pickAt(130, 120), nullptr) << "no trigger";
}

TEST_F(LevelDebug, ThePointerReachesTheWorldPointDrawnUnderItAtTheCamerasScale)
{
    useRealCameraScale();
    Level->m_bEditMode = true;
    EditedTrigger* trigger = addTrigger(1, vuz::core::rect<int>(100, 100, 200, 150));
    // 9 world pixels for every 4 logic ones; the world point truncated.
    const struct
    {
        int x, y;
        bool picked;
        int worldX, worldY;
    } cases[] = {{44, 48, false, 99, 108}, {48, 48, true, 108, 108}, {89, 67, true, 200, 150},
                 {90, 60, false, 202, 135}, {60, 68, false, 135, 153}, {0, 0, false, 0, 0}};
    // The world point is cut to whole pixels before it is compared with the box: 89 and 67 give
    // 200.25 and 150.75, cut to (200, 150), the box's last corner. 90 gives 202.5, already past
    // the right edge, and 44 gives 99, one short of the left.
    for (const auto& c : cases) {
        fingerAt(c.x, c.y);
        EXPECT_EQ(Level->PickTheTrigger(), c.picked ? trigger : nullptr) << c.x << "," << c.y;
        EXPECT_EQ(Level->GetEditorPointer(), vuz::core::position2d<int>(c.worldX, c.worldY)) << c.x << "," << c.y;
    }
    // An actor dragged in edit mode lands under the finger.
    EditedActor* actor = addEdited(112, 110);
    // (50, 49) is world (112.5, 110.25), cut to (112, 110), exactly where the actor stands. It is
    // grabbed with no offset and so lands on the finger's own point, (100, 80) times 2.25.
    pick(50, 49, false);
    pick(50, 49, true);
    pick(100, 80, true);
    EXPECT_EQ(actor->m_pos, vuz::core::vector3df(225.0f, 180.0f, 0.0f));
    pick(100, 80, false);
}

TEST_F(LevelDebug, TheOutlinesAreDrawnInTheWorldAtTheCameraWithTheEditFlag)
{
    // Two unlike numbers, so swapped axes or a wrong sign show in the matrix.
    Level->m_camera.m_x = 812.0f;
    Level->m_camera.m_y = 377.0f;
    addTrigger(1);
    addTrigger(2);
    for (bool edit : {false, true}) {
        Level->m_bEditMode = edit;
        DrawLog.clear();
        Driver->Calls.clear();
        Level->DebugDraw();
        const std::vector<test::DriverCall> transforms = Driver->callsOf("transform");
        // The world is set once for all the triggers, not again for each.
        ASSERT_EQ(transforms.size(), 1u);
        EXPECT_EQ(transforms[0].state, vuz::video::ETS_WORLD);
        vuz::core::matrix4 expected;
        const float focal = Root::GetSingleton()->m_graphics->GetFocalLength(Root::GetSingleton()->m_sceneManager);
        // The world is moved against the camera. The x is negated and the y is not, as the game's
        // y runs down and the scene's runs up; the depth is the focal length, at which the flat
        // view is drawn.
        expected.setTranslation(vuz::core::vector3df(-812.0f, 377.0f, focal));
        EXPECT_EQ(transforms[0].matrix, expected);
        const std::string pin = edit ? " pin" : " bare";
        EXPECT_EQ(DrawLog, (std::vector<std::string>{"1" + pin, "2" + pin}));
    }
}

TEST_F(LevelDebug, APickupAddedByTheEditorJoinsThePickupsOfTheFile)
{
    Level->m_bonusManager = new BonusManager();
    // Four different values, so that a field copied into the wrong place would show.
    const stBonus record = {3, 120, 340, 1};
    Level->AddItemToBonusManager(record);
    ASSERT_EQ(Level->m_bonusManager->GetBonusCount(), 1u);
    const stBonus& added = Level->m_bonusManager->GetBonus(0);
    EXPECT_EQ(added.type, 3);
    EXPECT_EQ(added.x, 120);
    EXPECT_EQ(added.y, 340);
    EXPECT_EQ(added.available, 1);
}

// The table has one level, so 1 is the first index past it. The actor and the trigger are there as
// witnesses: a refused load must leave the current level as it was and not clear it first.
TEST_F(LevelDebug, ALevelIndexOutsideTheTableLoadsNothing)
{
    EditedActor* actor = addEdited(10, 10);
    addTrigger(1);
    for (int index : {-1, 1, INT_MAX}) {
        Level->debug_LoadLevel(index);
        EXPECT_EQ(Game::m_curLevelId, 0) << index;
        ASSERT_EQ(Level->m_actors.size(), 1u) << index;
        EXPECT_EQ(Level->m_actors[0], actor);
        EXPECT_EQ(Level->m_triggers.size(), 1u) << index;
    }
}

TEST_F(LevelDebug, AnEmptyBackgroundReplacesTheOldNode)
{
    // The level makes its node in the root's scene manager, so the test lends it one and takes it
    // back at the end.
    Root::GetSingleton()->m_sceneManager = Manager;
    EXPECT_EQ(Level->LoadLevelBackground_editor(""), 1);
    BCLevelSceneNode* first = Level->m_levelNode;
    ASSERT_NE(first, nullptr);
    // The extra reference keeps the old node alive after the level lets go of it. Its parent can
    // then be asked for, and the new node cannot come to lie at the same address, which would
    // spoil the comparison.
    first->grab();
    EXPECT_EQ(Level->LoadLevelBackground_editor(nullptr), 1);
    EXPECT_NE(Level->m_levelNode, first);
    EXPECT_EQ(first->getParent(), nullptr) << "the old node left the scene";
    first->drop();
    Root::GetSingleton()->m_sceneManager = nullptr;
}

// Runs whole frames, unlike most picking tests, to show that edit mode stops the updates of actors
// and triggers but not the picking or the delete key.
TEST_F(LevelDebug, InTheEditorActorsAndTriggersStandWhileThePickingRuns)
{
    addHero(true, 3);
    // A fixed camera does not go after the hero, so the finger stays over the same world point.
    Level->m_camera.SetCameraMode(Camera::MODE_FIXED);
    EditedActor* actor = addEdited(200, 150);
    EditedTrigger* trigger = addTrigger(1);
    Level->m_bEditMode = true;
    // 2 is the spawn point mode with nothing held; 0 is the same for actors.
    Level->m_editDrag = 2;
    const vuz::core::vector2df camera(Level->m_camera.m_x, Level->m_camera.m_y);
    // 4 px right of the spawn point and 9 px above it, within reach on both axes.
    fingerAt(204, 141);
    keys().BindKey(RAW_DELETE, KEY_DELETE_ACTOR);
    frame();
    ASSERT_EQ(vuz::core::vector2df(Level->m_camera.m_x, Level->m_camera.m_y), camera);
    EXPECT_EQ(actor->Updates, 0);
    EXPECT_EQ(trigger->Updates, 0);
    // Index 1, because the hero was added first.
    EXPECT_EQ(Level->m_editPin, 1) << "the spawn point within 10 px is picked in the frame";
    keys().PressKey(RAW_DELETE);
    // The key is pressed after the last snapshot, so a new one is needed before the frame can see
    // it.
    nextFrame();
    frame();
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the delete key released it";
    EXPECT_NE(Level->m_actors[0], actor);
    EXPECT_EQ(Level->m_editPin, -1);
}

TEST_F(LevelDebug, AHoveredActorIsDraggedWhileTheFingerIsDown)
{
    Level->m_bEditMode = true;
    EditedActor* under = addEdited(200, 150);
    EditedActor* over = addEdited(205, 155);
    for (EditedActor* actor : {under, over})
        ASSERT_TRUE(actor->TryLoad("data/2d/cow.bsprite", true));
    // An actor's box is as wide as its frame, centred on its x, and reaches from its feet up by
    // the frame's height. The points below are worked out from these sizes, so they hold for any
    // frame larger than one pixel.
    const int w = over->GetFrameWidth(0);
    const int h = over->GetFrameHeight(0);
    ASSERT_GT(w, 1);
    ASSERT_GT(h, 1);

    pick(0, 0, false);
    EXPECT_EQ(Level->m_editActor, -1);
    pick(205 + w / 2, 155 - h + 1, false);
    EXPECT_EQ(Level->m_editActor, 1) << "the box's right edge, inside its top";
    pick(201, 151, false);
    EXPECT_EQ(Level->m_editActor, 1) << "the last actor whose box holds the point";
    // One pixel left of the later actor's box. The earlier one stands 5 px further left, so the
    // point is still within its box.
    pick(205 - w / 2 - 1, 150, false);
    EXPECT_EQ(Level->m_editActor, 0) << "left of the later box, inside the earlier";
    pick(205, 156, false);
    EXPECT_EQ(Level->m_editActor, -1) << "under both actors' feet";

    // Grabbed 2 px left of its feet and 5 px above them, it keeps that much
    // from the finger: the press itself moves nothing.
    pick(203, 150, false);
    pick(203, 150, true);
    EXPECT_EQ(Level->m_editDrag, 1);
    EXPECT_EQ(over->m_pos, vuz::core::vector3df(205.0f, 155.0f, 0.0f));
    // The offset of 2 and 5 px is added to the finger: (320, 90) gives (322, 95).
    pick(320, 90, true);
    EXPECT_EQ(over->m_pos, vuz::core::vector3df(322.0f, 95.0f, 0.0f));
    EXPECT_EQ(under->m_pos, vuz::core::vector3df(200.0f, 150.0f, 0.0f));
    // The finger rises at another point than the last one dragged to. The release does not move
    // the actor there; it ends the drag and clears the pick.
    pick(330, 95, false);
    EXPECT_EQ(Level->m_editDrag, 0);
    EXPECT_EQ(Level->m_editActor, -1);
    EXPECT_EQ(over->m_pos, vuz::core::vector3df(322.0f, 95.0f, 0.0f)) << "left where the finger rose";
}

// With any tool but the actor tool (or no editor at all) a press over an
// actor or a spawn point grabs neither: the press belongs to that tool.
TEST_F(LevelDebug, OnlyTheActorToolsPressGrabsAnActorOrASpawnPoint)
{
    Level->m_bEditMode = true;
    EditedActor* actor = addEdited(200, 150);
    ASSERT_TRUE(actor->TryLoad("data/2d/cow.bsprite", true));
    // Far from the actor itself, so that each of the two can be pressed without touching the
    // other.
    actor->m_spawnPos = vuz::core::vector2df(100.0f, 80.0f);
    const vuz::core::vector3df place = actor->m_pos;
    const vuz::core::vector2df spawn = actor->m_spawnPos;
    // First with a hook that answers no, then with no hook at all; both have to refuse the grab.
    for (bool hooked : {true, false}) {
        SCOPED_TRACE(hooked ? "another tool" : "no editor");
        ActorToolChosen = false;
        if (!hooked)
            LevelEditorHooks::PointerMovesActors = nullptr;
        // Both resting modes, actors and spawn points. A grab would turn 0 into 1 or 2 into 3, so
        // an unchanged number means that nothing was taken.
        for (int drag : {0, 2}) {
            const vuz::core::position2d<int> from = drag == 0 ? vuz::core::position2d<int>(200, 148)
                                                              : vuz::core::position2d<int>(102, 81);
            Level->m_editDrag = drag;
            pick(from.X, from.Y, false);
            pick(from.X, from.Y, true);
            EXPECT_EQ(Level->m_editDrag, drag);
            EXPECT_FALSE(Level->IsEditorDragging());
            pick(from.X + 60, from.Y - 40, true);
            pick(from.X + 60, from.Y - 40, false);
            EXPECT_EQ(actor->m_pos, place);
            EXPECT_EQ(actor->m_spawnPos, spawn);
        }
    }
    // The loop took the hook away and left the spawn point mode on. With both put back, the same
    // kind of press does move the actor, by 60 and -40 to (260, 110), so the refusals above were
    // due to the tool and not to a missed point.
    LevelEditorHooks::PointerMovesActors = [](const GSLevel*) { return ActorToolChosen; };
    ActorToolChosen = true;
    Level->m_editDrag = 0;
    pick(200, 148, false);
    pick(200, 148, true);
    pick(260, 108, true);
    EXPECT_EQ(actor->m_pos, vuz::core::vector3df(260.0f, 110.0f, 0.0f)) << "the actor tool drags it";
}

// The press goes into the drag state even with nothing under it, so m_editDrag being 1 does not
// mean that an actor is held; m_editActor has to be looked at as well.
TEST_F(LevelDebug, APressOverNoActorDragsNothing)
{
    Level->m_bEditMode = true;
    EditedActor* actor = addEdited(200, 150);
    pick(20, 20, true);
    EXPECT_EQ(Level->m_editDrag, 1);
    pick(30, 30, true);
    EXPECT_EQ(actor->m_pos, vuz::core::vector3df(200.0f, 150.0f, 0.0f));
}

TEST_F(LevelDebug, ASpawnPointWithinTenPixelsIsPickedAndMoved)
{
    Level->m_bEditMode = true;
    Level->m_editDrag = 2;
    EditedActor* actor = addEdited(200, 150);
    actor->m_spawnPos = vuz::core::vector2df(100.0f, 80.0f);
    // The reach is 10 px on each axis by itself, a square and not a circle: (10, 10) is picked
    // though it is about 14 px away, while (11, 0) is not.
    const struct
    {
        int dx, dy;
        int expected;
    } cases[] = {{0, 0, 0}, {10, 10, 0}, {-10, -10, 0}, {11, 0, -1}, {0, -11, -1}, {-10, 11, -1}};
    for (const auto& c : cases) {
        pick(100 + c.dx, 80 + c.dy, false);
        EXPECT_EQ(Level->m_editPin, c.expected) << c.dx << "," << c.dy;
        EXPECT_EQ(Level->m_editActor, -1);
    }
    // Grabbed 4 px right of it and 3 px below, it keeps that much from the
    // finger.
    pick(104, 83, true);
    EXPECT_EQ(Level->m_editDrag, 3);
    EXPECT_EQ(actor->m_spawnPos, vuz::core::vector2df(100.0f, 80.0f));
    // The offset of -4 and -3 taken at the press is kept: (140, 60) gives (136, 57).
    pick(140, 60, true);
    EXPECT_EQ(actor->m_spawnPos, vuz::core::vector2df(136.0f, 57.0f));
    EXPECT_EQ(actor->m_pos, vuz::core::vector3df(200.0f, 150.0f, 0.0f)) << "the actor itself stays";
    pick(140, 60, false);
    // Back to 2 and not to 0: the editor stays with spawn points, ready for the next one.
    EXPECT_EQ(Level->m_editDrag, 2);
    EXPECT_EQ(Level->m_editPin, -1);
}

TEST_F(LevelDebug, TheDeleteKeyReleasesThePickedSpawnsActorOnly)
{
    Level->m_bEditMode = true;
    Level->m_editDrag = 2;
    bool* deleted = deletionMark();
    EditedActor* kept = addEdited(40, 40);
    addEdited(100, 80, deleted);
    keys().BindKey(RAW_DELETE, KEY_DELETE_ACTOR);
    // Pressed first with the finger over no spawn point, to show that the key by itself deletes
    // nothing.
    keys().PressKey(RAW_DELETE);
    pick(300, 300, false);
    EXPECT_EQ(Level->m_actors.size(), 2u) << "no spawn point under the finger: nothing";
    keys().ReleaseKey(RAW_DELETE);
    keys().PressKey(RAW_DELETE);
    // 5 px off on both axes, within reach of the second actor's spawn point and far from the first
    // one's at (40, 40).
    pick(95, 85, false);
    EXPECT_TRUE(*deleted);
    ASSERT_EQ(Level->m_actors.size(), 1u);
    EXPECT_EQ(Level->m_actors[0], kept);
    EXPECT_EQ(Level->m_editPin, -1);
}

// While the editor has the level, the actors' layer marks each spawn point
// with its square and triangle and the way from where the actor stands; the
// hovered actor's frame and the picked ones stand out. Not otherwise.
TEST_F(LevelDebug, WhileTheEditorHasTheLevelTheActorsLayerOutlinesThem)
{
    EditedActor* hovered = addEdited(200, 150);
    EditedActor* picked = addEdited(300, 200);
    ASSERT_TRUE(hovered->TryLoad("data/2d/cow.bsprite", true));
    // Set apart from where the actor stands, so that there is a way to draw between the two.
    picked->m_spawnPos = vuz::core::vector2df(280.0f, 210.0f);
    Level->m_editActor = 0;
    // Static because the hooks capture nothing; set again below since statics keep their values if
    // the test runs twice in one process.
    static const GSLevel* edited = nullptr;
    static const CActor* selected = nullptr;
    edited = nullptr;
    selected = picked;
    LevelEditorHooks::IsEditing = [](const GSLevel* level) { return level == edited; };
    LevelEditorHooks::SelectedActor = [] { return selected; };
    // Takes the hooks off in its destructor, so they go even when a failed ASSERT leaves the test
    // early.
    struct Unhook
    {
        ~Unhook()
        {
            LevelEditorHooks::IsEditing = nullptr;
            LevelEditorHooks::SelectedActor = nullptr;
        }
    } unhook;

    // Nobody is editing this level yet, so the same layer call has to draw no outlines.
    Driver->Calls.clear();
    Level->RenderLayer(4, false);
    EXPECT_TRUE(Driver->callsOf("rectangle").empty());
    EXPECT_TRUE(Driver->callsOf("line").empty());

    edited = Level;
    Level->RenderLayer(4, false);
    // The camera shows the world one to one from its corner at (0, 0).
    std::vector<std::pair<vuz::core::rect<int>, vuz::u32>> squares;
    for (const test::DriverCall& call : Driver->callsOf("rectangle"))
        squares.emplace_back(call.dest, call.leftUp.color);
    const int w = hovered->GetFrameWidth(0);
    const int h = hovered->GetFrameHeight(0);
    // Colours as 0xAARRGGBB: translucent blue, then translucent green.
    const vuz::u32 blue = vuz::video::SColor::fromA8R8G8B8(0x6E0000FF).color;
    const vuz::u32 green = vuz::video::SColor::fromA8R8G8B8(0x6E00FF00).color;
    // In drawing order, actor by actor: a blue square of 20 px around the spawn point, then green
    // for what stands out, the frame of the hovered actor or the square of the picked one. The
    // right edge uses w - w / 2, so an odd width is kept in full.
    const std::vector<std::pair<vuz::core::rect<int>, vuz::u32>> expected = {
        {vuz::core::rect<int>(190, 140, 210, 160), blue},
        {vuz::core::rect<int>(200 - w / 2, 150 - h, 200 + (w - w / 2), 150), green},
        {vuz::core::rect<int>(270, 200, 290, 220), blue},
        {vuz::core::rect<int>(270, 200, 290, 220), green},
    };
    ASSERT_EQ(squares.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(squares[i].second, expected[i].second) << i;
        // The sides may be one pixel off, as half of an odd width can be rounded either way; top
        // and bottom have to match exactly.
        EXPECT_NEAR(squares[i].first.UpperLeftCorner.X, expected[i].first.UpperLeftCorner.X, 1) << i;
        EXPECT_EQ(squares[i].first.UpperLeftCorner.Y, expected[i].first.UpperLeftCorner.Y) << i;
        EXPECT_NEAR(squares[i].first.LowerRightCorner.X, expected[i].first.LowerRightCorner.X, 1) << i;
        EXPECT_EQ(squares[i].first.LowerRightCorner.Y, expected[i].first.LowerRightCorner.Y) << i;
    }
    bool wayToSpawn = false;
    int greenLines = 0, blueLines = 0;
    for (const test::DriverCall& call : Driver->callsOf("line")) {
        // The line has to be white and run from the actor to its spawn point. White has full green
        // and full blue, so it enters neither count below.
        wayToSpawn |= call.leftUp.color == 0xFFFFFFFFu && call.start == vuz::core::position2d<int>(300, 200) &&
                      call.end == vuz::core::position2d<int>(280, 210);
        greenLines += call.leftUp.getGreen() == 0xFF && call.leftUp.getBlue() == 0 ? 1 : 0;
        blueLines += call.leftUp.getBlue() == 0xFF && call.leftUp.getGreen() == 0 ? 1 : 0;
    }
    EXPECT_TRUE(wayToSpawn);
    const std::vector<test::DriverCall> alpha = Driver->callsOf("vertexAlpha");
    // The calls were not cleared between the two renderings, so two entries, on and then off, also
    // show that the first one did not touch the setting.
    ASSERT_EQ(alpha.size(), 2u);
    EXPECT_TRUE(alpha[0].value) << "translucent while drawn";
    EXPECT_FALSE(alpha[1].value);
    // Three sides for each of the two actors.
    EXPECT_EQ(greenLines, 6) << "a triangle in each square";
    EXPECT_EQ(blueLines, 3) << "the picked one's triangle again, in blue";
}

// The camera would move on (here scrolled freely to the right); while an
// actor is dragged it stands, so the finger held still keeps the actor on one
// point, and the actor stays where the finger leaves it.
TEST_F(LevelDebug, ADraggedActorStopsWhereTheFingerLeavesItWhileTheCameraStands)
{
    addHero(true, 3);
    Level->m_camera.SetCameraMode(Camera::MODE_FREE);
    Level->m_bEditMode = true;
    EditedActor* actor = addEdited(200, 150);
    ASSERT_TRUE(actor->TryLoad("data/2d/cow.bsprite", true));
    // Pressed without hovering first: one frame both picks the actor, index 1 behind the hero, and
    // starts the drag.
    finger(200, 148, true);
    frame();
    ASSERT_EQ(Level->m_editActor, 1);
    ASSERT_EQ(Level->m_editDrag, 1);
    finger(230, 120, true);
    // The key that scrolls the camera stays down to the end of the test, so the camera has cause
    // to move in every frame from here on.
    keys().PressKey(3);
    nextFrame();
    frame();
    const vuz::core::vector2df camera(Level->m_camera.m_x, Level->m_camera.m_y);
    const vuz::core::vector3df held = actor->m_pos;
    // If the camera moved, the still finger would lie over another world point in each frame and
    // pull the actor along.
    frames(5);
    EXPECT_EQ(vuz::core::vector2df(Level->m_camera.m_x, Level->m_camera.m_y), camera);
    EXPECT_EQ(actor->m_pos, held);
    finger(230, 120, false);
    frames(5);
    EXPECT_EQ(actor->m_pos, held) << "dropped there";
    // The key is still down and the camera does move now, which proves that the drag was what held
    // it before.
    EXPECT_NE(vuz::core::vector2df(Level->m_camera.m_x, Level->m_camera.m_y), camera) << "the camera goes on after";
}

} // namespace
