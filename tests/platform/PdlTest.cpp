/*
 * Checks how the platform layer picks a language from locale strings, copies it into a caller's
 * buffer and logs the calls made to it. The language override and the call log outlive a single
 * call, so the tests that use them reset them themselves.
 */
#include "pdl.h"

#include <gtest/gtest.h>

namespace {

TEST(Pdl, LanguageComesFromTheFirstSetLocaleVariable)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // Null and empty both count as unset, so the last row reaches "it". What follows a dot or an
    // at sign is cut off, and "C" or "POSIX" falls back to en_US.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en_US"},
        {"", "", "", "en_US"},
        {nullptr, nullptr, "C", "en_US"},
        {nullptr, nullptr, "POSIX", "en_US"},
        {nullptr, nullptr, "C.UTF-8", "en_US"},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
        {nullptr, "fr_FR@euro", "de_DE.UTF-8", "fr_FR"},
        {"ja_JP.eucJP", "fr_FR", "de_DE", "ja_JP"},
        {"", "", "it", "it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lang ? c.lang : "(null)");
}

TEST(Pdl, GetLanguageHonoursOverrideAndBufferSize)
{
    platform::pdlSetLanguage("es_ES");
    char buffer[16] = "junk";
    EXPECT_EQ(PDL_GetLanguage(buffer, sizeof buffer), PDL_NOERROR);
    EXPECT_STREQ(buffer, "es_ES");

    // "es_ES" needs six bytes with its terminator. Four are refused, and the buffer is emptied,
    // not filled with a cut-off name.
    char small[4] = "xyz";
    EXPECT_NE(PDL_GetLanguage(small, sizeof small), PDL_NOERROR);
    EXPECT_STREQ(small, "");
    EXPECT_NE(PDL_GetLanguage(nullptr, 16), PDL_NOERROR);
    platform::pdlSetLanguage("");
}

TEST(Pdl, CallsAreRecordedInOrder)
{
    platform::pdlClearCalls();
    PDL_NotifyMusicPlaying(true);
    PDL_SetOrientation(3);
    PDL_ScreenTimeoutEnable(false);
    PDL_LaunchBrowser("http://example.invalid/");
    PDL_SetFirewallPortStatus(5000, true);
    // Flags are logged as 1 or 0.
    const std::vector<platform::PdlCall> expected = {
        {"NotifyMusicPlaying", 1, ""},
        {"SetOrientation", 3, ""},
        {"ScreenTimeoutEnable", 0, ""},
        {"LaunchBrowser", 0, "http://example.invalid/"},
        {"SetFirewallPortStatus:open", 5000, ""},
    };
    EXPECT_EQ(platform::pdlCalls(), expected);
    platform::pdlClearCalls();
    EXPECT_TRUE(platform::pdlCalls().empty());
}

} // namespace
