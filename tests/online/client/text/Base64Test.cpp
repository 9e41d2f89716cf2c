/*
 * Checks the Base64 encoder and decoder against fixed texts, against each other and at their
 * edges: padding, cut groups, characters outside the alphabet, empty and null input. The helpers
 * encoded and decoded wrap the block-returning calls, copying each result into a string and
 * freeing the block, so the tables can compare plain strings. The last test covers the decoder
 * that overwrites its own input and allocates nothing for the caller.
 */
#include "client/text/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using lumora::base64_decode;
using lumora::base64_encode;

namespace {

// The output starts as null because the encoder frees whatever block it finds there. Building the
// string without a length relies on the encoder's terminating NUL, and the length check then
// proves that both agree. A null block shows as "<null>", which keeps it apart from an empty text.
std::string encoded(const std::string& bytes)
{
    char* out = nullptr;
    int length = 0;
    base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), out, length);
    std::string text = out ? std::string(out) : "<null>";
    EXPECT_EQ(static_cast<int>(text.size()), length);
    delete[] out;
    return text;
}

// Decodes the first `length` characters of a longer text, so that a read past
// them would show in the result.
std::string decoded(const std::string& text, int length)
{
    unsigned char* out = nullptr;
    int size = 0;
    base64_decode(text.c_str(), length, out, size);
    // Decoded bytes may contain NULs, so the size bounds the copy, not a terminator.
    std::string bytes = out ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(size)) : "<null>";
    delete[] out;
    return bytes;
}

TEST(Base64, EncodesWithPaddingAndEveryByteValue)
{
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"", ""},
        {std::string("\xff\xfe\x80\x00", 4), "//6AAA=="},
        {"any carnal pleasure.", "YW55IGNhcm5hbCBwbGVhc3VyZS4="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, encoded(c.bytes)) << c.text;
}

TEST(Base64, EncodesATextForTheService)
{
    // A null text encodes as an empty one here, whereas base64_encode reports null input with a
    // null block and -1.
    EXPECT_EQ(lumora::base64_text("abc"), "YWJj");
    EXPECT_EQ(lumora::base64_text("Salut Bob !"), "U2FsdXQgQm9iICE=");
    EXPECT_EQ(lumora::base64_text(""), "");
    EXPECT_EQ(lumora::base64_text(nullptr), "");
}

TEST(Base64, DecodesTheEncodedBytesBack)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // Cuts of 0 to 3 bytes meet each padding case, and 256 takes in every byte value.
    for (size_t cut : {0, 1, 2, 3, 100, 256}) {
        const std::string bytes = all.substr(0, cut);
        const std::string text = encoded(bytes);
        EXPECT_EQ(bytes, decoded(text, static_cast<int>(text.size()))) << cut;
    }
}

TEST(Base64, DecodesOnlyTheGivenLength)
{
    // In "Y!I=" the values 24, 0 and 8 give the bytes 0x60 and 0x02, and the one '=' drops the
    // third. A length of 1 gives 3 * 1 / 4 = 0 bytes.
    const struct {
        const char* text;
        int length;
        std::string bytes;
    } cases[] = {
        {"YWI=", 4, "ab"},
        {"YWJjYWJj", 4, "abc"},
        // A cut group reads as if filled with 'A' and yields 3 * length / 4 bytes.
        {"YWJjYWJj", 6, std::string("abca", 4)},
        {"YWJjYWJj", 1, ""},
        {"YQ==YWJj", 4, "a"},
        // Out-of-alphabet characters count as 0.
        {"Y!I=", 4, std::string("`\x02", 2)},
        {"==", 2, ""},
        {"=", 1, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, decoded(c.text, c.length)) << c.text << " " << c.length;
}

TEST(Base64, NullInputFreesTheOldBlockAndGivesMinusOne)
{
    char* text = new char[8];
    int textLength = 5;
    base64_encode(nullptr, 3, text, textLength);
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(-1, textLength);

    unsigned char* bytes = new unsigned char[8];
    int size = 5;
    base64_decode(nullptr, 4, bytes, size);
    EXPECT_EQ(nullptr, bytes);
    EXPECT_EQ(-1, size);

    // A block left in the output is replaced, not leaked (seen under the sanitizer).
    bytes = new unsigned char[8];
    base64_decode("YWJj", 4, bytes, size);
    ASSERT_EQ(3, size);
    EXPECT_EQ('c', bytes[2]);
    delete[] bytes;
}

} // namespace

namespace {

// Four characters become at most three bytes, so the result fits over its own text. The returned
// size is the real length: "!!!!" decodes to three zero bytes, which a search for the NUL would
// read as empty.
TEST(Base64, DecodesInPlaceWithinTheEncodedText)
{
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"YWJj", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"aHR0cDovL3gueQ==", "http://x.y"},
        // A cut last group still decodes only length * 3 / 4 bytes.
        {"YWJjY", "abc"},
        {"=", ""},
        {"==", ""},
        {"", ""},
        {"!!!!", std::string(3, '\0')},
    };
    for (const auto& c : cases) {
        const size_t length = std::strlen(c.text);
        // The text, its NUL and a guard that must survive.
        std::string buffer = std::string(c.text) + '\0' + "GUARD";
        const int size = lumora::base64_decode_in_place(&buffer[0]);
        EXPECT_EQ(c.bytes, buffer.substr(0, static_cast<size_t>(size))) << c.text;
        EXPECT_EQ('\0', buffer[static_cast<size_t>(size)]) << c.text;
        EXPECT_LE(static_cast<size_t>(size), length) << c.text;
        EXPECT_EQ("GUARD", buffer.substr(length + 1)) << c.text;
    }
    EXPECT_EQ(0, lumora::base64_decode_in_place(nullptr));
}

} // namespace
