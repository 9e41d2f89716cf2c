// The real game started as a launcher starts it, on a copy of its data with
// one file damaged: it must end with a failing status and a last line that
// names the damaged file (not the sprite or the record that used it) and
// what is wrong with it. A run that ends on the resource error exits with
// status 3 and "game: FILE: WHAT"; a damaged picture of a sprite the game
// cannot do without stops it at a check that names the picture first. The
// levels load at full speed, under a run script that only quits long after.

#include "ScriptedRunSupport.h"

#include "DamagedBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Damage = std::function<std::string(std::string)>;

// The game and its data in a folder under the build tree. The data's files
// are links to the build's own (copies where no link can be made), so a
// damaged file always replaces its link and never writes through it.
class StagedGame
{
public:
    StagedGame()
    {
        const fs::path gameDir = fs::path(GAME_EXECUTABLE).parent_path();
        const fs::path data = gameDir / "data";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
            if (!entry.is_regular_file())
                continue;
            const std::string relative = "data/" + fs::relative(entry.path(), data).generic_string();
            fs::create_directories(fs::path(m_dir.path(relative)).parent_path());
            place(entry.path(), relative);
        }
        // The program finds its data beside the path it was started by.
        place(GAME_EXECUTABLE, "game");
        m_dir.write(FULL_SPEED_SCRIPT, "at 60000 quit\n");
    }

    // A run script that does nothing but end the game long after any
    // damaged file has stopped it: with it the level loads at full speed.
    static constexpr const char* FULL_SPEED_SCRIPT = "quit.txt";

    // Runs the game with the file (relative to the game's folder) damaged,
    // and puts the file back afterwards.
    test::GameRun runWith(const std::string& file, const Damage& damage, const std::vector<std::string>& arguments)
    {
        const fs::path original = fs::path(GAME_EXECUTABLE).parent_path() / file;
        std::ifstream in(original, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(m_dir.path(file));
        std::ofstream(m_dir.path(file), std::ios::binary) << damage(bytes);
        const test::GameRun run =
            test::runGame(arguments, m_dir.root(), "dummy", m_dir.path("game").c_str(), std::chrono::seconds(30));
        fs::remove(m_dir.path(file));
        place(original, file);
        return run;
    }

private:
    void place(const fs::path& from, const std::string& relative)
    {
        std::error_code linkFailed;
        fs::create_hard_link(from, m_dir.path(relative), linkFailed);
        if (linkFailed)
            fs::copy_file(from, m_dir.path(relative));
    }

    test::TempDir m_dir;
};

using test::cutInHalf;
using test::emptied;
using test::flippedAfterHeader;

// A little-endian 32-bit value written over the bytes at offset.
Damage int32At(std::size_t offset, std::uint32_t value)
{
    return [offset, value](std::string bytes) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
}

// The PNG's header chunk claims 65535 x 65535 pixels, with a checksum that
// fits the claim.
std::string hugePicture(std::string bytes)
{
    const std::size_t ihdr = 12; // after the signature and the chunk's length
    for (std::size_t at : {ihdr + 4, ihdr + 8}) {
        bytes[at] = bytes[at + 1] = '\0';
        bytes[at + 2] = bytes[at + 3] = '\xFF';
    }
    const std::uint32_t crc =
        static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + ihdr), 4 + 13));
    for (int i = 0; i < 4; ++i)
        bytes[ihdr + 17 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return bytes;
}

std::string lastLine(const std::string& errors)
{
    std::string text = errors;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

struct DamagedFile
{
    const char* name;
    std::string file;
    Damage damage;
    std::vector<std::string> arguments;
    // Stopped at a check rather than ended on the resource error.
    bool stops = false;
};

// Runs each case in turn and stops at the first that fails: one damaged
// file that passes unnoticed is enough to know, and each run costs seconds.
void expectEachNamed(const std::vector<DamagedFile>& cases)
{
    StagedGame game;
    for (const DamagedFile& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const test::GameRun run = game.runWith(damaged.file, damaged.damage, damaged.arguments);
        const std::string line = lastLine(run.errors);
        ASSERT_FALSE(run.timedOut) << run.errors.substr(0, 2000);
        if (damaged.stops) {
            ASSERT_EQ(run.signal, SIGABRT) << "status " << run.status << "\n" << run.errors.substr(0, 2000);
            ASSERT_EQ(line.rfind(damaged.file + ": ", 0), 0u) << line;
            ASSERT_NE(line.find("Assertion"), std::string::npos) << line;
        } else {
            ASSERT_EQ(run.status, 3) << run.errors.substr(0, 2000);
            ASSERT_EQ(line.rfind("game: " + damaged.file + ": ", 0), 0u) << line;
            ASSERT_GT(line.size(), ("game: " + damaged.file + ": ").size()) << "what is wrong is said";
        }
    }
}

} // namespace

TEST(DamagedDataRun, AStartScreenPictureEndsTheGameNamingIt)
{
    const std::vector<std::string> mainMenu = {"--state", "3"};
    expectEachNamed({
        {"logo cut", "data/ombrel_logo.png", cutInHalf, {}},
        {"logo empty", "data/ombrel_logo.png", emptied, {}},
        {"logo 65535 square", "data/ombrel_logo.png", hugePicture, {}},
        // The logo sprite's own picture, not the sprite, is named.
        {"logo sprite's picture cut", "data/2d/logo_intro.png", cutInHalf, {}, true},
        {"main menu picture flipped", "data/2d/main_menu.png", flippedAfterHeader, mainMenu},
        {"main menu picture cut", "data/2d/main_menu.png", cutInHalf, mainMenu},
    });
}

TEST(DamagedDataRun, ALevelFileEndsTheGameNamingIt)
{
    const std::vector<std::string> level = {"--level", "newScrapvale", "--script", StagedGame::FULL_SPEED_SCRIPT};
    const std::string actors = "data/level/scrapvale/actors.bin";
    const std::string background = "data/level/scrapvale/background.bin";
    expectEachNamed({
        {"actors cut", actors, cutInHalf, level},
        {"actors with a count of 2^31-1", actors, int32At(0, 0x7FFFFFFFu), level},
        {"background cut", background, cutInHalf, level},
        {"background empty", background, emptied, level},
        // The header's material count, then the first material's path length.
        {"background with a huge count", background, int32At(4, 0x7FFFFFFFu), level},
        {"background with a huge path length", background, int32At(12, 0x7FFFFFFFu), level},
        {"triggers cut", "data/level/scrapvale/triggers.xml", cutInHalf, level},
        {"pickups empty", "data/level/scrapvale/bonus.xml", emptied, level},
    });
}

TEST(DamagedDataRun, APictureOfALevelEndsTheGameNamingThePictureNotItsUser)
{
    const std::vector<std::string> level = {"--level", "newScrapvale", "--script", StagedGame::FULL_SPEED_SCRIPT};
    expectEachNamed({
        // Not actors.bin nor the hero's or the dog's sprite.
        {"hero picture cut", "data/2d/qel_all.png", cutInHalf, level},
        {"dog picture cut", "data/2d/lv_scrapvale/dog.png", cutInHalf, level},
        // Not the text effect's sprite, which stops the game without it.
        {"big font cut", "data/2d/font_big.png", cutInHalf, level, true},
    });
}
