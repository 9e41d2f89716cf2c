// The edit screen: typing on the keyboard up to the limit, confirming into
// the caller's buffer with OK or the done key, going back, and the masked
// field's last character and blinking caret.

#include "client/screens/LumoraStateEdit.h"
#include "client/ui/LumoraInputBox.h"

#include "online/client/app/TestClient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using test::LoggedScreen;
using test::logged;
using test::ScreenLog;
using test::TestClient;

namespace {

lumora::_event releaseAt(int x, int y)
{
    lumora::_event event{};
    event.type = lumora::_event::TYPE_RELEASE;
    event.x = x;
    event.y = y;
    return event;
}

// A release on the keyboard's key for the character, on the page shown.
lumora::_event keyRelease(const LumoraInputBox& keyboard, char key)
{
    // Counts keys, not characters, since it indexes the page's rectangles. A bar with a character
    // after it is skipped together with that character: in "a|bc", a is key 0 and c is key 1. A
    // bar that ends the string counts as a key.
    int index = 0;
    for (const char* p = keyboard.GetPageKeys(); *p; ++p) {
        if (*p == '|' && p[1]) {
            ++p;
            continue;
        }
        if (*p == key) {
            const lumora::_TouchRect rect = keyboard.GetPageRects()[static_cast<size_t>(index)];
            return releaseAt(rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
        ++index;
    }
    ADD_FAILURE() << "no key " << key;
    return lumora::_event{};
}

// Puts a logged caller screen under the edit screen, so the tests can see both the text that comes
// back in buffer and the switch to the caller when the edit screen closes.
class EditScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        client.Update();
        caller = new LoggedScreen(&client, log, "caller");
        client.PushLumoraState(caller);
    }

    // The same buffer gives the starting text and takes the confirmed one. The returned pointer is
    // for use while the screen is open.
    LumoraStateEdit* open(bool masked, unsigned limit)
    {
        auto* edit = new LumoraStateEdit(&client, "Name", buffer, masked, limit);
        client.PushLumoraState(edit);
        client.Update();
        return edit;
    }

    void type(LumoraStateEdit* edit, const std::string& keys)
    {
        for (char key : keys)
            edit->HandleEvent(keyRelease(*edit->GetInputBox(), key));
    }

    std::string shown(LumoraStateEdit* edit, bool* caret = nullptr)
    {
        char text[64];
        bool withCaret = false;
        edit->ShownText(text, sizeof text, withCaret);
        if (caret)
            *caret = withCaret;
        // The return copies the characters into a string before the local array goes away.
        return text;
    }

    // The log outlives the client, whose screens write to it when deleted.
    ScreenLog log;
    TestClient client;
    LoggedScreen* caller = nullptr;
    char buffer[16] = "bo";
};

TEST_F(EditScreen, TypingStopsAtTheLimit)
{
    LumoraStateEdit* edit = open(false, 4);
    EXPECT_STREQ(edit->GetText(), "bo") << "the keyboard starts with the caller's text";
    // Only b and x fit: they bring bo to four characters, and y and z change neither the screen's
    // text nor the keyboard's.
    type(edit, "bxyz");
    EXPECT_STREQ(edit->GetText(), "bobx");
    EXPECT_STREQ(edit->GetInputBox()->getInputBoxString(), "bobx") << "the fifth keystroke is undone";

    // Backspace (422, 242, 68 x 36) removes one.
    edit->HandleEvent(releaseAt(450, 260));
    // It is x that goes, so the refused y and z left nothing behind to delete first.
    EXPECT_STREQ(edit->GetText(), "bob");
    EXPECT_STREQ(buffer, "bo") << "nothing reaches the caller before OK";
}

TEST_F(EditScreen, OkAndTheDoneKeyConfirmAndBackDoesNot)
{
    struct Case
    {
        const char* name;
        int click; // -1: the keyboard's done key
        const char* expected;
    };
    const Case cases[] = {{"OK", LumoraState::ID_GO, "bob"}, {"done key", -1, "bob"}, {"back", 0, "bo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left bob here and its switch in the log; without both resets, going back
        // would see bob and an old entry could pass the check below.
        std::strcpy(buffer, "bo");
        log.clear();
        LumoraStateEdit* edit = open(false, 15);
        type(edit, "b");
        if (c.click >= 0)
            edit->OnMenuItemClicked(c.click);
        else
            edit->HandleEvent(releaseAt(432, 300));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(client.GetCurState(), caller);
        EXPECT_TRUE(logged(log, "switch caller")) << "the caller reads its buffer in SwitchState";
        client.Update();
    }
}

TEST_F(EditScreen, AMaskedFieldShowsItsLastCharacterFor21Frames)
{
    buffer[0] = '\0';
    LumoraStateEdit* edit = open(true, 15);
    bool caret = false;
    EXPECT_EQ(shown(edit, &caret), "-") << "an empty field shows only the caret";

    type(edit, "pw");
    EXPECT_EQ(shown(edit, &caret), "*w-");
    // The keystroke restarts the count, so twenty updates reach frame 20, the last one in which w
    // is readable.
    for (int frame = 0; frame < 20; ++frame)
        edit->UpdateAnimation();
    EXPECT_EQ(shown(edit, &caret), "*w") << "frame 20: still readable, caret off for frames 15 to 29";
    EXPECT_FALSE(caret);
    edit->UpdateAnimation();
    EXPECT_EQ(shown(edit), "**");
    // Nine more updates take the count from 21 to 30, where the caret's off half ends.
    for (int frame = 21; frame < 30; ++frame)
        edit->UpdateAnimation();
    EXPECT_EQ(shown(edit, &caret), "**-");
    EXPECT_TRUE(caret);

    // Each keystroke shows the new character again.
    type(edit, "d");
    EXPECT_EQ(shown(edit), "**d-");
}

TEST_F(EditScreen, ACallersTextOverTheLimitIsCut)
{
    std::strcpy(buffer, "abcdefgh");
    LumoraStateEdit* edit = open(false, 5);
    EXPECT_STREQ(edit->GetText(), "abcde");
    // Confirming without typing still writes the cut text back, so the caller loses fgh.
    edit->OnMenuItemClicked(LumoraState::ID_GO);
    EXPECT_STREQ(buffer, "abcde");
}

} // namespace
