// Room addresses built from players' names: whatever bytes a name holds, the
// address is one the chat takes, and it reads back as the name.

#include "services/chat/RoomAddress.h"

#include <gloox/jid.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using lumora::RoomAddress::Bare;
using lumora::RoomAddress::Full;
using lumora::RoomAddress::Nick;
using lumora::RoomAddress::Node;
using lumora::RoomAddress::Shown;

// The '@' is part of the constant, so a node followed by SERVICE is a complete bare address.
const std::string SERVICE = "@conference.localhost";

TEST(RoomAddress, NamesStandInTheNodeEscapedAndInLowerCase)
{
    // Each name is checked in both directions: Node turns it into the address part, and Shown
    // turns that part back into readable text. The shown text can still differ from the name,
    // since lower-casing and '?' can't be undone.
    struct Case
    {
        std::string name;
        std::string node;
        std::string shown;
    } cases[] = {
        {"1-Bob", "1-bob", "1-bob"},
        {"1-bob smith", "1-bob\\20smith", "1-bob smith"},
        {"1-ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", "1-zo\xC3\xAB_\xC3\xBCn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC",
         "1-zo\xC3\xAB_\xC3\xBCn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC"},
        {"1-a@b/c:d", "1-a\\40b\\2fc\\3ad", "1-a@b/c:d"},
        // Bytes of no character, and characters the rules refuse, become '?'.
        {"1-bo\xFF" "b", "1-bo?b", "1-bo?b"},
        {"1-a\x01" "b", "1-a?b", "1-a?b"},
        // Right-to-left letters after "1-" mix directions against the rules.
        {"1-\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "1-????", "1-????"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Node(c.name.c_str()), c.node);
        // Shown gets the expected node, not the result of the line above, so an error in Node
        // can't hide one in Shown.
        EXPECT_EQ(Shown(c.node), c.shown);
        // An empty node names no room, so the library is only asked about the others.
        if (!c.node.empty()) {
            EXPECT_TRUE(gloox::JID(c.node + SERVICE));
        }
    }
}

TEST(RoomAddress, NicksKeepSpacesCaseAndLettersButNoBrokenBytes)
{
    // Unlike a node, a nick isn't escaped or lower-cased. Only bytes that can't stand are
    // replaced, one '?' each: "bo\xFF" "b" gives "bo?b".
    struct Case
    {
        std::string nick;
        std::string expected;
    } cases[] = {
        {"bob smith", "bob smith"},
        {"ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5", "ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5"},
        {"bo\xFF" "b", "bo?b"},
        {"a\x01", "a?"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Nick(c.nick.c_str()), c.expected) << c.nick;
}

TEST(RoomAddress, AnyBytesMakeAnAddressTheChatTakes)
{
    // The fixed seed repeats the same names on each run, so a reported round can be reproduced.
    // Zero is left out of the bytes because names are passed as C strings and would end there.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> size(1, 20);
    for (int round = 0; round < 300; ++round) {
        std::string name;
        for (int n = size(random); n > 0; --n)
            name += static_cast<char>(byte(random));
        const std::string node = Node(name.c_str());
        gloox::JID room(node + SERVICE);
        ASSERT_TRUE(room) << "round " << round;
        // gloox prepares the node when it builds the JID. Getting the same text back shows that
        // Node's output is already in its final form, so the room's address and the library's copy
        // of it agree.
        EXPECT_EQ(room.username(), node) << "round " << round << ": prepared already";
        ASSERT_TRUE(room.setResource(Nick(name.c_str()))) << "round " << round;
    }
}

TEST(RoomAddress, AnInvitationsAddressReadsAsTheLibraryPreparesIt)
{
    EXPECT_EQ(Bare("1-Carol@Conference.localhost"), "1-carol@conference.localhost");
    EXPECT_EQ(Bare("1-carol@conference.localhost/Carol"), "1-carol@conference.localhost");
    // A raw space isn't allowed in a node. Bare doesn't escape it as Node would but gives an empty
    // string, as it does for null.
    EXPECT_EQ(Bare("1-bob smith@conference.localhost"), "");
    EXPECT_EQ(Bare(nullptr), "");
}

// An invitor's address keeps its resource as written: in a room that hides
// real addresses it is her nick. Nothing is cut, however long.
TEST(RoomAddress, AnInvitorsAddressReadsWholeWithItsNickAsWritten)
{
    const std::string longNode(80, 'r');
    // One capital and one small letter, two bytes each. In the node both come out small, while the
    // same capital used as the resource below stays as written.
    const std::string accented = "\xC3\x89" + std::string("\xC3\xA9");
    EXPECT_EQ(Full("1-Carol@Conference.localhost/Carol"), "1-carol@conference.localhost/Carol");
    EXPECT_EQ(Full("Carol@localhost"), "carol@localhost");
    EXPECT_EQ(Full((std::string(80, 'R') + SERVICE + "/Carol Smith").c_str()), longNode + SERVICE + "/Carol Smith");
    EXPECT_EQ(Full((accented + SERVICE + "/\xC3\x89").c_str()), "\xC3\xA9\xC3\xA9" + SERVICE + "/\xC3\x89");
    EXPECT_EQ(Full("1-bob smith@conference.localhost/Bob"), "");
    EXPECT_EQ(Full(nullptr), "");
}

} // namespace
