// The USB snake on a level of test heroes: the perch's wait and drop, the
// snake's fall, crawl, grab, wrap and release, its restart from the perch,
// the perch's death, and a held hero let go whatever becomes of the perch.

#include "ai/elect/snake/CUsbSnakeDead.h"
#include "ai/elect/snake/CUsbSnakeFall.h"
#include "ai/elect/snake/CUsbSnakeFall_Group.h"
#include "ai/elect/snake/CUsbSnakeInit.h"
#include "ai/elect/snake/CUsbSnakeLeave.h"
#include "ai/elect/snake/CUsbSnakeMove.h"
#include "ai/elect/snake/CUsbSnakeWait.h"
#include "ai/elect/snake/CUsbSnakeWrap.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/TQMessagePack.h"
#include "common/base/SafeDelete.h"

#include "game/ai/elect/ShapeActors.h"
#include "game/ai/elect/snake/UsbSnakeTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

// The fixture holds one perch at a time. The perch reaches its snake through m_pSnake and updates
// it, so a level frame given the perch alone moves both state machines.
class UsbSnake : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        lua_tinker::dostring(L, test::SNAKE_SCRIPT);
        writeClassSprite("data/2d/lv_elect/usbsnake.bsprite", test::snakeSprite());
        // The crawl writes its signed speed back into this global, so it is set to +100 again for
        // each test.
        small_snake_move_speed = 100.0f;
    }

    void TearDown() override
    {
        // The perch goes first: its deletion lets go of the snake and hands it back to the pool,
        // which has to happen while the attach actor manager still exists.
        Perch.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        ElectTest::TearDown();
    }

    // The perch at the camera centre, awake after one level frame.
    CUsbSnake& perch()
    {
        // The new perch is complete before the assignment deletes the one from an earlier call, so
        // for a moment both exist, each with its own snake.
        Perch = test::makeSnake(record(CUsbSnake::CLASS_ID, X, Y));
        EXPECT_TRUE(Perch);
        levelFrame(*Perch);
        return *Perch;
    }
    CAttachActor& snake() { return *Perch->m_pSnake; }
    CState* perchState() const { return Perch->GetCurrentState(); }
    CState* snakeState() const { return Perch->m_pSnake->GetCurrentState(); }

    // Frames until the condition holds, at most `limit`; how many it took.
    int framesUntil(const std::function<bool()>& done, int limit = 1000)
    {
        // Gives 0 when the condition holds already. Running into the limit ends the loop too, and
        // the check after it then reports the failure instead of hanging the test.
        int frames = 0;
        while (!done() && frames < limit) {
            levelFrame(*Perch);
            ++frames;
        }
        EXPECT_TRUE(done());
        return frames;
    }

    // Drops the snake, lands it and lets it crawl: in Move after this.
    void crawl()
    {
        // The perch is put into its falling state by hand and the landing is faked through
        // m_bOnGround, as there is no floor here. The one level frame then takes the snake from
        // Fall to Move and already runs a first frame of crawling, so a hero within touch has been
        // grabbed once when this returns.
        Perch->DropSnake();
        Perch->ChangeState(CUsbSnakeFall_Group::GetSingletonPtr());
        snake().m_bOnGround = true;
        levelFrame(*Perch);
        ASSERT_EQ(snakeState(), CUsbSnakeMove::GetSingletonPtr());
    }

    // The hero's answer to a grab, as the hero posts it to the snake.
    void answer(MechanismHero& h)
    {
        TQ_MESSAGE_PACK reply;
        reply.tag = TQ_MESSAGE_TAG_WORM;
        reply.sub = CUsbSnake::SUB_GRAB;
        // The sender travels as an untyped pointer, so the hero is cast to CActor first; the
        // receiver has to get back the very base pointer that was put in.
        reply.sender = static_cast<CActor*>(&h);
        snake().ReceiveMsg(reply);
    }

    // The snake's messages the hero received, as (sub, first int).
    static std::vector<std::pair<int, int>> heard(const MechanismHero& h, const CAttachActor& from)
    {
        // Besides collecting the pairs this checks on each message that it carries the snake's
        // tag, the snake as sender and an unused second int.
        std::vector<std::pair<int, int>> out;
        for (const TQ_MESSAGE_PACK& pack : h.Messages) {
            EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_USB_SNAKE);
            EXPECT_EQ(pack.sender, static_cast<const void*>(static_cast<const CActor*>(&from)));
            EXPECT_EQ(pack.param2, 0);
            out.emplace_back(pack.sub, pack.param1);
        }
        return out;
    }

    std::unique_ptr<CUsbSnake> Perch;
};

typedef std::vector<std::pair<int, int>> Heard;
const std::pair<int, int> GRAB(0x8000, 0);
// Release and freeing share one sub code and differ in the int, which is the damage: 20 after a
// full wrap, 0 when the hold is cut short.
const std::pair<int, int> RELEASE(0x10000, 20);
const std::pair<int, int> FREED(0x10000, 0);

TEST_F(UsbSnake, ThePerchTakesASnakeOfItsOwnTagAndWaitsFromItsFirstUpdate)
{
    // The snake is taken in the constructor, before any record or sheet is read, so even a perch
    // that is never loaded has one to give back.
    std::unique_ptr<CUsbSnake> unloaded(new CUsbSnake());
    ASSERT_NE(unloaded->m_pSnake, nullptr);
    EXPECT_EQ(unloaded->m_pSnake->GetType(), TQ_MESSAGE_TAG_USB_SNAKE);
    EXPECT_TRUE(unloaded->m_pSnake->m_bInUse);
    unloaded.reset();

    CUsbSnake& p = perch();
    EXPECT_EQ(p.GetType(), TQ_MESSAGE_TAG_USB_SNAKE);
    EXPECT_EQ(p.GetMaxHP(), 50);
    EXPECT_EQ(p.GetHP(), 50);
    EXPECT_FALSE(p.HasCollision());
    EXPECT_EQ(snake().m_owner, &p);
    EXPECT_EQ(snake().m_spawnPos, p.m_spawnPos);
    EXPECT_EQ(p.m_curAnim, CUsbSnake::ANIM_PERCH);
    EXPECT_EQ(perchState(), CUsbSnakeWait::GetSingletonPtr());
    EXPECT_EQ(p.m_autoAimMask, -1);
    // perch() has run one frame, and it is this frame that enters the wait and starts its clock.
    EXPECT_EQ(p.GetStartWaitTime(), Timer->GetCurrentTime());
    EXPECT_FALSE(snake().m_bActive) << "the snake stays on the perch until it drops";
}

TEST_F(UsbSnake, AHeroLessThan10PxAsideDropsTheSnakeAtOnceElseItDropsAfter2000Ms)
{
    // The distance must be strictly under 10 px on either side: 9.9 drops at the next frame, 10.0
    // waits for the delay, 2000 ms / 20 ms = 100 frames.
    const struct
    {
        float dx;
        int frames;
    } cases[] = {
        {9.0f, 1}, {-9.9f, 1}, {10.0f, 100}, {-10.0f, 100},
    };
    MechanismHero& h = hero(0.0f, 0.0f);
    for (const auto& c : cases) {
        // The hero is in place before the perch is built, so he is already there at its first
        // waiting frame.
        test::LevelHeroes::Move(h, X + c.dx, Y + 300.0f);
        CUsbSnake& p = perch();
        const unsigned woke = Timer->GetCurrentTime();
        const int frames = framesUntil([this] { return perchState() == CUsbSnakeFall_Group::GetSingletonPtr(); });
        EXPECT_EQ(frames, c.frames) << c.dx;
        EXPECT_EQ(Timer->GetCurrentTime() - woke, static_cast<unsigned>(c.frames) * FRAME_MS) << c.dx;
        ASSERT_FALSE(Level.Activations.empty());
        EXPECT_EQ(Level.Activations.back(), &snake());
        EXPECT_TRUE(snake().m_bActive);
        EXPECT_EQ(snakeState(), CUsbSnakeFall::GetSingletonPtr());
        EXPECT_TRUE(p.m_visible);
    }
}

TEST_F(UsbSnake, TheSnakeFallsFromThePerchAt200PxPerSecondSquaredUntilAnyContact)
{
    // 9 px aside is within the drop distance, so the frame after waking already starts the fall.
    hero(X + 9.0f, Y + 300.0f);
    perch();
    levelFrame(*Perch);
    ASSERT_EQ(snakeState(), CUsbSnakeFall::GetSingletonPtr());
    EXPECT_EQ(snake().GetA(), vector2df(0.0f, 200.0f));
    EXPECT_EQ(snake().m_curAnim, CUsbSnake::ANIM_CRAWL);
    EXPECT_EQ(snake().m_collideType, CAttachActor::COLLIDE_LAND);
    EXPECT_TRUE(snake().m_bCollide);
    EXPECT_EQ(snake().m_autoAimMask, -1);
    for (int i = 1; i <= 50; ++i) {
        levelFrame(*Perch);
        // Each 20 ms frame adds 200 x 0.02 = 4 px/s. The frame that dropped the snake added the
        // first 4, hence i + 1: after the 50th frame here it falls at 204 px/s.
        EXPECT_NEAR(snake().GetV().Y, 200.0f * 0.02f * (i + 1), 0.001f) << i;
    }
    EXPECT_EQ(snakeState(), CUsbSnakeFall::GetSingletonPtr());

    // Even an actor's shape lands it.
    test::ShapeWorld world;
    test::ShapeWorld::touch(snake(), world.box(X, Y, -5, -5, 5, 5).m_shape);
    EXPECT_TRUE(snake().m_bOnGround);
    levelFrame(*Perch);
    EXPECT_EQ(snakeState(), CUsbSnakeMove::GetSingletonPtr());
}

TEST_F(UsbSnake, GroundPushesTheFallingOrCrawlingSnakeOutAndAWallOrCeilingStopsIt)
{
    hero(X + 500.0f, Y);
    perch();
    test::ShapeWorld world;
    b2Shape* ground = world.ground(X, Y + 100.0f);
    b2Shape* actorShape = world.box(X, Y, -5, -5, 5, 5).m_shape;
    // A negative separation is the depth of overlap. On a floor only the vertical part of the push
    // is applied: normal (0.6, -0.8) at depth 5 lifts the snake by 4 px and leaves x alone. On a
    // wall both parts count: (0.8, -0.5) at depth 10 moves it by (8, -5).
    const struct
    {
        b2Shape* shape;
        b2Vec2 normal;
        float separation;
        vector2df v, pos;
    } cases[] = {
        // A floor (normal up): the fall stops, the crawl goes on.
        {ground, b2Vec2(0.0f, -1.0f), -2.0f, {100.0f, 0.0f}, {X, Y - 2.0f}},
        {ground, b2Vec2(0.6f, -0.8f), -5.0f, {100.0f, 0.0f}, {X, Y - 4.0f}},
        // A wall or a ceiling: both speeds stop, pushed along the normal.
        {ground, b2Vec2(-1.0f, 0.0f), -3.0f, {0.0f, 0.0f}, {X - 3.0f, Y}},
        {ground, b2Vec2(0.8f, -0.5f), -10.0f, {0.0f, 0.0f}, {X + 8.0f, Y - 5.0f}},
        // No depth, or not ground: only the landing.
        {ground, b2Vec2(0.0f, -1.0f), 0.0f, {100.0f, 50.0f}, {X, Y}},
        {actorShape, b2Vec2(0.0f, -1.0f), -2.0f, {100.0f, 50.0f}, {X, Y}},
    };
    // Falling and crawling snakes answer contacts alike, so the same cases run in both states.
    for (CState* state : {static_cast<CState*>(CUsbSnakeFall::GetSingletonPtr()),
                          static_cast<CState*>(CUsbSnakeMove::GetSingletonPtr())}) {
        for (const auto& c : cases) {
            snake().ChangeState(state);
            // The landing flag, position and speed are set again for each case, since the contact
            // before changed them.
            snake().m_bOnGround = false;
            snake().SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
            snake().SetV(100.0f, 50.0f);
            b2ContactPoint point;
            point.shape1 = snake().m_shape;
            point.shape2 = c.shape;
            point.normal = c.normal;
            point.separation = c.separation;
            // The contact is handed over directly, without a physics step, so the shapes need not
            // really overlap as the point claims.
            snake().CheckCollision(c.shape, &point);
            EXPECT_TRUE(snake().m_bOnGround);
            EXPECT_EQ(snake().GetV(), c.v) << c.normal.x << ", " << c.normal.y;
            EXPECT_NEAR(snake().m_pos.X, c.pos.X, 0.001f) << c.normal.x << ", " << c.normal.y;
            EXPECT_NEAR(snake().m_pos.Y, c.pos.Y, 0.001f) << c.normal.x << ", " << c.normal.y;
        }
    }
}

TEST_F(UsbSnake, ItCrawlsAt100PxPerSecondTowardsTheLastHeroInTheLevelsOrder)
{
    // The side is taken from the last hero in the list, not from the nearest or the first. A hero
    // at exactly the snake's x counts as left of it, giving -100.
    const struct
    {
        std::vector<float> heroes;
        float v;
    } cases[] = {
        {{X + 300.0f}, 100.0f},
        {{X - 300.0f}, -100.0f},
        {{static_cast<float>(X)}, -100.0f},
        {{X + 300.0f, X - 300.0f}, -100.0f},
        {{X - 300.0f, X + 300.0f}, 100.0f},
    };
    for (const auto& c : cases) {
        // The heroes and both of the level's lists are emptied together, so that nobody from the
        // last case takes part in this one's order.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        for (float x : c.heroes)
            hero(x, Y + 300.0f);
        perch();
        crawl();
        EXPECT_FLOAT_EQ(snake().GetV().X, c.v) << c.heroes.size() << " " << c.heroes[0];
        EXPECT_FLOAT_EQ(small_snake_move_speed, c.v) << "written back";
        EXPECT_EQ(snake().GetA(), vector2df(0.0f, 200.0f)) << "gravity stays";
    }
}

TEST_F(UsbSnake, ItGrabsEveryHeroItTouchesWrapsTheOneWhoAnswersAndLetsHimGoAfter2000Ms)
{
    // 15 px aside lies within the 20 px the snake's box reaches to each side, so both heroes are
    // touched; the one at 300 px is not.
    MechanismHero& first = hero(X + 15.0f, Y);
    MechanismHero& second = hero(X + 15.0f, Y);
    MechanismHero& away = hero(X + 300.0f, Y);
    CUsbSnake& p = perch();
    crawl();
    // The crawl's first frame touched both.
    EXPECT_EQ(heard(first, snake()), (Heard{GRAB}));
    EXPECT_EQ(heard(second, snake()), (Heard{GRAB}));
    EXPECT_EQ(heard(away, snake()), Heard());
    levelFrame(p);
    EXPECT_EQ(heard(first, snake()), (Heard{GRAB, GRAB})) << "every frame while none answers";

    // The second answers first: he is the one held, and nobody hears a grab.
    answer(second);
    levelFrame(p);
    ASSERT_EQ(snakeState(), CUsbSnakeWrap::GetSingletonPtr());
    EXPECT_EQ(snake().m_boundActor, &second);
    EXPECT_EQ(snake().m_curAnim, CUsbSnake::ANIM_WRAP);
    EXPECT_FLOAT_EQ(snake().GetV().X, 0.0f);
    // The wrap is timed on the perch's own wait clock, which is started again when the wrap
    // begins.
    const unsigned wrapped = p.GetStartWaitTime();
    EXPECT_EQ(wrapped, Timer->GetCurrentTime());
    // Cleared so that what is heard below comes from the wrap and the release, not from the grabs
    // before.
    first.Messages.clear();
    second.Messages.clear();

    const int frames = framesUntil([this] { return snakeState() != CUsbSnakeWrap::GetSingletonPtr(); });
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(heard(second, snake()), (Heard{RELEASE}));
    EXPECT_EQ(heard(first, snake()), Heard()) << "no grab while it held a hero";
    EXPECT_EQ(snake().m_boundActor, nullptr);
    EXPECT_EQ(snakeState(), CUsbSnakeLeave::GetSingletonPtr());
    EXPECT_EQ(perchState(), CUsbSnakeWait::GetSingletonPtr());
    // It leaves the way it crawled: the heroes were right of it.
    EXPECT_FLOAT_EQ(snake().GetV().X, 100.0f);
    EXPECT_EQ(snake().m_curAnim, CUsbSnake::ANIM_CRAWL);

    // The perch drops it again 2 s later, before the 4 s of the crawl away.
    first.Messages.clear();
    // Both heroes go well beyond 10 px from the perch, or it would drop the snake at the next
    // frame instead of after its delay of 100 frames.
    test::LevelHeroes::Move(first, X + 600.0f, Y);
    test::LevelHeroes::Move(second, X + 600.0f, Y);
    EXPECT_EQ(framesUntil([this] { return snakeState() == CUsbSnakeFall::GetSingletonPtr(); }), 100);
    EXPECT_EQ(perchState(), CUsbSnakeFall_Group::GetSingletonPtr());
    // Back at the perch, and one frame into its fall.
    EXPECT_EQ(snake().m_pos.X, p.m_pos.X);
    EXPECT_NEAR(snake().m_pos.Y, p.m_pos.Y, 0.05f);
}

TEST_F(UsbSnake, TheCrawlAwayEndsAfter4000MsWhenThePerchHasNotDroppedItBefore)
{
    hero(X + 300.0f, Y + 300.0f);
    CUsbSnake& p = perch();
    // Set after perch(), which reads the delay from the script again. With 10 s to wait, the perch
    // cannot drop the snake before its crawl away is over, 4000 ms / 20 ms = 200 frames.
    time_from_awake_to_fall = 10000;
    crawl();
    // Both machines are put where a release would leave them, which spares the test a grab and a
    // wrap.
    snake().ChangeState(CUsbSnakeLeave::GetSingletonPtr());
    p.ChangeState(CUsbSnakeWait::GetSingletonPtr());
    EXPECT_EQ(framesUntil([this] { return snakeState() == CUsbSnakeFall::GetSingletonPtr(); }), 200);
    EXPECT_EQ(perchState(), CUsbSnakeFall_Group::GetSingletonPtr());
    time_from_awake_to_fall = 2000;
}

TEST_F(UsbSnake, ACrawlingSnakeFarFromItsPerchStartsAgainFromIt)
{
    // At 3000 px the hero is out of the perch's drop distance and out of the snake's touch at each
    // position tried.
    hero(X + 3000.0f, Y);
    CUsbSnake& p = perch();
    // The distance is compared in whole pixels, 1000 across and 2000 down: 1000.9 is cut to 1000
    // and still allowed, 1001 is too far.
    const struct
    {
        float dx, dy;
        bool restarts;
    } cases[] = {
        {1000.9f, 0.0f, false}, {1001.0f, 0.0f, true}, {-1001.0f, 0.0f, true},
        {0.0f, 2000.9f, false}, {0.0f, -2001.0f, true},
    };
    for (const auto& c : cases) {
        crawl();
        // Without speed and acceleration the snake is still at the position set here when the
        // frame checks its distance.
        snake().SetV(0.0f, 0.0f);
        snake().SetA(0.0f, 0.0f);
        snake().SetPosition(X + c.dx, Y + c.dy, 0.0f);
        // The perch goes back to waiting, so finding it in its falling state afterwards shows that
        // the snake's restart put it there.
        p.ChangeState(CUsbSnakeWait::GetSingletonPtr());
        levelFrame(p);
        EXPECT_EQ(snakeState() == CUsbSnakeFall::GetSingletonPtr(), c.restarts) << c.dx << ", " << c.dy;
        EXPECT_EQ(perchState() == CUsbSnakeFall_Group::GetSingletonPtr(), c.restarts) << c.dx << ", " << c.dy;
        if (c.restarts) {
            EXPECT_EQ(snake().m_pos.X, p.m_pos.X);
        }
    }
}

TEST_F(UsbSnake, ThePerchDiesOfHitsWhileWaitingOrWithItsSnakeAwayAndLeavesPlay)
{
    hero(X + 300.0f, Y + 300.0f);
    // In both states the first hit takes 30 of the 50 points and changes no state; the second
    // takes the last 20 and kills.
    for (CState* state : {static_cast<CState*>(CUsbSnakeWait::GetSingletonPtr()),
                          static_cast<CState*>(CUsbSnakeFall_Group::GetSingletonPtr())}) {
        CUsbSnake& p = perch();
        p.ChangeState(state);
        test::TaggedActor attacker;
        p.AddAttacker(&attacker, 30, 0);
        levelFrame(p);
        EXPECT_EQ(p.GetHP(), 20);
        EXPECT_EQ(perchState(), state);
        // A hit on the snake is never taken.
        snake().AddAttacker(&attacker, 100, 0);
        p.AddAttacker(&attacker, 20, 0);
        // The perch is updated by itself here, without the rest of a level frame, so the checks
        // see what its own update left.
        Perch->Update();
        EXPECT_EQ(perchState(), CUsbSnakeDead::GetSingletonPtr());
        EXPECT_TRUE(p.m_bRemoved);
        EXPECT_FALSE(p.HasAttacker());
    }
}

TEST_F(UsbSnake, AHeldHeroGoesFreeUnhurtWhenThePerchDiesLeavesPlayOrIsDeleted)
{
    enum End
    {
        KILLED,
        OUT_OF_PLAY,
        DELETED
    };
    MechanismHero& h = hero(X + 15.0f, Y);
    // The same hero is caught anew in each round by a new perch, which also shows that the round
    // before really let him go.
    for (End end : {KILLED, OUT_OF_PLAY, DELETED}) {
        perch();
        crawl();
        answer(h);
        levelFrame(*Perch);
        ASSERT_EQ(snakeState(), CUsbSnakeWrap::GetSingletonPtr());
        // Kept in a local because the last case deletes the perch. The snake belongs to the pool
        // and outlives it, so it can still be read and compared below.
        CAttachActor* held = Perch->m_pSnake;
        h.Messages.clear();
        test::TaggedActor attacker;
        switch (end) {
        case KILLED:
            Perch->AddAttacker(&attacker, 1000, 0);
            Perch->Update();
            EXPECT_EQ(perchState(), CUsbSnakeDead::GetSingletonPtr());
            break;
        case OUT_OF_PLAY:
            // Leaving play without a death has to free the hero as well: no later update of the
            // perch would end the wrap.
            Perch->InActivate();
            break;
        case DELETED:
            Perch.reset();
            break;
        }
        EXPECT_EQ(heard(h, *held), (Heard{FREED})) << end;
        EXPECT_EQ(held->m_boundActor, nullptr) << end;
    }
}

TEST_F(UsbSnake, ADeletedPerchWritesNothingToAHeroTheLevelNoLongerHas)
{
    MechanismHero& h = hero(X + 15.0f, Y);
    perch();
    crawl();
    answer(h);
    levelFrame(*Perch);
    ASSERT_EQ(snakeState(), CUsbSnakeWrap::GetSingletonPtr());
    CAttachActor* held = Perch->m_pSnake;
    h.Messages.clear();
    // The level forgets the hero while the object itself lives on in the fixture. A message
    // wrongly sent to him would therefore show up in his list instead of landing in freed memory.
    Level.Heroes.clear();
    Level.Alive.clear();
    Perch.reset();
    EXPECT_TRUE(h.Messages.empty());
    // The snake still drops its pointer to him, so its next user does not start out holding a
    // hero.
    EXPECT_EQ(held->m_boundActor, nullptr);
    EXPECT_FALSE(held->m_bInUse) << "back in the pool";
    EXPECT_FALSE(held->m_bActive);
}

TEST_F(UsbSnake, ASheetWithoutTheWrapDoesNotLoad)
{
    // Writes a sheet of two animations over the one from SetUp; the wrap's animation is then
    // missing.
    writeClassSprite("data/2d/lv_elect/usbsnake.bsprite", test::snakeSprite(2));
    std::unique_ptr<CUsbSnake> lacking(new CUsbSnake());
    EXPECT_FALSE(lacking->Init(record(CUsbSnake::CLASS_ID, X, Y).data()) && lacking->LoadRes());
}

// The delay is read as a number and cut to whole ms; one beyond an int's
// reach holds at its end instead of wrapping.
TEST_F(UsbSnake, TheFallsDelayIsCutToWholeMsAndHeldWithinAnInt)
{
    // The cut goes towards zero, so -20.5 becomes -20 and not -21. Converting 1e30 to an int
    // directly would be undefined in C++, hence the hold at INT_MAX and INT_MIN.
    const struct
    {
        const char* value;
        int ms;
    } cases[] = {
        {"1500.9", 1500}, {"-20.5", -20}, {"1e30", INT_MAX}, {"-1e30", INT_MIN},
    };
    for (const auto& c : cases) {
        // Replaces just this one function; the hit points and the difficulty table of the
        // fixture's script stay in force.
        lua_tinker::dostring(L, (std::string("function usbsnake_params() return { time_from_awake_to_fall = ") + c.value +
                                 " } end").c_str());
        perch();
        EXPECT_EQ(time_from_awake_to_fall, c.ms) << c.value;
    }
    lua_tinker::dostring(L, test::SNAKE_SCRIPT);
    // Loading one more perch from the usual script puts the global delay back to 2000.
    perch();
    EXPECT_EQ(time_from_awake_to_fall, 2000);
}

} // namespace
