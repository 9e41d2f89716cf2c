// The real game started as a launcher starts it, on a copy of its data with
// one file damaged or missing, read from outside: it ends with status 3, by itself and
// not by a signal, with nothing on standard output and, on standard error,
// one line "game: FILE: WHAT" that names the damaged file (not the sprite or
// the record that used it) and what is wrong with it; no check fails. The
// levels load at full speed, under a run script that only quits long after.

#include "DamagedBytes.h"
#include "EveryStart.h"
#include "OutputsApartRun.h"
#include "StagedGameData.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Damage = std::function<std::string(std::string)>;

// The language the start picks from the locale: English, whose table the
// rows damage, for the runs of one test.
class EnglishLocale
{
public:
    EnglishLocale()
    {
        const char* old = std::getenv("LC_ALL");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("LC_ALL", "C", 1);
    }
    ~EnglishLocale()
    {
        if (m_had)
            setenv("LC_ALL", m_old.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    EnglishLocale(const EnglishLocale&) = delete;
    EnglishLocale& operator=(const EnglishLocale&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// A run script that does nothing but end the game long after any damaged
// file has stopped it: with it the level loads at full speed.
const char* const FULL_SPEED_SCRIPT = "quit.txt";
// One that goes on from the splash to the main menu with a tap, as a player
// starting the game plainly does, and ends long after.
const char* const TO_THE_MENU_SCRIPT = "to_menu.txt";
const char* const INTO_THE_FIRST_LEVEL_SCRIPT = "into_level.txt";
const char* const EDITOR_LEVEL_MENU_SCRIPT = "editor_level_menu.txt";
// The same starts with actions every 10 ms on past the failure.
const char* const LEVEL_PAST_THE_FAILURE_SCRIPT = "level_past.txt";
const char* const EDITOR_PAST_THE_FAILURE_SCRIPT = "editor_level_menu_past.txt";

// From `from` to `to` ms, every 10 ms, each kind of action a script plays
// on a frame: a picture, a tap, a key, the mouse and a wait that holds at
// once (for the script itself). Some fall on the frame after a failure, when
// the device has closed; then a quit long after.
std::string everyActionFrom(unsigned from, unsigned to)
{
    std::string script;
    for (unsigned t = from; t <= to; t += 10) {
        const std::string at = "at " + std::to_string(t) + " ";
        script += at + "screenshot past_" + std::to_string(t) + ".png\n" + at + "down 0 240 160\n" + at +
                  "up 0 240 160\n" + at + "key 0x25 down\n" + at + "key 0x25 up\n" + at + "mouse 6 200 100\n" +
                  at + "wait 30 file " + LEVEL_PAST_THE_FAILURE_SCRIPT + "\n";
    }
    return script + "at 60000 quit\n";
}

// No damage at all: the file is gone.
const Damage missing;

using test::cutInHalf;
using test::emptied;
using test::flippedAfterHeader;

// A little-endian value of `size` bytes written over the bytes at offset.
Damage valueAt(std::size_t offset, std::uint32_t value, int size = 4)
{
    return [offset, value, size](std::string bytes) {
        for (int i = 0; i < size; ++i)
            bytes[offset + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
}

// The PNG's header chunk claims side x side pixels, with a checksum that
// fits the claim.
Damage squarePicture(std::uint32_t side)
{
    return [side](std::string bytes) {
        const std::size_t ihdr = 12; // after the signature and the chunk's length
        for (std::size_t at : {ihdr + 4, ihdr + 8})
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>(side >> (24 - 8 * i));
        const std::uint32_t crc =
            static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + ihdr), 4 + 13));
        for (int i = 0; i < 4; ++i)
            bytes[ihdr + 17 + i] = static_cast<char>(crc >> (24 - 8 * i));
        return bytes;
    };
}

// A language table whose first string is 1023 bytes long, one more than a
// string may have; the count and every other string stay whole.
std::string overlongFirstString(std::string bytes)
{
    const std::size_t first = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8;
    const std::size_t length = 1023;
    return bytes.substr(0, 4) + static_cast<char>(length & 0xFF) + static_cast<char>(length >> 8) +
           std::string(length, 'x') + bytes.substr(6 + first);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What a run with --level or --script traces on standard error besides its
// failure (README, scripted runs).
bool isTraceLine(const std::string& line)
{
    for (const char* prefix : {"level: ", "state: ", "music: ", "sound: ", "wait: "})
        if (line.rfind(prefix, 0) == 0)
            return true;
    // A world's own ("hero: frame 89 ...", "lab monkeys: frame 89; ...").
    const std::size_t frame = line.find(": frame ");
    return frame != std::string::npos &&
           std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(frame),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == ' '; });
}

bool traces(const std::vector<std::string>& arguments)
{
    return std::find(arguments.begin(), arguments.end(), "--level") != arguments.end() ||
           std::find(arguments.begin(), arguments.end(), "--script") != arguments.end();
}

// Puts something other than bytes in the file's place.
using Staging = std::function<void(test::StagedGameData&, const std::string& file)>;

struct DamagedFile
{
    std::string name;
    std::string file;
    Damage damage;
    std::vector<std::string> arguments;
    // For a file an actor needed: the actor loader's line naming the record,
    // which comes before the game's line.
    const char* actorLine = nullptr;
    // In place of the damage: a sparse file, a folder, a file of mode 000.
    Staging stage = {};
    // What the line says after "game: FILE: ", when the case says.
    std::string report = {};
    // Run as a user for whom mode 000 forbids reading.
    bool asAnotherUser = false;
};

// The file's own bytes in a copy of mode 000 (a link would change the
// build's own file).
void unreadable(test::StagedGameData& game, const std::string& file)
{
    game.replace(file, test::StagedGameData::original(file));
    std::filesystem::permissions(game.root() + "/" + file, std::filesystem::perms::none);
}

Staging sparseOf(std::uintmax_t size)
{
    return [size](test::StagedGameData& game, const std::string& file) { game.sparse(file, size); };
}

void folderInstead(test::StagedGameData& game, const std::string& file) { game.folder(file); }

// Root reads a file of mode 000 by its capabilities: the game is run
// without them, as any other user's launcher would run it (in the test
// command's user namespace too).
void withoutCapabilities(std::string& program, std::vector<std::string>& arguments)
{
    if (geteuid() != 0)
        return;
    arguments.insert(arguments.begin(), {"--inh-caps=-all", "--bounding-set=-all", program});
    program = "/usr/bin/setpriv";
}

const char* const HERO_NOT_LOADED = "data/level/scrapvale/actors.bin: actor not loaded: record 0, CLASS_ID 1, ";

// Runs each case in turn and stops at the first that fails: one damaged
// file that passes unnoticed is enough to know, and each run costs seconds.
void expectEachNamed(const std::vector<DamagedFile>& cases)
{
    const EnglishLocale english;
    test::StagedGameData game;
    game.write(FULL_SPEED_SCRIPT, "at 60000 quit\n");
    // The splash is up from 9075 ms on.
    game.write(TO_THE_MENU_SCRIPT, "at 9500 down 0 240 160\nat 9600 up 0 240 160\nat 60000 quit\n");
    // On to the menu, then a new game of normal difficulty: into the first level.
    game.write(INTO_THE_FIRST_LEVEL_SCRIPT, "at 9500 down 0 240 160\nat 9600 up 0 240 160\nat 9700 wait 30 state 3\n"
                                            "at 11000 down 0 240 150\nat 11100 up 0 240 150\n"
                                            "at 13000 down 0 240 147\nat 13100 up 0 240 147\nat 60000 quit\n");
    // The editor over a level: the tutorial tapped away, F2, then the first
    // level from the Level menu.
    const std::string editorLevelMenu =
        "at 1300 mouse 6 240 160\nat 1330 mouse 0 240 160\nat 1360 mouse 3 240 160\n"
        "at 2500 key 0x71 down\nat 2510 key 0x71 up\n"
        "at 3000 mouse 6 200 5\nat 3030 mouse 0 200 5\nat 3060 mouse 3 200 5\n"
        "at 3300 mouse 6 250 32\nat 3330 mouse 0 250 32\n";
    game.write(EDITOR_LEVEL_MENU_SCRIPT, editorLevelMenu + "at 60000 quit\n");
    game.write(LEVEL_PAST_THE_FAILURE_SCRIPT, everyActionFrom(0, 2000));
    game.write(EDITOR_PAST_THE_FAILURE_SCRIPT, editorLevelMenu + everyActionFrom(3400, 5000));
    for (const DamagedFile& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        if (damaged.stage)
            damaged.stage(game, damaged.file);
        else if (damaged.damage)
            game.replace(damaged.file, damaged.damage(test::StagedGameData::original(damaged.file)));
        else
            game.remove(damaged.file);
        std::string program = game.program();
        std::vector<std::string> arguments = damaged.arguments;
        if (damaged.asAnotherUser)
            withoutCapabilities(program, arguments);
        const test::ApartRun run = test::runGameApart(program, arguments, game.root());
        game.restore(damaged.file);
        const std::string errors = run.errors.substr(0, 2000);
        ASSERT_FALSE(run.timedOut) << errors;
        ASSERT_EQ(run.signal, 0) << errors;
        ASSERT_EQ(run.status, 3) << errors;
        ASSERT_EQ(run.out, "");
        ASSERT_EQ(run.errors.find("Assertion"), std::string::npos) << errors;
        ASSERT_TRUE(!run.errors.empty() && run.errors.back() == '\n') << errors;

        std::vector<std::string> lines = linesOf(run.errors);
        if (traces(damaged.arguments))
            lines.erase(std::remove_if(lines.begin(), lines.end(), isTraceLine), lines.end());
        ASSERT_EQ(lines.size(), damaged.actorLine ? 2u : 1u) << errors;
        if (damaged.actorLine) {
            ASSERT_EQ(lines[0].rfind(damaged.actorLine, 0), 0u) << lines[0];
        }
        const std::string& line = lines.back();
        ASSERT_EQ(linesOf(run.errors).back(), line) << "the game's line is the last";
        ASSERT_EQ(line.rfind("game: " + damaged.file + ": ", 0), 0u) << line;
        ASSERT_GT(line.size(), ("game: " + damaged.file + ": ").size()) << "what is wrong is said";
        if (!damaged.report.empty()) {
            ASSERT_EQ(line, "game: " + damaged.file + ": " + damaged.report);
        }
    }
}

// What a crash during an install often leaves: the file zeroed at its size.
std::string zeroed(std::string bytes) { return std::string(bytes.size(), '\0'); }

// A packed actor file without its heroes' records (CLASS_ID 1, 29 and 48).
std::string withoutHeroes(std::string bytes)
{
    std::string kept;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = 1 + 2 * static_cast<unsigned char>(bytes[at]);
        const int classId = static_cast<short>(static_cast<unsigned char>(bytes[at + 1]) |
                                               static_cast<unsigned char>(bytes[at + 2]) << 8);
        if (classId != 1 && classId != 29 && classId != 48)
            kept += bytes.substr(at, length);
        at += length;
    }
    return kept;
}

const std::vector<std::string> LEVEL = {"--level", "newScrapvale", "--script", FULL_SPEED_SCRIPT};
const std::vector<std::string> PLAIN_TO_THE_MENU = {"--script", TO_THE_MENU_SCRIPT};
const std::vector<std::string> MAIN_MENU = {"--state", "3", "--script", FULL_SPEED_SCRIPT};
const std::vector<std::string> SPACE_RACE = {"--level", "space_1", "--script", FULL_SPEED_SCRIPT};

} // namespace

TEST(DamagedDataRun, AStartScreenPictureEndsTheGameNamingIt)
{
    const std::vector<std::string> mainMenu = {"--state", "3"};
    expectEachNamed({
        {"logo cut", "data/ombrel_logo.png", cutInHalf, {}},
        {"logo empty", "data/ombrel_logo.png", emptied, {}},
        {"logo 65535 square", "data/ombrel_logo.png", squarePicture(65535), {}},
        // The logo sprite's own picture, not the sprite, is named.
        {"logo sprite's picture cut", "data/2d/logo_intro.png", cutInHalf, {}},
        {"logo sprite's picture empty", "data/2d/logo_intro.png", emptied, {}},
        {"main menu picture flipped", "data/2d/main_menu.png", flippedAfterHeader, mainMenu},
        {"main menu picture cut", "data/2d/main_menu.png", cutInHalf, mainMenu},
    });
}

// The start's sprite and the level's hero, the game can do without neither.
TEST(DamagedDataRun, ASpriteFileEndsTheGameNamingIt)
{
    const std::string logo = "data/2d/qel_logo_iphone.bsprite";
    const std::string hero = "data/2d/qel_all.bsprite";
    // The header's module count.
    const Damage hugeCount = valueAt(8, 0x7FFFFFFFu);
    expectEachNamed({
        {"logo sprite cut", logo, cutInHalf, {}},
        {"logo sprite empty", logo, emptied, {}},
        {"logo sprite flipped", logo, flippedAfterHeader, {}},
        {"logo sprite with a module count of 2^31-1", logo, hugeCount, {}},
        {"hero sprite cut", hero, cutInHalf, LEVEL, HERO_NOT_LOADED},
        {"hero sprite empty", hero, emptied, LEVEL, HERO_NOT_LOADED},
        {"hero sprite flipped", hero, flippedAfterHeader, LEVEL, HERO_NOT_LOADED},
        {"hero sprite with a module count of 2^31-1", hero, hugeCount, LEVEL, HERO_NOT_LOADED},
    });
}

// The logo is the start-up's last file: without it no start runs on, the
// online client's (--state 10) included, which used to play for the whole
// run and print its lines.
TEST(DamagedDataRun, TheStartUpLogoEndsEveryWayOfStartingNamingIt)
{
    const std::string picture = "data/ombrel_logo.png";
    const std::string sprite = "data/2d/qel_logo_iphone.bsprite";
    const Damage notAPicture = [](const std::string&) { return std::string("a text, not a picture\n"); };
    const std::vector<std::string> online = {"--state", "10"};
    std::vector<DamagedFile> cases = {
        {"logo not a picture, --state 10", picture, notAPicture, online},
        {"logo sprite missing, --state 10", sprite, nullptr, online},
    };
    for (const std::vector<std::string>& start : test::everyStart("newScrapvale"))
        cases.push_back({"logo missing, " + test::startName(start), picture, nullptr, start});
    expectEachNamed(cases);
}

TEST(DamagedDataRun, TheLanguageTableEndsTheStartNamingIt)
{
    const std::string strings = "data/texts/menustr_en.bin";
    expectEachNamed({
        {"cut", strings, cutInHalf, {}},
        {"empty", strings, emptied, {}},
        {"flipped", strings, flippedAfterHeader, {}},
        {"with a count of 2^31-1", strings, valueAt(0, 0x7FFFFFFFu), {}},
        {"with a string of 1023 bytes", strings, overlongFirstString, {}},
    });
}

// A start state or a level named on the command line never runs on a start
// that failed.
TEST(DamagedDataRun, TheLanguageTableEndsEveryWayOfStartingNamingIt)
{
    std::vector<DamagedFile> cases;
    for (const std::vector<std::string>& start : test::everyStart("newScrapvale"))
        cases.push_back({"cut, " + test::startName(start), "data/texts/menustr_en.bin", cutInHalf, start});
    expectEachNamed(cases);
}

TEST(DamagedDataRun, ALevelFileEndsTheGameNamingIt)
{
    const std::string actors = "data/level/scrapvale/actors.bin";
    const std::string background = "data/level/scrapvale/background.bin";
    const std::string physics = "data/level/scrapvale/physics.bin";
    expectEachNamed({
        {"actors cut", actors, cutInHalf, LEVEL},
        {"actors empty", actors, emptied, LEVEL},
        {"actors with a count of 2^31-1", actors, valueAt(0, 0x7FFFFFFFu), LEVEL},
        {"background cut", background, cutInHalf, LEVEL},
        {"background empty", background, emptied, LEVEL},
        // The header's material count, then the first material's path length.
        {"background with a huge count", background, valueAt(4, 0x7FFFFFFFu), LEVEL},
        {"background with a huge path length", background, valueAt(12, 0x7FFFFFFFu), LEVEL},
        // Its pictures' paths too: the background, not a picture of no name, is named.
        {"background flipped", background, flippedAfterHeader, LEVEL},
        {"physics map cut", physics, cutInHalf, LEVEL},
        {"physics map empty", physics, emptied, LEVEL},
        {"physics map flipped", physics, flippedAfterHeader, LEVEL},
        // The map's 16-bit record count.
        {"physics map with a count of 2^15-1", physics, valueAt(0, 0x7FFF, 2), LEVEL},
        {"triggers cut", "data/level/scrapvale/triggers.xml", cutInHalf, LEVEL},
        // Read whole, a file of another kind would have been a level without triggers.
        {"triggers a pickup file", "data/level/scrapvale/triggers.xml",
         [](const std::string&) { return test::StagedGameData::original("data/level/scrapvale/bonus.xml"); }, LEVEL,
         nullptr, {}, "Trigger file refused (not a trigger file: no <Triggers> root and no <Trigger> element)"},
        {"pickups empty", "data/level/scrapvale/bonus.xml", emptied, LEVEL},
    });
}

TEST(DamagedDataRun, APictureOfALevelEndsTheGameNamingThePictureNotItsUser)
{
    const std::string scenery = "data/level/scrapvale/scrapvale_scenery.png";
    expectEachNamed({
        // Not background.bin, which names it.
        {"scenery cut", scenery, cutInHalf, LEVEL},
        {"scenery empty", scenery, emptied, LEVEL},
        {"scenery 30000 square", scenery, squarePicture(30000), LEVEL},
        // Not actors.bin nor the hero's or the dog's sprite.
        {"hero picture cut", "data/2d/qel_all.png", cutInHalf, LEVEL, HERO_NOT_LOADED},
        {"dog picture cut", "data/2d/lv_scrapvale/dog.png", cutInHalf, LEVEL,
         "data/level/scrapvale/actors.bin: actor not loaded: record "},
        // Not the text effect's sprite.
        {"big font cut", "data/2d/font_big.png", cutInHalf, LEVEL},
        {"big font empty", "data/2d/font_big.png", emptied, LEVEL},
    });
}

// The fonts: missing or damaged, a font or the picture it draws from ends
// the game on the screen that first writes with it, started plainly (on to
// the main menu) or in the menu, and no font without its sprite is drawn from.
TEST(DamagedDataRun, TheMenuFontEndsTheGameNamingIt)
{
    const std::string font = "data/2d/font_m.bsprite";
    const std::string picture = "data/2d/font_m.png";
    expectEachNamed({
        {"missing, plain", font, missing, PLAIN_TO_THE_MENU},
        {"cut, plain", font, cutInHalf, PLAIN_TO_THE_MENU},
        {"picture cut, plain", picture, cutInHalf, PLAIN_TO_THE_MENU},
        {"missing, menu", font, missing, MAIN_MENU},
        {"empty, menu", font, emptied, MAIN_MENU},
        {"flipped, menu", font, flippedAfterHeader, MAIN_MENU},
        {"picture cut, menu", picture, cutInHalf, MAIN_MENU},
        {"picture missing, menu", picture, missing, MAIN_MENU},
    });
}

// The splash's prompt and the tutorial's are written in it.
TEST(DamagedDataRun, TheTitleFontEndsTheGameNamingIt)
{
    const std::string font = "data/2d/font_t.bsprite";
    expectEachNamed({
        {"missing, plain", font, missing, PLAIN_TO_THE_MENU},
        {"cut, plain", font, cutInHalf, PLAIN_TO_THE_MENU},
        {"picture cut, level", "data/2d/font_t.png", cutInHalf, LEVEL},
        {"missing, level", font, missing, LEVEL},
    });
}

// Loaded with the menu font whatever the language.
TEST(DamagedDataRun, TheJapaneseFontEndsTheGameNamingIt)
{
    const std::string font = "data/2d/jpfont.bsprite";
    expectEachNamed({
        {"cut, plain", font, cutInHalf, PLAIN_TO_THE_MENU},
        {"missing, menu", font, missing, MAIN_MENU},
        {"picture cut, menu", "data/2d/jpfont.png", cutInHalf, MAIN_MENU},
    });
}

// The button pictures the menu fonts write into their texts.
TEST(DamagedDataRun, TheButtonPicturesEndTheGameNamingThem)
{
    const std::string sprite = "data/2d/botton.bsprite";
    expectEachNamed({
        {"cut, plain", sprite, cutInHalf, PLAIN_TO_THE_MENU},
        {"cut, menu", sprite, cutInHalf, MAIN_MENU},
        {"missing, menu", sprite, missing, MAIN_MENU},
        {"picture missing, menu", "data/2d/botton.png", missing, MAIN_MENU},
    });
}

TEST(DamagedDataRun, TheSpaceRaceDigitsEndTheRaceNamingThem)
{
    const std::string font = "data/2d/space_numbers.bsprite";
    expectEachNamed({
        {"missing", font, missing, SPACE_RACE},
        {"cut", font, cutInHalf, SPACE_RACE},
        {"picture cut", "data/2d/space_numbers.png", cutInHalf, SPACE_RACE},
    });
}

// A level file zeroed at its size is refused however the game comes into
// the level: by name, as a start state, in the editor, from the main menu's
// new game and from the editor's Level menu over another level. (Before, the
// level opened on the continue screen, or the hero fell through it.)
TEST(DamagedDataRun, ALevelFileOfZerosEndsEveryWayIntoTheLevelNamingIt)
{
    const std::string actors = "data/level/scrapvale/actors.bin";
    const std::string physics = "data/level/scrapvale/physics.bin";
    const std::vector<std::vector<std::string>> ways = {
        LEVEL,
        {"--state", "6", "--level", "newScrapvale", "--script", FULL_SPEED_SCRIPT},
        {"--state", "8", "--level", "newScrapvale", "--script", FULL_SPEED_SCRIPT},
        {"--editor", "--level", "newScrapvale", "--script", FULL_SPEED_SCRIPT},
        {"--script", INTO_THE_FIRST_LEVEL_SCRIPT},
        {"--editor", "--level", "lab_01", "--script", EDITOR_LEVEL_MENU_SCRIPT},
    };
    std::vector<DamagedFile> cases;
    for (const std::vector<std::string>& way : ways)
        cases.push_back({"actors zeroed, " + test::startName(way), actors, zeroed, way, nullptr, {},
                         "record 0 at byte 0: no fields"});
    // The map has a reader of its own in the editor.
    for (const std::vector<std::string>& way : {ways.front(), ways.back()})
        cases.push_back({"physics map zeroed, " + test::startName(way), physics, zeroed, way, nullptr, {},
                         "0 records of 0 values take at most 4 bytes, not " +
                             std::to_string(test::StagedGameData::original(physics).size())});
    expectEachNamed(cases);
}

TEST(DamagedDataRun, ALevelFileWithoutWhatALevelNeedsOrPastItsSizeEndsTheGameNamingIt)
{
    const std::string actors = "data/level/scrapvale/actors.bin";
    const std::string physics = "data/level/scrapvale/physics.bin";
    const std::vector<std::string> lab = {"--level", "lab_01", "--script", FULL_SPEED_SCRIPT};
    const std::string twoGiB = "2147483647 bytes";
    expectEachNamed({
        {"lab actors zeroed", "data/level/lab_01/actors.bin", zeroed, lab, nullptr, {}, "record 0 at byte 0: no fields"},
        {"actors without the hero", actors, withoutHeroes, LEVEL, nullptr, {},
         "no hero: no record of CLASS_ID 1, 29 or 48 that plays"},
        {"physics map of no records", physics, [](std::string) { return std::string(4, '\0'); }, LEVEL, nullptr, {},
         "no ground: no box among its 0 records"},
        // Sparse: they take no disk, and are refused without being read.
        {"actors of 2 GiB of zeros", actors, {}, LEVEL, nullptr, sparseOf(0x7FFFFFFF),
         "too large: " + twoGiB + ", more than the 16711680 of the most actors a level holds"},
        {"physics map of 2 GiB of zeros", physics, {}, LEVEL, nullptr, sparseOf(0x7FFFFFFF),
         "0 records of 0 values take at most 4 bytes, not 2147483647"},
        {"actors of 4 GiB", actors, {}, LEVEL, nullptr, sparseOf(0x100000000ULL),
         "too large: 4294967296 bytes, more than the 2147483647 a file may hold"},
        {"a folder for the actors", actors, {}, LEVEL, nullptr, folderInstead, "a folder"},
    });
}

// A file of 2^31-1 bytes, the most the opener takes, used to be read whole
// before it was judged: half a minute for the menu font's sprite, 70 s and
// 10 GB of memory for a level's triggers. Each reader refuses it by its size,
// past the most its kind holds, before reading any of it. The physics map's
// counts claim room for all of it; the map's own most still refuses it.
TEST(DamagedDataRun, AFileOfTwoGiBIsRefusedByItsSizeNamingIt)
{
    const std::vector<std::string> lab = {"--level", "lab_01", "--script", FULL_SPEED_SCRIPT};
    const Staging twoGiB = sparseOf(0x7FFFFFFF);
    const Staging mapOfMostCounts = [](test::StagedGameData& game, const std::string& file) {
        game.replace(file, std::string("\xFF\x7F\xFF\x7F", 4));
        std::filesystem::resize_file(game.root() + "/" + file, 0x7FFFFFFF);
    };
    const std::string tooLarge = "too large: 2147483647 bytes, more than the ";
    expectEachNamed({
        {"the menu font's sprite", "data/2d/font_m.bsprite", {}, MAIN_MENU, nullptr, twoGiB,
         tooLarge + "16777216 a sprite holds"},
        {"a level's triggers", "data/level/lab_01/triggers.xml", {}, lab, nullptr, twoGiB,
         tooLarge + "4194304 a level's XML file holds"},
        {"the language table", "data/texts/menustr_en.bin", {}, {}, nullptr, twoGiB,
         tooLarge + "550916 a table of its strings holds"},
        {"a level's background", "data/level/scrapvale/background.bin", {}, LEVEL, nullptr, twoGiB,
         tooLarge + "33554432 a level background holds"},
        {"a physics map of the most counts", "data/level/scrapvale/physics.bin", {}, LEVEL, nullptr,
         mapOfMostCounts, tooLarge + "16777216 a physics map holds"},
        {"the game's script", "data/game_config.lua", {}, {}, nullptr, twoGiB, tooLarge + "131068 a script may hold"},
    });
}

// A file of mode 000, which the player cannot read, is named as such, not as
// missing: a script of the start and a level's file.
TEST(DamagedDataRun, AFileThePlayerCannotReadIsNamedSo)
{
    expectEachNamed({
        {"the game's script", "data/game_config.lua", {}, {}, nullptr, unreadable, "permission denied", true},
        {"the level's actors", "data/level/scrapvale/actors.bin", {}, {"--level", "newScrapvale"}, nullptr,
         unreadable, "permission denied", true},
    });
}

// A script's actions that come after the failure, on the frame the device
// closes and after (a picture, a tap, a key, the mouse, a wait), add nothing:
// the run ends with status 3 and the failure's one line, not with status 1
// and a second line for an action that could not play.
TEST(DamagedDataRun, AScriptThatGoesOnPastTheFailureEndsWithTheFailuresOneLine)
{
    const std::string actors = "data/level/scrapvale/actors.bin";
    const std::vector<std::string> level = {"--level", "newScrapvale", "--script", LEVEL_PAST_THE_FAILURE_SCRIPT};
    const std::vector<std::string> menu = {"--state", "3", "--script", LEVEL_PAST_THE_FAILURE_SCRIPT};
    const std::vector<std::string> editor = {"--editor", "--level", "lab_01", "--script",
                                             EDITOR_PAST_THE_FAILURE_SCRIPT};
    expectEachNamed({
        {"actors cut, in the level's loading", actors, cutInHalf, level, nullptr, {}, {}},
        {"menu font missing, on the menu's first frame", "data/2d/font_m.bsprite", missing, menu, nullptr, {}, {}},
        {"actors zeroed, from the editor's Level menu", actors, zeroed, editor, nullptr, {},
         "record 0 at byte 0: no fields"},
    });
}
