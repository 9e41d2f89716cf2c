/*
 * Checks how the service's key and value text is read, once from a real file and otherwise from
 * strings in memory. The table cases and the long-key case go through parsed, which builds a fresh
 * config, and valueOf then looks up one key. Together they fix where reading stops, what is
 * trimmed, which duplicate counts and where long keys and values are cut.
 */
#include "services/korvo/KorvoConfig.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

using lumora::KorvoConfig;

namespace {

// Get gives null for an absent key. The marker keeps that apart from a key whose value is empty,
// which the table below expects as an empty string.
std::string valueOf(const KorvoConfig& config, const char* key)
{
    const char* value = config.Get(key);
    return value ? value : "(none)";
}

KorvoConfig parsed(const std::string& text)
{
    KorvoConfig config;
    config.Parse(text.data(), static_cast<int>(text.size()));
    return config;
}

} // namespace

TEST(KorvoConfigFile, ReadsTheServiceKeysFromAFile)
{
    test::TempDir dir;
    const std::string path =
        dir.write("oconf.bar", "GGI: 42\r\nKorvoURL: http://127.0.0.1/korvo/api.php\r\nKVPHPVerNo: 1.0\r\n");
    KorvoConfig config;
    ASSERT_TRUE(config.Load(path.c_str()));
    EXPECT_EQ("42", valueOf(config, "GGI"));
    EXPECT_EQ("http://127.0.0.1/korvo/api.php", valueOf(config, "KorvoURL"));
    EXPECT_EQ("1.0", valueOf(config, "KVPHPVerNo"));
    EXPECT_EQ("(none)", valueOf(config, "ChatServer"));
    // A failed Load still drops what the last one read, so GGI, 42 a moment ago, is now absent.
    EXPECT_FALSE(config.Load(dir.path("missing.bar").c_str()));
    EXPECT_EQ("(none)", valueOf(config, "GGI"));
}

TEST(KorvoConfigFile, LineRules)
{
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        const char* expected;
    } cases[] = {
        {"an empty third line ends the file", "GGI: 1\nKorvoURL: u\n\nChatServer: h\n", "ChatServer", "(none)"},
        {"lines before the empty one count", "GGI: 1\nKorvoURL: u\n\nChatServer: h\n", "KorvoURL", "u"},
        {"a line of only a carriage return is empty", "GGI: 1\r\n\r\nChatServer: h\r\n", "ChatServer", "(none)"},
        {"leading spaces of key and value go", "  GGI:  42\n", "GGI", "42"},
        {"trailing spaces stay", "ChatServer: host  \n", "ChatServer", "host  "},
        {"a value keeps its own colons", "KorvoURL: http://h/p\n", "KorvoURL", "http://h/p"},
        {"the last occurrence wins", "GGI: 1\nGGI: 2\n", "GGI", "2"},
        {"keys are case-sensitive", "ggi: 1\n", "GGI", "(none)"},
        {"a line without a colon is ignored", "GGI 1\nChatDomian: d\n", "ChatDomian", "d"},
        {"the last line needs no line end", "GGI: 7", "GGI", "7"},
        {"an empty value is a value", "GGI:\n", "GGI", ""},
        {"a long value is cut to 255 characters", "GGI: " + std::string(300, 'v') + "\n", "GGI",
         nullptr},
    };
    for (const Case& c : cases) {
        const KorvoConfig config = parsed(c.text);
        // A null expected marks the row whose result is built here: of 300 characters 255 remain.
        if (c.expected)
            EXPECT_EQ(c.expected, valueOf(config, c.key)) << c.name;
        else
            EXPECT_EQ(std::string(255, 'v'), valueOf(config, c.key)) << c.name;
    }
}

TEST(KorvoConfigFile, ALongKeyIsCutToThirtyOneCharacters)
{
    const KorvoConfig config = parsed(std::string(40, 'k') + ": v\n");
    // The key is cut when it is stored, not when it is asked for: forty letters are found under
    // their first 31, while a lookup with all forty matches nothing.
    EXPECT_EQ("v", valueOf(config, std::string(31, 'k').c_str()));
    EXPECT_EQ("(none)", valueOf(config, std::string(40, 'k').c_str()));
}
