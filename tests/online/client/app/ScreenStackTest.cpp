// The client's screen stack frame by frame: the first frame's sign-in page,
// the full stack, deletion of popped screens at the next frame's start, the
// end of the client, pending disconnect screens and the walk to the chat.

#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateDisconnect.h"

#include "online/client/app/TestClient.h"

#include <gtest/gtest.h>

#include <string>

using test::LoggedScreen;
using test::logged;
using test::ScreenLog;
using test::TestClient;

namespace {

const int kChat = LumoraState::STATE_CHAT;

TEST(ScreenStack, TheFirstFrameLoadsAndPaintsTheSignInPage)
{
    TestClient client;
    EXPECT_EQ(client.GetGraphics(), nullptr) << "nothing is loaded before the first frame";
    EXPECT_EQ(client.GetCurState(), nullptr);

    // The packs are needed here because a client without its string tables opens on the
    // broken-pack screen. The other tests call Update directly, as they only need some first
    // screen in slot 1.
    EXPECT_EQ(client.FirstFrameWithPacks(), 0);
    ASSERT_NE(client.GetCurState(), nullptr);
    EXPECT_EQ(client.GetCurState()->State(), LumoraState::STATE_LOGIN);
    EXPECT_EQ(client.GetStackTop(), 1) << "slot 0 stays unused";
    EXPECT_EQ(client.GetStackSlot(0), nullptr);
    EXPECT_EQ(client.Graphics()->begun, 1) << "the sign-in page is painted in the same frame";
    EXPECT_EQ(client.Graphics()->ended, 1);
}

TEST(ScreenStack, NineteenScreensFillTheStackAndTheNextPushFails)
{
    // Declared before the client so that it is destroyed after it: a LoggedScreen keeps a
    // reference to the log and writes to it from its destructor.
    ScreenLog log;
    TestClient client;
    client.Update();
    // The first frame's screen holds slot 1, so push n lands in slot n; the 18 pushes from 2 to 19
    // leave the top at 19.
    for (int n = 2; n < CLumora::STACK_SLOTS; ++n)
        ASSERT_TRUE(client.PushLumoraState(new LoggedScreen(&client, log, std::to_string(n)))) << n;
    ASSERT_EQ(client.GetStackTop(), 19);

    // A local object, not one made with new: if the refused push took ownership, the client would
    // delete something that was never on the heap.
    LoggedScreen extra(&client, log, "extra");
    LumoraState* top = client.GetCurState();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(client.PushLumoraState(&extra));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Too more game state! Push failed!\n");
    EXPECT_EQ(client.GetStackTop(), 19);
    EXPECT_EQ(client.GetCurState(), top);
    EXPECT_FALSE(logged(log, "delete extra")) << "the caller keeps a screen that was not pushed";
}

TEST(ScreenStack, PoppedScreensLiveUntilTheNextFrameStarts)
{
    ScreenLog log;
    TestClient client;
    client.Update();
    client.PushLumoraState(new LoggedScreen(&client, log, "A"));
    client.PushLumoraState(new LoggedScreen(&client, log, "B"));
    client.Update();
    // Cleared so that the log starts with what the pop itself causes.
    log.clear();

    // B pops itself and goes on running until its handler returns.
    EXPECT_TRUE(client.PopLumoraState(true));
    EXPECT_EQ(client.GetCurState()->State(), 99);
    EXPECT_EQ(log, ScreenLog({"switch A"})) << "the uncovered screen refreshes; nothing is deleted yet";
    client.Update();
    ASSERT_GE(log.size(), 2u);
    // Entry 0 is still the "switch A" of the pop, which makes entry 1 the first thing the new
    // frame did.
    EXPECT_EQ(log[1], "delete B") << "deleted before anything else of the frame touches the stack";
    EXPECT_TRUE(logged(log, "paint A"));
    // The first screen has slot 1, A slot 2 and B slot 3.
    EXPECT_EQ(client.GetStackSlot(3), nullptr);
}

TEST(ScreenStack, APushIntoAPoppedScreensSlotStillDeletesItNextFrame)
{
    ScreenLog log;
    TestClient client;
    client.Update();
    client.PushLumoraState(new LoggedScreen(&client, log, "A"));
    client.Update();

    EXPECT_TRUE(client.PopLumoraState(false));
    // B takes slot 2, which A has just left, so the slot no longer leads to A. The client has to
    // remember a popped screen apart from its slot, or the next frame would lose A or delete B in
    // its place.
    EXPECT_TRUE(client.PushLumoraState(new LoggedScreen(&client, log, "B")));
    EXPECT_FALSE(logged(log, "delete A")) << "A may still be running its handler";
    client.Update();
    EXPECT_TRUE(logged(log, "delete A"));
    EXPECT_FALSE(logged(log, "delete B"));
    EXPECT_TRUE(logged(log, "paint B"));
}

TEST(ScreenStack, AfterTheLastPopTheNextFrameEndsTheClientUnpainted)
{
    TestClient client;
    client.Update();
    EXPECT_TRUE(client.PopLumoraState(true)) << "popping the last screen succeeds";
    EXPECT_FALSE(client.PopLumoraState(true)) << "an empty stack has nothing to pop";
    // Emptying the stack does not end the client by itself; the next Update finds no screen,
    // returns nonzero and sets the flag.
    EXPECT_FALSE(client.IsTerminated());

    // Taken after the first frame, so an unchanged count shows that the ending frame opened no 2D
    // pass.
    const int painted = client.Graphics()->begun;
    EXPECT_NE(client.Update(), 0);
    EXPECT_TRUE(client.IsTerminated());
    EXPECT_EQ(client.Graphics()->begun, painted);
    EXPECT_EQ(client.GetStackSlot(1), nullptr) << "the popped sign-in page is deleted";
}

TEST(ScreenStack, ASecondPendingDisconnectScreenReplacesAndDeletesTheFirst)
{
    ScreenLog log;
    TestClient client;
    client.Update();
    client.PushLumoraState(new LoggedScreen(&client, log, "A"));

    auto* first = new LumoraStateDisconnect(&client, client.GetCurState());
    auto* second = new LumoraStateDisconnect(&client, client.GetCurState());
    client.SetPendingDisconnect(first);
    // Counted with both disconnect screens alive, so the drop by one can only come from replacing
    // the first, whose pointer must not be used afterwards.
    const int screens = LumoraState::m_instanceCount;
    client.SetPendingDisconnect(second);
    EXPECT_EQ(LumoraState::m_instanceCount, screens - 1) << "the older pending screen is deleted";
    EXPECT_EQ(client.GetPendingDisconnect(), second);

    client.Update();
    EXPECT_EQ(client.GetCurState(), second);
    // Once on the stack, the screen is no longer pending; kept in both places, it could be pushed
    // or deleted twice.
    EXPECT_EQ(client.GetPendingDisconnect(), nullptr);

    // One more waits while a disconnect screen is on top.
    auto* third = new LumoraStateDisconnect(&client, client.GetCurState());
    client.SetPendingDisconnect(third);
    client.Update();
    // A disconnect screen is not stacked on another: the third keeps waiting, still owned as the
    // pending one.
    EXPECT_EQ(client.GetCurState(), second);
    EXPECT_EQ(client.GetPendingDisconnect(), third);
}

TEST(ScreenStack, PopToStateChatReachesOnlyALiveChatScreen)
{
    struct Case
    {
        const char* name;
        int pops;
        bool expected;
        int topAfter;
        int deleted;
    };
    // The stack is sign-in 1, chat 2, B 3, C 4. With no pops, B and C are removed and deleted,
    // leaving top 2. After two pops chat is current and nothing is left to remove. After three,
    // chat itself is popped and only slot 1 remains.
    const Case cases[] = {
        {"chat on the stack", 0, true, 2, 2},
        {"chat current already", 2, true, 2, 0},
        {"chat popped this frame", 3, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenLog log;
        TestClient client;
        client.Update();
        LumoraState* signIn = client.GetCurState();
        client.PushLumoraState(new LumoraStateChat(&client, nullptr));
        client.PushLumoraState(new LoggedScreen(&client, log, "B"));
        client.PushLumoraState(new LoggedScreen(&client, log, "C"));
        for (int n = 0; n < c.pops; ++n)
            client.PopLumoraState(false);
        if (c.pops == 3) {
            // Finding the chat screen is therefore no proof that it is on the stack, and
            // PopToStateChat has to tell the two apart.
            EXPECT_NE(client.GetChatState(), nullptr) << "a popped chat screen is still found";
        }
        // No frame has run since the pops, so popped screens still count here.
        const int screens = LumoraState::m_instanceCount;

        EXPECT_EQ(client.PopToStateChat(), c.expected);
        EXPECT_EQ(client.GetStackTop(), c.topAfter);
        // Screens removed by PopToStateChat are deleted within the call, while those from
        // PopLumoraState wait for the next frame, which is why the second case deletes 0.
        EXPECT_EQ(LumoraState::m_instanceCount, screens - c.deleted);
        if (c.expected) {
            EXPECT_EQ(client.GetCurState()->State(), kChat);
        } else {
            EXPECT_EQ(client.GetCurState(), signIn) << "the sign-in page survives";
        }
        if (c.deleted > 0) {
            EXPECT_TRUE(logged(log, "delete B"));
            EXPECT_TRUE(logged(log, "delete C"));
        }
    }
}

} // namespace
