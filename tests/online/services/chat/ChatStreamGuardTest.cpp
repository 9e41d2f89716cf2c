// The chat stream read before the library reads it: how deep it nests and
// how long its stanza under way is, whatever markup holds what, and where
// a stream past the bounds is cut.

#include "online/services/TagDepth.h"
#include "online/services/XmppStandin.h"

#include "services/chat/ChatStreamGuard.h"

#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using lumora::ChatStreamGuard;

// Leaves exactly one element open, so a stanza after it starts at level 2. Its bytes do not count
// towards the first stanza's room, which is why the cut positions below are written as
// HEADER.size() plus an offset.
const std::string HEADER = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                           "xmlns:stream='http://etherx.jabber.org/streams' id='1' version='1.0'>";

std::string nested(int depth, bool closed)
{
    return test::XmppStandin::nested(depth, closed);
}

TEST(ChatStreamGuard, CountsHowDeepTheStreamNestsWhateverTheMarkupHolds)
{
    // Depth is the number of elements still open when the stream stops. A second header sets the
    // count back to 1 instead of adding a level. In x='1"> the double quote ends the value, so the
    // bracket closes the tag, and a and b make levels 2 and 3. End tags with nothing open leave
    // the count at 0, so the c after them is level 1.
    const struct {
        const char* why;
        std::string stream;
        int depth;
    } cases[] = {
        {"the stream's own element", HEADER, 1},
        {"a stanza", HEADER + "<message><body>hi</body>", 2},
        {"a whole stanza", HEADER + "<message><body>hi</body></message>", 1},
        {"self-closing tags", HEADER + "<iq><a/><b x='1'/></iq><presence/>", 1},
        {"a new stream where stanzas go", HEADER + "<success/>" + HEADER, 1},
        {"the stream ended", HEADER + "</stream:stream>", 0},
        {"stanzas without a stream", "<message><body>", 2},
        {"a slash in a value", HEADER + "<a x='/'>", 2},
        {"a bracket in a value", HEADER + "<a x='>' y=\"<b>\">", 2},
        {"a value ends at either quote", HEADER + "<a x='1\"><b>", 3},
        {"spaces around the equals sign", HEADER + "<a x = '>'>", 2},
        {"a comment", HEADER + "<a><!-- <b><c> --></a>", 1},
        {"a comment ends at its first end", HEADER + "<a><!-- <b> --><c>", 3},
        {"CDATA", HEADER + "<a><![CDATA[<b><c>]]]></a>", 1},
        {"CDATA ends at its first end", HEADER + "<a><![CDATA[x]]><b>", 3},
        {"a processing instruction", HEADER + "<a><?pi <b> ?>", 2},
        {"a declaration", "<!DOCTYPE x><a>", 1},
        {"a stream element of another namespace", "<stream:stream xmlns:stream='urn:other'><a>", 2},
        {"a stream element of the default namespace",
         "<stream xmlns='http://etherx.jabber.org/streams'><a>", 2},
        {"an end tag with nothing open", "</a></b><c>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ChatStreamGuard guard;
        // Take returns how many bytes it let through; the full length means that no bound was
        // broken.
        EXPECT_EQ(guard.Take(c.stream.data(), c.stream.size()), c.stream.size());
        EXPECT_FALSE(guard.Broken());
        EXPECT_EQ(guard.Depth(), c.depth);
        // A byte at a time, as the network may cut it.
        ChatStreamGuard bytewise;
        for (char byte : c.stream)
            EXPECT_EQ(bytewise.Take(&byte, 1), 1u);
        // The same depth as in one piece shows that the guard keeps its state between calls: an
        // end such as --> or ]]> must be recognised although its bytes arrive in separate calls.
        EXPECT_EQ(bytewise.Depth(), c.depth);
    }
}

TEST(ChatStreamGuard, OnlyAStreamElementOfTheStreamsNamespaceOpensAStream)
{
    // The tag is passed without its angle brackets. The prefix of the name must itself be bound to
    // the streams namespace: a default xmlns serves only a name without prefix, so stream:stream
    // with just that one does not open a stream. A name with two colons, an unclosed value or an
    // unquoted one is refused too.
    const struct {
        std::string tag;
        bool opens;
    } cases[] = {
        {"stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'", true},
        {"stream xmlns=\"http://etherx.jabber.org/streams\"", true},
        {"s:stream xmlns:s = 'http://etherx.jabber.org/streams'", true},
        {"stream:stream xmlns:stream='urn:other'", false},
        {"stream:stream xmlns='http://etherx.jabber.org/streams'", false},
        {"stream:stream", false},
        {"stream:streams xmlns:stream='http://etherx.jabber.org/streams'", false},
        {"a:stream:stream xmlns:a='http://etherx.jabber.org/streams'", false},
        // A second declaration naming another namespace.
        {"stream:stream xmlns:stream='http://etherx.jabber.org/streams' xmlns:stream='urn:other'", false},
        {"stream:stream xmlns:stream='http://etherx.jabber.org/streams", false},
        {"stream:stream xmlns:stream=http://etherx.jabber.org/streams", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatStreamGuard::OpensStream(c.tag), c.opens) << c.tag;
}

// The stream is cut at the byte that breaks a bound: the start of a tag one
// level too deep, or the byte one past a stanza's room; nothing is taken
// after it, and what lies at the bounds is taken whole.
TEST(ChatStreamGuard, CutsTheStreamAtTheByteThatBreaksABound)
{
    const int deepest = ChatStreamGuard::MAX_DEPTH;
    const size_t room = ChatStreamGuard::MAX_STANZA_BYTES;
    // A stanza of exactly `size` bytes, its text left open when it is cut.
    const auto stanza = [](size_t size, bool closed) {
        // The fixed markup takes 15 and 17 bytes, so size must be at least 32 or the subtraction
        // wraps. Left open, the result lacks the 17 closing bytes: stanza(room + 100, false) is
        // room + 83 bytes long, still past the room.
        const std::string open = "<message><body>", close = "</body></message>";
        return open + std::string(size - open.size() - close.size(), 'a') + (closed ? close : "");
    };
    // Each nested opening tag is three bytes. Under the header deepest - 1 of them fit; the next
    // one's bracket is still taken, since only the byte after it tells a start tag from an end
    // tag, hence the + 1. Were the bound 10, that would be 27 + 1 = 28 bytes after the header. Two
    // full stanzas in a row pass because the room starts afresh after each.
    const struct {
        const char* why;
        std::string stream;
        // npos stands for the whole stream, and is replaced by its length in the loop.
        size_t taken;
    } cases[] = {
        {"the stream's element and stanzas at the deepest", HEADER + nested(deepest - 1, true), std::string::npos},
        {"one level deeper", HEADER + nested(deepest, true), HEADER.size() + 3 * (deepest - 1) + 1},
        {"left open one level deeper", HEADER + nested(deepest, false), HEADER.size() + 3 * (deepest - 1) + 1},
        {"without a stream", nested(deepest + 1, false), 3 * deepest + 1},
        {"as deep as can be, many times over", HEADER + nested(deepest - 1, true) + nested(deepest - 1, true),
         std::string::npos},
        {"stanzas at the size bound", HEADER + stanza(room, true) + stanza(room, true), std::string::npos},
        {"white space before a stanza counts with it", HEADER + " " + stanza(room, true), HEADER.size() + room},
        {"a stanza one byte longer", HEADER + stanza(room + 1, true), HEADER.size() + room},
        {"a stanza that never ends", HEADER + stanza(room + 100, false), HEADER.size() + room},
        {"a start tag that never ends", HEADER + "<message to='" + std::string(room, 'a'), HEADER.size() + room},
        {"a comment that never ends", HEADER + "<!--" + std::string(room, '-'), HEADER.size() + room},
        {"text between stanzas that never ends", HEADER + std::string(room + 1, ' '), HEADER.size() + room},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const size_t taken = c.taken == std::string::npos ? c.stream.size() : c.taken;
        ChatStreamGuard guard;
        EXPECT_EQ(guard.Take(c.stream.data(), c.stream.size()), taken);
        EXPECT_EQ(guard.Broken(), taken < c.stream.size());
        // Holds after a cut as well: the tag that would go too deep is never counted.
        EXPECT_LE(guard.Depth(), deepest);
        // A broken guard stays broken: even a short, well-formed stanza is refused from then on.
        if (guard.Broken()) {
            EXPECT_EQ(guard.Take("<a/>", 4), 0u) << "nothing after the cut";
        }
    }
}

// What the count leaves out (values, comments, instructions, CDATA,
// declarations) the library refuses to read tags in, or reads as the count
// does: no nest it counts shallower than the bound comes out of the
// library deeper.
TEST(ChatStreamGuard, NoNestHiddenFromTheCountReachesTheLibrary)
{
    // Deeper than the bound by itself, so if the library read tags where the guard counted none,
    // the resulting tree would exceed MAX_DEPTH and show it.
    const std::string deep = nested(ChatStreamGuard::MAX_DEPTH + 50, true);
    const struct {
        const char* why;
        std::string stream;
    } cases[] = {
        {"in plain sight", "<a>" + deep + "</a>"},
        {"in a single-quoted value", "<a x='" + deep + "'/>"},
        {"after a double quote in a single-quoted value", "<a x='1\">" + deep + "'></a>"},
        {"in a double-quoted value", "<a x=\"" + deep + "\"/>"},
        {"after a quote that opens nothing", "<a x'>" + deep + "</a>"},
        {"in a comment", "<a><!--" + deep + "--></a>"},
        {"in a comment, top level", "<!--" + deep + "--><a/>"},
        {"in an instruction", "<a><?pi " + deep + "?></a>"},
        {"in an instruction, top level", "<?xml " + deep + "?><a/>"},
        {"in CDATA", "<a><![CDATA[" + deep + "]]></a>"},
        {"after CDATA ended early", "<a><![CDATA[x]]>" + deep + "]]></a>"},
        {"in a declaration", "<!DOCTYPE a [" + deep + "]><a/>"},
        {"in an end tag", "<a></a " + deep + ">"},
        {"in a stream element of another namespace", "<stream:stream xmlns:stream='urn:other'>" + deep},
    };
    // Receives the trees the parser completes and keeps the greatest depth among them. It stays 0
    // when none is handed over.
    struct Deepest : gloox::TagHandler
    {
        void handleTag(gloox::Tag* tag) override
        {
            deepest = std::max(deepest, test::tagDepth(tag));
            // The parser below is made with false as its second argument, which leaves each tag to
            // its handler to free.
            delete tag;
        }
        int deepest = 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ChatStreamGuard guard;
        // The parser is fed only what the guard let through, so a row cut by the guard is parsed
        // up to the cut. The string is not const because feed takes it by non-const reference.
        std::string taken = c.stream.substr(0, guard.Take(c.stream.data(), c.stream.size()));
        Deepest trees;
        gloox::Parser parser(&trees, false);
        const int refusedAt = parser.feed(taken);
        // Any one of three outcomes will do: the guard cut the stream, the library reported a
        // parse error (feed returns its position, or -1 if there was none), or the trees stayed
        // within the bound. The row in plain sight is stopped by the guard itself; rows whose nest
        // the guard does not count depend on the other two.
        EXPECT_TRUE(guard.Broken() || refusedAt >= 0 || trees.deepest <= ChatStreamGuard::MAX_DEPTH)
            << "the library built a tree " << trees.deepest << " deep";
    }
}

} // namespace
