/*
 * Runs the content generator on the real project and on small content folders built in temporary
 * directories, then checks the files it wrote, its report and its error text. Most tests follow
 * one path: fill a content folder, generate into a data folder beside it, and look at both
 * results. Several generate again into the same data folder, because reruns and name clashes show
 * only against content that has already been built once. The last two tests go to the script
 * limits, first through the script runner itself and then by starting the generator as a separate
 * program.
 */
#include "contentgen/Generator.h"
#include "contentgen/LuaScripts.h"

#include "lua/LuaTinker.h"
#include "lua/RunWatchdog.h"

#include "ChildProcess.h"
#include "ContentTestSupport.h"
#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace contentgen;
namespace fs = std::filesystem;

namespace {

// Two effects and a music track, so three sound files in all. At 2000 ms the track would be
// refused as an effect, whose limit is 1000, but music may last 10000.
const char* const kTwoSounds = "SOUND_FILES = { { \"SFX/A\", 100 }, { \"SFX/B\", 120 }, { \"MUSIC/m_a\", 2000 } }\n";

// Adds up the output the way the report does. The manifest is left out because the report's total
// does not include it.
std::uintmax_t bytesBelow(const fs::path& root)
{
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().filename() != kManifestName)
            total += entry.file_size();
    }
    return total;
}

// The trigger and pickup files of the project's levels.
int levelXmlFilesIn(const fs::path& content)
{
    int count = 0;
    // Counts from the source folder, so the expected number follows the levels as they change. A
    // level may have both files, one or neither, since a missing file simply counts as 0.
    for (const auto& level : fs::directory_iterator(content / "levels"))
        for (const char* file : {"triggers.xml", "bonus.xml"})
            count += fs::is_regular_file(level.path() / file) ? 1 : 0;
    return count;
}

} // namespace

// Builds the project's own content, so a mistake in any recipe, script or level file that the
// generator refuses fails here with the generator's message.
TEST(Generator, WritesTheProjectDataFolder)
{
    test::TempDir dir;
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(CONTENT_DIR, dir.path("data"), report, error)) << error;

    // A sample from each kind of output rather than the full list. A missing file does not stop
    // the loop, so one run names all that are absent.
    for (const char* file : {"texts/menustr_en.bin", "texts/menustr_jp.bin", "game_config.lua", "level_config.lua",
                             "sound_config.lua", "sounds/SFX/BROWSE.wav", "sounds/MUSIC/m_menu.wav",
                             "2d/stick_buttons.bsprite", "2d/stick_buttons.png", "2d/font_m.bsprite", "2d/font_m.png",
                             "2d/jpfont.bsprite", "2d/jpfont.png", "2d/botton.bsprite", "2d/menu_resource.bsprite",
                             "level/demo/background.bin", "level/demo/demo_scenery.png",
                             "level/scrapvale/background.bin", "level/scrapvale/triggers.xml",
                             "level/scrapvale/bonus.xml", "2d/font_big.bsprite", "2d/cow.bsprite",
                             "2d/lumora.bsprite", "2d/tutorial_01.png", "2d/qel_all.bsprite", "2d/qel_all.png",
                             "2d/indicator.bsprite", "2d/qel_shoot_effect.bsprite", "2d/qel_hurt_05.bsprite",
                             "level/scrapvale/actors.bin", "2d/qel_body.bsprite", "level/mindrook/actors.bin",
                             "level/mindrook/physics.bin", "level/mindrook/triggers.xml",
                             "level/mindrook/background.bin", "level/lab_01/actors.bin",
                             "level/lab_01/physics.bin", "level/lab_01/triggers.xml",
                             "level/lab_01/background.bin", "level/thorn_shaft/actors.bin",
                             "level/thorn_shaft/physics.bin", "level/thorn_shaft/triggers.xml",
                             "level/thorn_shaft/bonus.xml", "level/thorn_shaft/background.bin",
                             "level/lab_01/lab_halls.png",
                             "ombrel_logo.png", "2d/qel_logo_iphone.bsprite", "2d/level_junk.tga",
                             "2d/level_thorn.tga", "2d/mask.tga", "2d/lock.tga", "2d/level_select.bsprite"})
        EXPECT_TRUE(fs::is_regular_file(dir.path("data/") + file)) << file;
    // One string file for each of the six languages, and in the next check the three configuration
    // scripts.
    EXPECT_EQ(report.stringFiles, 6);
    EXPECT_EQ(report.scriptFiles, 3);
    // Kinds that grow with the project are only required to be there. The picture and font counts
    // further down are exact and must be changed whenever one is added or removed.
    EXPECT_GT(report.effectFiles, 0);
    EXPECT_GT(report.musicFiles, 0);
    EXPECT_GT(report.spriteFiles, 0);
    // A sprite brings at least one sheet, so there can be no fewer images than sprite files.
    EXPECT_GE(report.spriteImages, report.spriteFiles);
    EXPECT_EQ(report.pictureFiles, 16);
    EXPECT_EQ(report.fontFiles, 5);
    EXPECT_GT(report.backgroundFiles, 0);
    EXPECT_GE(report.backgroundImages, report.backgroundFiles);
    EXPECT_GT(report.actorFiles, 0);
    EXPECT_GT(report.physicsFiles, 0);
    EXPECT_EQ(report.levelXmlFiles, levelXmlFilesIn(CONTENT_DIR));
    EXPECT_GE(report.levelXmlFiles, 2);
    // The data folder starts out empty, so every output counts as written. Fonts count twice, for
    // their sprite and their sheet, while a picture is a single file. A new kind of output needs a
    // term here.
    EXPECT_EQ(report.writtenFiles, 6 + 3 + report.effectFiles + report.musicFiles + report.spriteFiles
                                       + report.spriteImages + report.pictureFiles + 2 * report.fontFiles + report.backgroundFiles
                                       + report.backgroundImages + report.actorFiles + report.physicsFiles
                                       + report.levelXmlFiles);
    EXPECT_EQ(report.totalBytes, bytesBelow(dir.path("data")));
    // The level's XML files go over unchanged.
    for (const char* file : {"triggers.xml", "bonus.xml"}) {
        // Both files are read as binary, so a changed line end would show up as a difference.
        std::ifstream source(std::string(CONTENT_DIR) + "/levels/scrapvale/" + file, std::ios::binary);
        std::ifstream written(dir.path("data/level/scrapvale/") + file, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being read as the
        // declaration of a function.
        const std::string a((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        const std::string b((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        // Without this, two files that could not be opened would compare as equal.
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, b) << file;
    }
}

// The script ends in a comment with no line end, so a copy that tidied the end of the file would
// differ.
TEST(Generator, ScriptsAreCopiedByteForByte)
{
    test::TempDir dir;
    const std::string script = kTwoSounds + std::string("-- trailing comment without a line end");
    test::writeContent(dir, script);
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), report, error)) << error;
    std::string copied;
    std::ifstream in(dir.path("data/sound_config.lua"), std::ios::binary);
    copied.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, script);
}

// Three builds go into the same data folder: a first one, one with nothing changed and one with a
// sound taken away. Each gets its own report, so the counts belong to that build alone.
TEST(Generator, RerunRewritesOnlyChangesAndRemovesOnlyItsOwnStaleFiles)
{
    test::TempDir dir;
    test::writeContent(dir, kTwoSounds);
    GenerateReport first;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), first, error)) << error;
    // Six string files, three scripts and three sounds.
    EXPECT_EQ(first.writtenFiles, 6 + 3 + 3);
    // A file the generator never wrote, inside its own output folder. It must outlast the build
    // that removes a stale sound.
    const std::string foreign = dir.write("data/update/patch.zip", "not ours");

    GenerateReport unchanged;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), unchanged, error)) << error;
    // Files whose content would stay the same are not written again, and the report counts only
    // real writes.
    EXPECT_EQ(unchanged.writtenFiles, 0);
    EXPECT_EQ(unchanged.removedFiles, 0);

    // Drops SFX/B and leaves the other two entries as they were, so their sound files need no
    // rewriting.
    test::writeContent(dir, "SOUND_FILES = { { \"SFX/A\", 100 }, { \"MUSIC/m_a\", 2000 } }\n");
    GenerateReport smaller;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), smaller, error)) << error;
    EXPECT_EQ(smaller.writtenFiles, 1); // the sound script itself
    // The one removal is B.wav, which the new list no longer names.
    EXPECT_EQ(smaller.removedFiles, 1);
    EXPECT_FALSE(fs::exists(dir.path("data/sounds/SFX/B.wav")));
    EXPECT_TRUE(fs::exists(dir.path("data/sounds/SFX/A.wav")));
    EXPECT_TRUE(fs::exists(foreign));
}

// Each case puts one faulty file into content that is otherwise complete. The build must fail,
// give the expected message and leave no data folder behind.
TEST(Generator, ContentErrorsStopTheBuildBeforeAnythingIsWritten)
{
    // The comment marks and the line end come on top of the limit, which makes the script four
    // bytes too long.
    const std::string tooLong = "-- " + std::string(kMaxScriptBytes, 'x') + "\n";
    struct Case
    {
        const char* name;
        // The file may replace one that the small content already has, such as a script, or add a
        // new one, such as a sprite recipe.
        const char* file;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"string table missing a row", "content/texts/menustr.tsv", test::smallStringTable(537),
         "string 537 is missing"},
        {"script syntax error", "content/scripts/level_config.lua", "function (", "level_config.lua: line 1:"},
        {"script runtime error", "content/scripts/game_config.lua", "error('tuning broken')", "tuning broken"},
        // Under the game's limits, as the game runs it.
        {"script that never ends", "content/scripts/game_config.lua", "while true do end",
         "game_config.lua: line 1: ran past the limit of 100000000 instructions"},
        {"script that grows without end", "content/scripts/game_config.lua",
         "local t = {}\nwhile true do t[#t + 1] = {} end", "game_config.lua: ran past the limit of 64 MiB of memory"},
        {"level name longer than the game takes", "content/scripts/level_config.lua",
         "function GetLevelNumber() return 1 end\n"
         "function GetLevelInfo(i) return { en_name = string.rep('x', 256) } end\n",
         "GetLevelInfo(1) gives en_name of 256 bytes, more than the 255 a name may hold"},
        {"empty script", "content/scripts/game_config.lua", "", "refuses an empty script"},
        {"race tuning missing a key", "content/scripts/game_config.lua",
         "function SpaceObjectCfg() return { HUD_WHOLE_DISTANCE = -37000 } end",
         "SpaceObjectCfg() lacks the key SPACE_CAMERA_MAX_DISTANCE"},
        {"oversized script", "content/scripts/game_config.lua", tooLong, "reads at most 131068"},
        {"no sound list", "content/scripts/sound_config.lua", "-- nothing\n", "SOUND_FILES is not a table"},
        {"sound entry without a length", "content/scripts/sound_config.lua", "SOUND_FILES = { { \"SFX/A\" } }",
         "is not {name, length}"},
        {"sound listed twice", "content/scripts/sound_config.lua",
         "SOUND_FILES = { { \"SFX/A\", 10 }, { \"SFX/A\", 20 } }", "listed twice"},
        {"sound name leaving the folder", "content/scripts/sound_config.lua", "SOUND_FILES = { { \"../A\", 10 } }",
         "cannot be a file name"},
        {"effect too long", "content/scripts/sound_config.lua", "SOUND_FILES = { { \"SFX/A\", 1001 } }",
         "from 1 to 1000 ms"},
        {"music too long", "content/scripts/sound_config.lua", "SOUND_FILES = { { \"MUSIC/m\", 10001 } }",
         "from 1 to 10000 ms"},
        {"fractional length", "content/scripts/sound_config.lua", "SOUND_FILES = { { \"SFX/A\", 10.5 } }",
         "whole length"},
        {"sprite recipe placing a missing frame", "content/sprites/lv02/pad.sprite",
         "image pad.png 16 16\nmodule m 0 0 4 4\nframe 0 f\n  place frame g 0 0\n",
         "sprites/lv02/pad.sprite:4: unknown frame 'g'"},
        {"actor with an unknown field", "content/levels/town/actors.txt", "actor\nCLASS_ID 1\nSPEED 4\n",
         "levels/town/actors.txt:3: unknown field 'SPEED'"},
        {"font recipe without a size", "content/fonts/small.font", "face DejaVuSans.ttf\n", "small.font: a font needs"},
        {"font face not installed", "content/fonts/small.font", "face NoSuchFace.ttf\nsize 12\n",
         "face NoSuchFace.ttf is not installed"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so neither the fault nor any output of one can affect the
        // next.
        test::TempDir dir;
        test::writeContent(dir, kTwoSounds);
        dir.write(c.file, c.text);
        GenerateReport report;
        std::string error;
        EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // Even the folder itself must be absent. All content is therefore checked before the first
        // write, and a failed build cannot leave a mixture of old and new files.
        EXPECT_FALSE(fs::exists(dir.path("data"))) << c.name;
    }
}

// content/sprites/<path>.sprite becomes data/2d/<path>.bsprite with its
// sheets beside it; sheets of one folder must not share a name.
TEST(Generator, SpritesKeepTheirFoldersAndTheirSheetsApart)
{
    // Both sprites use this recipe and so the same sheet name, which is allowed because they lie
    // in different folders.
    const std::string recipe = "image sheet.png 16 16\nmodule m 0 0 4 4\n  box 0 0 4 4 fill #ffffff\n";
    test::TempDir dir;
    test::writeContent(dir, kTwoSounds);
    dir.write("content/sprites/top.sprite", recipe);
    dir.write("content/sprites/lv02/bg_space.sprite", recipe);
    // Only files ending in .sprite are taken as recipes; this one must be neither parsed nor
    // copied.
    dir.write("content/sprites/lv02/notes.txt", "not a recipe");
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), report, error)) << error;
    for (const char* file : {"2d/top.bsprite", "2d/sheet.png", "2d/lv02/bg_space.bsprite", "2d/lv02/sheet.png"})
        EXPECT_TRUE(fs::is_regular_file(dir.path("data/") + file)) << file;
    EXPECT_FALSE(fs::exists(dir.path("data/2d/lv02/notes.txt")));
    EXPECT_EQ(report.spriteFiles, 2);
    EXPECT_EQ(report.spriteImages, 2);

    // A second recipe in lv02 with the same sheet name would overwrite the sheet of bg_space, so
    // the build must refuse it.
    dir.write("content/sprites/lv02/other.sprite", recipe);
    EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error));
    EXPECT_NE(error.find("other.sprite: image sheet.png is written by another sprite too"), std::string::npos)
        << error;
}

// content/pictures/<name>.picture becomes data/<image name>: its first
// module's pixels, without a sprite file.
TEST(Generator, PicturesAreTheirFirstModuleUnderTheirImageNameAtTheTop)
{
    // The first module is a red 6 by 4 area at (2, 1) of a 16 by 16 sheet, and the second is
    // green. The size of the result shows whether the module was cut out, and its colour shows
    // which module it was.
    const std::string recipe = "image shown.png 16 16\nmodule page 2 1 6 4\n  box 0 0 6 4 fill #ff0000\n"
                               "module other 8 8 4 4\n  box 0 0 4 4 fill #00ff00\n";
    test::TempDir dir;
    test::writeContent(dir, kTwoSounds);
    dir.write("content/pictures/title.picture", recipe);
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), report, error)) << error;
    EXPECT_EQ(report.pictureFiles, 1);
    EXPECT_FALSE(fs::exists(dir.path("data/2d/title.bsprite")));
    EXPECT_FALSE(fs::exists(dir.path("data/title.bsprite")));
    std::ifstream in(dir.path("data/shown.png"), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const RgbaImage picture = test::decodePng(bytes);
    ASSERT_EQ(picture.Width, 6u);
    ASSERT_EQ(picture.Height, 4u);
    // Steps through the pixels four bytes at a time. Full red without green rules out the second
    // module, and full alpha rules out the empty part of the sheet.
    for (std::size_t i = 0; i < picture.Pixels.size(); i += 4) {
        EXPECT_EQ(picture.Pixels[i], 255) << "red, pixel " << i / 4;
        EXPECT_EQ(picture.Pixels[i + 1], 0) << "pixel " << i / 4;
        EXPECT_EQ(picture.Pixels[i + 3], 255) << "pixel " << i / 4;
    }

    // The same recipe under another name asks for shown.png again. The error is laid on
    // title.picture, the earlier file, not on the one just added.
    dir.write("content/pictures/again.picture", recipe);
    EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error));
    EXPECT_NE(error.find("title.picture: shown.png is written by another picture too"), std::string::npos) << error;
}

// A sprite recipe may name the file it is written as; no two sprites may
// write the same one.
TEST(Generator, ASpriteIsWrittenUnderTheNameItsRecipeGives)
{
    test::TempDir dir;
    test::writeContent(dir, kTwoSounds);
    // The recipe's first line renames only the sprite file. The sheet keeps the name from the
    // image line, as the check on intro.png shows.
    dir.write("content/sprites/intro.sprite",
              "writes shown_name.bsprite\nimage intro.png 16 16\nmodule m 0 0 4 4\n  box 0 0 4 4 fill #ffffff\n");
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), report, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(dir.path("data/2d/shown_name.bsprite")));
    EXPECT_TRUE(fs::is_regular_file(dir.path("data/2d/intro.png")));
    EXPECT_FALSE(fs::exists(dir.path("data/2d/intro.bsprite")));

    // This recipe gives no name, so it falls back on its own file name, which intro.sprite has
    // already claimed. Its sheet is called other.png so that the sprite file is the only clash.
    dir.write("content/sprites/shown_name.sprite",
              "image other.png 16 16\nmodule m 0 0 4 4\n  box 0 0 4 4 fill #ffffff\n");
    EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error));
    EXPECT_NE(error.find("2d/shown_name.bsprite is written by another sprite too"), std::string::npos) << error;
}

// content/fonts/<name>.font becomes data/2d/<name>.bsprite and <name>.png,
// which no sprite may write as well.
TEST(Generator, FontsLandBesideTheSpritesWithoutTakingTheirFiles)
{
    test::TempDir dir;
    test::writeContent(dir, kTwoSounds);
    // Naming a few digits keeps the font small; the characters every font needs come on top of
    // them.
    dir.write("content/fonts/small.font", "face DejaVuSans.ttf\nsize 12\ncharacters text \"0123\"\n");
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), report, error)) << error;
    EXPECT_EQ(report.fontFiles, 1);
    EXPECT_TRUE(fs::is_regular_file(dir.path("data/2d/small.bsprite")));
    EXPECT_TRUE(fs::is_regular_file(dir.path("data/2d/small.png")));

    // The sheet has a different name, so only small.bsprite is claimed twice. The error names the
    // font, although the sprite was added later.
    dir.write("content/sprites/small.sprite", "image other.png 16 16\nmodule m 0 0 4 4\n  box 0 0 4 4 fill #ffffff\n");
    EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error));
    EXPECT_NE(error.find("small.font: 2d/small.bsprite or 2d/small.png is written by another sprite or font"),
              std::string::npos)
        << error;
}

// Two things can be missing: the whole content folder, or one required script in a folder that is
// otherwise complete. The second message must name the script.
TEST(Generator, MissingContentIsReported)
{
    test::TempDir dir;
    GenerateReport report;
    std::string error;
    EXPECT_FALSE(generateContent(dir.path("nowhere"), dir.path("data"), report, error));
    EXPECT_NE(error.find("no content folder"), std::string::npos) << error;

    test::writeContent(dir, kTwoSounds);
    fs::remove(dir.path("content/scripts/level_config.lua"));
    EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_NE(error.find("level_config.lua"), std::string::npos) << error;
}

// Pads a one-line script to exactly the limit, which must run, and then adds one byte, which must
// be refused. The padding falls inside a comment, so only the length of the script changes.
TEST(ScriptRunner, ScriptOfTheLargestSizeTheGameReadsRuns)
{
    ScriptRunner runner;
    std::string error;
    std::string script = "x = 1 -- ";
    script.resize(kMaxScriptBytes, 'x');
    EXPECT_TRUE(runner.run("big.lua", script, error)) << error;
    script += 'x';
    EXPECT_FALSE(runner.run("big.lua", script, error));
}

// The build's own program, as the build runs it, on a script stuck inside
// one call of the string library, where no error can stop it: the watchdog
// ends the program within the game's time limit and its grace, with one line
// naming the script, and the build fails; nothing is written.
TEST(GeneratorProgram, AScriptStuckInALibraryCallFailsTheBuildNamingIt)
{
    test::TempDir dir;
    test::writeContent(dir, kTwoSounds);
    // The text has no b, so the match can never succeed, and the four lazy parts try every way of
    // dividing up 20000 letters before giving up. All of that happens within a single call, where
    // the instruction limit seen in the earlier cases does not end it.
    dir.write("content/scripts/level_config.lua", "local s = string.rep('a', 20000):find('.-.-.-.-b')\n");
    // The child writes its standard error into the second end, and the test reads it from the
    // first.
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        close(errors[1]);
        // Far past the limit, in the program's own time.
        const rlimit processor = {30, 31};
        // A last resort should the watchdog not act: the system signals the child after 30 seconds
        // of processor time and kills it after 31. The limit stays in force across the exec that
        // follows.
        setrlimit(RLIMIT_CPU, &processor);
        const std::string content = dir.path("content");
        const std::string data = dir.path("data");
        // The argument list must end in a null pointer, and the cast gives it pointer type, since
        // a variadic call converts nothing by itself.
        execl(CONTENTGEN_EXECUTABLE, CONTENTGEN_EXECUTABLE, content.c_str(), data.c_str(), static_cast<char*>(nullptr));
        // Reached only if the program could not be started. Leaving this way skips the exit
        // handlers and buffers copied from the test process, and the 127 then fails the check for
        // exit status 1.
        _exit(127);
    }
    // The test's own copy of the writing end must go, or the read below would never see the end of
    // the stream, even after the child has exited.
    close(errors[1]);
    // One deadline covers both the reading and the wait for the child, so together they take no
    // more than two minutes.
    const auto deadline = test::ChildClock::now() + std::chrono::minutes(2);
    std::string said;
    // The output is read before waiting for the child, because a child blocked on a full pipe
    // could not exit.
    EXPECT_TRUE(test::readToEnd(errors[0], deadline, said)) << "the program's standard error did not close";
    close(errors[0]);
    int status = 0;
    rusage usage{};
    ASSERT_TRUE(test::endedWithin(child, std::chrono::milliseconds(test::msUntil(deadline)), status, &usage))
        << "the program did not end within 2 minutes";
    // An end by signal, such as the one from the processor limit above, is reported with its
    // number and whatever the program had said by then.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << ": " << said;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Compares the whole output, so one further line, or a message given twice, would fail.
    EXPECT_EQ(said, "contentgen: level_config.lua: ran past the limit of 2 seconds of processor time\n");
    // Adds user and system time, each in seconds plus microseconds. Processor time is measured
    // rather than elapsed time, so waiting on a busy machine does not count.
    const double seconds = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6 +
                           static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    // The limit and its grace, with 2 seconds to spare for starting up and for the rest of the
    // program's work.
    EXPECT_LT(seconds, lua_tinker::TIME_LIMIT_SECONDS + lua_tinker::WATCHDOG_GRACE_SECONDS + 2.0);
    EXPECT_FALSE(fs::exists(dir.path("data")));
}
