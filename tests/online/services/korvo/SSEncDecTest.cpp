/*
 * Checks the transport encoding in both directions, from bytes to letters and back. Fixed pairs
 * pin the alphabet and the bit order, and a round trip over lengths 0 to 39 then covers the
 * different ways bytes can fill the last letter. The results are owned by the caller and held in
 * array unique_ptrs.
 */
#include "services/korvo/SSEncDec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace lumora;

namespace {

std::string encode(const std::string& bytes)
{
    std::unique_ptr<char[]> out(
        SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size())));
    return out ? out.get() : "(null)";
}

} // namespace

TEST(KorvoTransportEncoding, SixBitLettersLeastSignificantBitFirst)
{
    // The byte of "a" is 97: its low six bits give 33, the letter 'H', and the two bits left give
    // 1, the letter 'b'.
    struct Case {
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"abc", "Hj2y"},
        {"\xC3\xA9", "dNk"},
        {"a", "Hb"},
        {"", ""},
        {std::string(1, '\0'), "aa"},
        {"\xFF\xFF\xFF", "----"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, encode(c.bytes)) << "bytes of length " << c.bytes.size();
    std::unique_ptr<char[]> text(SSEncDec_String2Blob("abc"));
    EXPECT_STREQ("Hj2y", text.get());
}

TEST(KorvoTransportEncoding, EncodedLengthIsCeilEightNOverSixAndDecodingGivesTheBytesBack)
{
    for (int n = 0; n < 40; ++n) {
        std::string bytes;
        for (int i = 0; i < n; ++i)
            bytes += static_cast<char>((i * 37 + n) & 0xFF);
        const std::string blob = encode(bytes);
        EXPECT_EQ(static_cast<size_t>((8 * n + 5) / 6), blob.size()) << n;
        int length = -1;
        std::unique_ptr<unsigned char[]> back(SSEncDec_Blob2ByteArray(blob.c_str(), &length));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(n, length);
        EXPECT_EQ(bytes, std::string(reinterpret_cast<char*>(back.get()), static_cast<size_t>(length)));
    }
}

TEST(KorvoTransportEncoding, DecodingDropsALastIncompleteByteAndRefusesForeignLetters)
{
    // Three letters carry 18 bits: two bytes, with two bits left over.
    std::unique_ptr<char[]> text(SSEncDec_Blob2String("Hj2"));
    EXPECT_STREQ("ab", text.get());
    int length = -1;
    EXPECT_EQ(nullptr, SSEncDec_Blob2ByteArray("Hj+y", &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(nullptr, SSEncDec_String2Blob(nullptr));
}
