#include "client/session/AdvertReader.h"
#include "client/session/LoginChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(LoginChainFiles, RefusesServiceNamesThatWouldLeaveTheCacheFolder)
{
    const struct {
        const char* part;
        bool accepted;
    } cases[] = {{"bob", true},       {"s12-10@20", true}, {"a.b", true},   {"", false},     {nullptr, false},
                 {"../x", false},     {"a/b", false},      {"a\\b", false}, {".hidden", false}, {"..", false}};
    for (const auto& c : cases) {
        const char* shown = c.part ? c.part : "null";
        char out[64] = {};
        EXPECT_EQ(c.accepted, LoginChain::TermsFileName(c.part, out, sizeof out)) << shown;
        if (c.accepted) {
            EXPECT_EQ(std::string("gcTime_") + c.part, out);
        }
        EXPECT_EQ(c.accepted, LoginChain::AvatarFileName(c.part, out, sizeof out)) << shown;
        EXPECT_EQ(c.accepted, LoginChain::AttachmentFileName(7, c.part, out, sizeof out)) << shown;
        if (c.accepted) {
            EXPECT_EQ(std::string("AD-7.") + c.part, out);
        }
    }
    // A name that does not fit is refused rather than cut.
    char small[8];
    EXPECT_FALSE(LoginChain::TermsFileName("bob", small, sizeof small));
}

TEST(LoginChainFields, ReadsTheTermsVersionAndUserNumberCutToTheirRooms)
{
    const std::string longVersion(200, 'v');
    const struct {
        std::string data;
        bool hasTerms;
        std::string gct;
        std::string number;
    } cases[] = {
        {"gct|3|un|1001", true, "3", "1001"},
        {"un|1001|gct|3", true, "3", "1001"},
        // Unknown fields are skipped one at a time.
        {"zz|gct|4|un|5", true, "4", "5"},
        {"un|1001", false, "", "1001"},
        {"", false, "", ""},
        {"gct", false, "", ""},
        {"gct|" + longVersion + "|un|12345678901234567890", true, std::string(127, 'v'), "123456789012345"},
    };
    for (const auto& c : cases) {
        char gct[LoginChain::GCT_ROOM] = {};
        char number[LoginChain::USER_NUMBER_ROOM] = {};
        EXPECT_EQ(c.hasTerms, LoginChain::ReadSignInFields(c.data.c_str(), gct, sizeof gct, number, sizeof number))
            << c.data;
        EXPECT_EQ(c.gct, gct) << c.data;
        EXPECT_EQ(c.number, number) << c.data;
    }
}

TEST(LoginChainFields, ReadsTheTermsTextAndVersion)
{
    char* text = new char[4];
    char version[LoginChain::GCT_ROOM] = "old";
    LoginChain::ReadTerms("x|Play nicely.|x|3", text, version, sizeof version);
    EXPECT_STREQ("Play nicely.", text);
    EXPECT_STREQ("3", version);
    LoginChain::ReadTerms("x", text, version, sizeof version);
    EXPECT_STREQ("", text);
    EXPECT_STREQ("", version);
    delete[] text;
}

TEST(AdvertXml, CopiesTheFirstContentOfATagOrNothing)
{
    const struct {
        const char* xml;
        const char* tag;
        int room;
        const char* content;
    } cases[] = {
        {"<a><title>Vuz</title></a>", "title", 128, "Vuz"},
        {"<title x=\"1\">Vuz</title><title>2</title>", "title", 128, "Vuz"},
        {"<title>abcdef</title>", "title", 4, "abc"},
        {"<title>Vuz", "title", 128, ""},
        {"</title><title>Vuz", "title", 128, ""},
        {"<title", "title", 128, ""},
        {"no tags", "title", 128, ""},
        {"<title></title>", "title", 128, ""},
    };
    for (const auto& c : cases) {
        char out[128] = {};
        AdvertReader::getXMLContent(out, c.xml, c.tag, c.room);
        EXPECT_STREQ(c.content, out) << c.xml;
    }
}

TEST(AdvertXml, FillsTheRecordFromTheFirstItemCuttingEachField)
{
    CLumora::Advert advert = {};
    std::strcpy(advert.link, "stale");
    const std::string longText(300, 't');
    const std::string xml = "<rss><item><title>" + longText + "</title><fileType>abcdefghijkl</fileType>"
                            "<width>12345678901</width><height>32</height></item>"
                            "<item><title>second</title><link>x</link></item></rss>";
    AdvertReader::Fill(advert, xml.c_str());
    EXPECT_EQ(std::string(125, 't') + "..", advert.title) << "a cut title says so";
    EXPECT_STREQ("abcdefghi", advert.fileType);
    EXPECT_EQ(123456789, advert.width);
    EXPECT_EQ(32, advert.height);
    EXPECT_STREQ("", advert.link);
    EXPECT_EQ(0, advert.attachmentId);

    // The item itself is cut at 1023 characters, losing what follows.
    const std::string filler(990, 'f');
    AdvertReader::Fill(advert, ("<item><description>" + filler + "</description><times>3</times></item>").c_str());
    EXPECT_EQ(std::string(127, 'f'), advert.description);
    EXPECT_EQ(0, advert.times);
}

// A title whose closing tag the item's cut takes keeps its start like a
// shorter one, cut between characters and without the start of a tag, and
// says it was cut, wherever the cut falls; in an item that was not cut a
// missing closing tag still gives nothing.
TEST(AdvertXml, ATitleOfAnyLengthKeepsItsStartCutBetweenCharactersWithDots)
{
    // 19 bytes, two of its characters of two bytes.
    std::string words;
    while (words.size() < 3000)
        words += "Ca va \xC3\xA0 la f\xC3\xAAte? ";
    // Its 126th byte is the second of an "\xC3\xA0": the 125 bytes before the
    // dots end a byte earlier.
    const std::string split = "xxxx" + words;
    std::string accents;
    for (int i = 0; i < 20; ++i)
        accents += "\xC3\xA0";
    const std::string item = "<item><title>";
    const struct {
        const char* what;
        std::string xml;
        std::string title;
    } cases[] = {
        {"long", "<rss><item><title>" + words + "</title><times>3</times></item></rss>", words.substr(0, 125) + ".."},
        {"cut inside a character", item + split.substr(0, 200) + "</title></item>", split.substr(0, 124) + ".."},
        {"127 bytes fit", item + std::string(127, 'x') + "</title></item>", std::string(127, 'x')},
        {"128 bytes do not", item + std::string(128, 'x') + "</title></item>", std::string(125, 'x') + ".."},
        {"closing tag past the item's room", item + split.substr(0, 1200) + "</title></item>",
         split.substr(0, 124) + ".."},
        // The cut leaves "</ti" of the closing tag after 1010 bytes of title.
        {"item cut inside the closing tag", item + std::string(1010, 'x') + "</title></item>",
         std::string(125, 'x') + ".."},
        // The item's room ends in the second byte of the title's twelfth
        // character, 22 bytes into the title: its first byte goes too.
        {"item cut inside a character",
         "<item><description>" + std::string(966, 'd') + "</description><title>" + accents + "</title></item>",
         accents.substr(0, 22) + ".."},
        {"item cut just after a short title's start",
         "<item><description>" + std::string(986, 'd') + "</description><title>ab</title></item>", "ab.."},
        {"no closing tag", item + std::string(120, 't') + "</titl", std::string()},
        {"past the item's room", "<item><description>" + std::string(1006, 'd') + "</description><title>late</title></item>",
         ""},
        {"no end in a whole item", "<item><title>no end</item>", ""},
        {"short", item + words.substr(0, 60) + "</title></item>", words.substr(0, 60)},
    };
    for (const auto& c : cases) {
        CLumora::Advert advert = {};
        AdvertReader::Fill(advert, c.xml.c_str());
        EXPECT_EQ(c.title, advert.title) << c.what;
    }
}

} // namespace
