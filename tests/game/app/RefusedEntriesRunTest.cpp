// The real game in the first level on a copy of its data whose trigger and
// pickup files hold entries of no kind or out of the level's reach: the level
// plays without them, and standard error names each file once, with the
// count and the first entry refused.

#include "OutputsApartRun.h"
#include "StagedGameData.h"

#include "states/BonusFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const TRIGGERS = "data/level/scrapvale/triggers.xml";
const char* const PICKUPS = "data/level/scrapvale/bonus.xml";

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The file with the entries put before its closing tag.
std::string withEntries(std::string file, const std::string& closing, const std::string& entries)
{
    const std::size_t at = file.rfind(closing);
    EXPECT_NE(at, std::string::npos) << closing;
    return at == std::string::npos ? file : file.insert(at, entries);
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace

TEST(RefusedEntriesRun, TheLevelPlaysWithoutThemAndEachFileIsNamedOnceWithTheFirstRefused)
{
    const std::string triggers = test::StagedGameData::original(TRIGGERS);
    const std::string pickups = test::StagedGameData::original(PICKUPS);
    const int triggerEntries = occurrences(triggers, "<Trigger ");
    const int pickupEntries = occurrences(pickups, "<Bonus>");
    ASSERT_GT(triggerEntries, 0);
    ASSERT_GT(pickupEntries, 0);

    test::StagedGameData game;
    game.replace(TRIGGERS, withEntries(triggers, "</Triggers>",
                                       "<Trigger Type=\"99999\">\n<Box data=\"10,10,60,60\" id=\"90\"/>\n</Trigger>\n"
                                       "<Trigger Type=\"-2147483648\">\n<Box data=\"10,10,60,60\" id=\"91\"/>\n"
                                       "</Trigger>\n"));
    game.replace(PICKUPS, withEntries(pickups, "</Bonuses>",
                                      "<Bonus>\n<CLASS_ID data=\"6\"/>\n<POSX data=\"2147483648\"/>\n"
                                      "<POSY data=\"470\"/>\n</Bonus>\n"));
    // A tap takes the tutorial picture away; the level plays to the quit.
    game.write("quit.txt", "at 1300 down 0 240 160\nat 1400 up 0 240 160\nat 3000 quit\n");
    const test::ApartRun run =
        test::runGameApart(game.program(), {"--level", "newScrapvale", "--script", "quit.txt"}, game.root());

    ASSERT_FALSE(run.timedOut) << run.errors.substr(0, 2000);
    EXPECT_EQ(run.status, 0) << run.errors.substr(0, 2000);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesStartingWith(run.errors, "game: ").size(), 2u) << run.errors.substr(0, 2000);
    EXPECT_EQ(linesStartingWith(run.errors, std::string("game: ") + TRIGGERS + ": "),
              std::vector<std::string>{std::string("game: ") + TRIGGERS +
                                       ": 2 entries refused, the first <Trigger Type=\"99999\"> (entry " +
                                       std::to_string(triggerEntries + 1) + "): type 99999 is none of the game's"});
    EXPECT_EQ(linesStartingWith(run.errors, std::string("game: ") + PICKUPS + ": "),
              std::vector<std::string>{std::string("game: ") + PICKUPS +
                                       ": 1 entry refused, the first <Bonus> (entry " +
                                       std::to_string(pickupEntries + 1) +
                                       "): POSX 2147483648 is beyond the level's reach of " +
                                       std::to_string(BonusFile::POSITION_LIMIT)});

    // The level plays, with every pickup of the file but the refused one.
    const std::vector<test::HeroFrame> frames = test::heroTrace(run.errors);
    ASSERT_GT(frames.size(), 30u) << run.errors.substr(0, 2000);
    EXPECT_EQ(frames.front().pickups, pickupEntries);
}
