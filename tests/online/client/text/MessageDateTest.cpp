#include "client/text/MessageDate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The date written into a buffer of `size` bytes inside a larger one, whose
// bytes past `size` must stay untouched.
std::string formatted(const char* time, int size, int language, bool* overran = nullptr)
{
    char buffer[128];
    std::memset(buffer, '#', sizeof buffer);
    MessageDate::Format(time, buffer, size, language);
    if (overran) {
        *overran = false;
        for (size_t i = static_cast<size_t>(size > 0 ? size : 0); i < sizeof buffer; ++i)
            *overran = *overran || buffer[i] != '#';
    }
    if (buffer[0] == '#')
        return "<untouched>";
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

TEST(MessageDate, FollowsTheLanguage)
{
    const struct {
        int language;
        const char* text;
    } cases[] = {
        {0, "03/07/2009 08:05:09"}, {1, "03/07/2009 08:05:09"}, {2, "07.03.2009 08:05:09"},
        {3, "07/03/2009 08:05:09"}, {4, "07/03/2009 08:05:09"}, {5, "07/03/2009 08:05:09"},
        // Without a client the client's language is English.
        {-1, "03/07/2009 08:05:09"}, {6, "<untouched>"}, {-2, "<untouched>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, formatted("2009-03-07 08:05:09", MessageDate::LONGEST, c.language)) << c.language;
}

TEST(MessageDate, ReadsWhatIsThereAndZeroesTheRest)
{
    const struct {
        const char* time;
        const char* text;
    } cases[] = {
        {"  2010/12/31 23:59:58", "31.12.2010 23:59:58"},
        {"2009-03", "00.03.2009 00:00:00"},
        {"2009-03-07 08:05:09 extra 7", "07.03.2009 08:05:09"},
        // A separator right after another reads as an empty value.
        {"2009--07", "07.00.2009 00:00:00"},
        {"abc", "00.00.00 00:00:00"},
        // Kept: values wrap to 16 bits, and below 10 gets the "0", negative too.
        {"40000-1-2", "02.01.0-25536 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, formatted(c.time, MessageDate::LONGEST, 2)) << c.time;
}

TEST(MessageDate, NeverWritesPastTheGivenSize)
{
    // Every value wrapping to a negative 16-bit number: the longest date there is.
    const char* longest = "40000-40000-40000 40000:40000:40000";
    bool overran = true;
    const std::string whole = formatted(longest, MessageDate::LONGEST, 0, &overran);
    EXPECT_EQ("0-25536/0-25536/0-25536 0-25536:0-25536:0-25536", whole);
    EXPECT_EQ(MessageDate::LONGEST - 1, static_cast<int>(whole.size()));
    EXPECT_FALSE(overran);

    for (int size : {1, 5, 19, 20}) {
        const std::string cut = formatted(longest, size, 0, &overran);
        EXPECT_EQ(whole.substr(0, static_cast<size_t>(size - 1)), cut) << size;
        EXPECT_FALSE(overran) << size;
    }
}

TEST(MessageDate, WritesNothingWithoutTimeOrRoom)
{
    EXPECT_EQ("<untouched>", formatted(nullptr, 20, 0));
    EXPECT_EQ("<untouched>", formatted("", 20, 0));
    bool overran = true;
    EXPECT_EQ("<untouched>", formatted("2009-03-07", 0, 0, &overran));
    EXPECT_FALSE(overran);
    MessageDate::Format("2009-03-07", nullptr, 20, 0);
}

} // namespace
