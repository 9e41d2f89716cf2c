// The game-icon reply's reader: the picture between "X|" and "|Y|<short>",
// measured by the short field, and the replies whose computed length would
// be negative or run past the reply.

#include "client/text/Base64.h"
#include "client/text/GameIconReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string base64Text(const std::string& bytes)
{
    char* text = nullptr;
    int length = 0;
    lumora::base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), text,
                          length);
    std::string result(text, static_cast<size_t>(length));
    delete[] text;
    return result;
}

struct Read
{
    bool ok = false;
    std::string bytes;
};

Read read(const char* text, int length)
{
    unsigned char* bytes = nullptr;
    int size = -1;
    Read result;
    result.ok = lumora::ReadGameIconReply(text, length, bytes, size);
    if (bytes)
        result.bytes.assign(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
    delete[] bytes;
    EXPECT_EQ(result.ok, bytes != nullptr);
    return result;
}

Read read(const std::string& text) { return read(text.c_str(), static_cast<int>(text.size())); }

TEST(GameIconReply, ThePictureLiesBetweenTheFirstFieldAndTheShortField)
{
    const std::string picture = "\x89PNG picture bytes";
    for (const char* shortField : {"png", "", "123456789"}) {
        const Read got = read("X|" + base64Text(picture) + "|Y|" + shortField);
        EXPECT_TRUE(got.ok) << shortField;
        EXPECT_EQ(got.bytes, picture) << shortField;
    }
}

TEST(GameIconReply, RepliesWithoutASoundLengthGiveNoPicture)
{
    const struct {
        const char* text;
        int length;
    } cases[] = {
        {nullptr, 8},
        {"", 0},
        {"x|aGk=|y|png", 0},
        // Shorter than the framing: a negative length.
        {"ab", 2},
        {"x|", 2},
        // Exactly the framing: nothing between.
        {"x||y|", 5},
        {"x||y|png", 8},
        // A claimed length past the text's end counts only to its end.
        {"x||y|p", 4000},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(read(c.text, c.length).ok) << (c.text ? c.text : "null") << " " << c.length;
}

TEST(GameIconReply, AShortFieldPastNineCharactersIsCut)
{
    // The field keeps 9 characters, so the picture runs on into "|Y|" and the
    // field's tail, which decode as more bytes after the picture's own.
    const std::string picture = "abcdef";
    const Read got = read("X|" + base64Text(picture) + "|Y|0123456789AB");
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.bytes.substr(0, picture.size()), picture);
    EXPECT_GT(got.bytes.size(), picture.size());
}

} // namespace
