/*
 * Runs the generated configuration, level and sound scripts together in one Lua state and compares
 * their answers with the names, key lists and files the game needs. Each test gets a fresh state
 * from the fixture, and the helpers call the scripts' global functions in it. Helpers pop what
 * they push, which matters to the tests that keep a table on top of the stack while they call
 * them. The sound list is also read through the generator's own script runner, so that its lengths
 * can be held against the script's lookups and the WAV headers.
 */
#include "contentgen/Generator.h"
#include "contentgen/LuaScripts.h"

#include "ContentTestSupport.h"
#include "GeneratedFiles.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace contentgen;

namespace {

using test::projectData;

// The generated scripts run in a fresh state in the game's order.
class GeneratedScripts : public ::testing::Test
{
protected:
    // A fatal failure here skips the test's body, but googletest still calls TearDown, so the
    // state is closed in that case too.
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        for (const char* name : {"game_config.lua", "level_config.lua", "sound_config.lua"}) {
            const auto file = projectData().find(name);
            // The iterator is checked before it is followed; a script that was not generated ends
            // the set-up here.
            ASSERT_NE(file, projectData().end()) << name;
            const std::vector<std::uint8_t>& text = file->second;
            ASSERT_FALSE(text.empty()) << name;
            ASSERT_LE(text.size(), 131068u) << name;
            // Loading only compiles the text and leaves a function on the stack, which the
            // protected call then runs. If loading fails there is an error message in its place,
            // so the call is skipped and the status set to 1.
            const int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(text.data()), text.size(), name) != 0
                ? 1
                : lua_pcall(L, 0, 0, 0);
            // Both ways of failing leave their message on top of the stack, and it is read only
            // when the check fails. A successful run returns nothing, so the stack is empty again
            // for the next script.
            ASSERT_EQ(status, 0) << name << ": " << lua_tostring(L, -1);
        }
    }

    void TearDown() override { lua_close(L); }

    // Asks the script for the size of a bank. A failed call is recorded without stopping the test,
    // because a function that returns a value cannot use a fatal check.
    int sfxCount(const std::string& bank)
    {
        lua_getglobal(L, "GetSFXCount");
        lua_pushstring(L, bank.c_str());
        EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0);
        const int count = static_cast<int>(lua_tointeger(L, -1));
        // A protected call leaves exactly one value here, the result or the error, so one pop
        // balances the stack in both cases.
        lua_pop(L, 1);
        return count;
    }

    // The bank's names for i = 1 .. count + 1; the last must be nil.
    std::vector<std::string> bankNames(const std::string& bank)
    {
        std::vector<std::string> names;
        // The count sets the range of the loop: for a bank of 3 the script is asked for entries 1
        // to 4, and the answer to 4 shows whether the count is too small.
        const int count = sfxCount(bank);
        for (int i = 1; i <= count + 1; ++i) {
            lua_getglobal(L, "GetSFXFileNames");
            lua_pushstring(L, bank.c_str());
            lua_pushinteger(L, i);
            EXPECT_EQ(lua_pcall(L, 2, 1, 0), 0);
            if (i <= count) {
                EXPECT_EQ(lua_type(L, -1), LUA_TSTRING) << bank << " entry " << i;
                // An entry that is no string is kept as an empty name, so the list still has as
                // many names as the count. The text is copied into the list before the pop below,
                // after which Lua may free it.
                names.push_back(lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
            } else {
                EXPECT_TRUE(lua_isnil(L, -1)) << bank << " has more entries than GetSFXCount says";
            }
            lua_pop(L, 1);
        }
        return names;
    }

    // What the script knows of one sound. Known sounds have bank and sound numbers from 1 up and a
    // duration in milliseconds; an unknown name gives -1, -1 and 0.
    struct Info
    {
        int bank;
        int sound;
        int duration;
    };

    Info infoByName(const std::string& name)
    {
        lua_getglobal(L, "GetInfoByName");
        lua_pushstring(L, name.c_str());
        EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0);
        Info info{};
        // The two arrays are paired by position, so a field added to one needs its key at the same
        // place in the other.
        int* fields[] = {&info.bank, &info.sound, &info.duration};
        const char* keys[] = {"BankID", "SoundID", "Duration"};
        for (int k = 0; k < 3; ++k) {
            // The field is pushed above the table and popped again, so the table is back on top
            // for the next key. A field the table lacks reads as 0.
            lua_getfield(L, -1, keys[k]);
            *fields[k] = static_cast<int>(lua_tointeger(L, -1));
            lua_pop(L, 1);
        }
        // This last pop removes the table itself.
        lua_pop(L, 1);
        return info;
    }

    // Reads the script's sound list without the fixture's state: a separate runner executes
    // sound_config.lua alone. The tests can then compare two independent readings of the same
    // script.
    std::vector<SoundFile> soundFiles()
    {
        ScriptRunner runner;
        std::string error;
        const std::vector<std::uint8_t>& text = projectData().at("sound_config.lua");
        EXPECT_TRUE(runner.run("sound_config.lua", std::string(text.begin(), text.end()), error)) << error;
        std::vector<SoundFile> sounds;
        EXPECT_TRUE(runner.readSoundFiles(sounds, error)) << error;
        return sounds;
    }

    // Made in SetUp and closed in TearDown; the helpers share it, and each leaves its stack at the
    // height it found.
    lua_State* L = nullptr;
};

// The banks of the levels the game names, and the sounds it plays by name.
const char* const kLevelBanks[] = {"newScrapvale", "fyrn_1", "fyrn_2", "skarnixBoss", "underWater_1", "underWater_2",
                                   "bungee_01", "bungee_02", "bungee_03", "lab_01", "lab_03", "tibbet", "organ",
                                   "thorn_01", "thorn_02", "end", "mindrook", "space_1", "space_4", "space_7"};

// These are full names and are looked for in the ALL_LEVEL bank alone.
const char* const kMenuSounds[] = {"SFX/BROWSE", "SFX/MENUOK", "SFX/WORMHOP2", "SFX/BROWSELEVEL", "SFX/GROOVY1",
                                   "SFX/MENUBAR", "SFX/DEVILPOP", "SFX/DOGGIE", "SFX/OHYEAH1"};

// These names lack their folder; the test that uses them puts "SFX/" in front.
const char* const kEffects[] = {
    "AAOW", "ATOM", "BENJI", "BIGMON2", "BLACKMONSTER", "BOINK", "BONEBITE", "BONK8", "BROWSE", "BROWSELEVEL",
    "BUBBLES1", "BUBBLES2", "BUBBLES3", "BUBBLES4", "BUZZ1", "BUZZ2", "BUZZARD2", "CACKLE2", "CAGE", "CAT", "CHICKEN1",
    "CHICKEN2", "CLOSE2", "CRASH1", "CRASH2", "CRASH3", "DEMON", "DEVILPOP", "DIZZY", "DOGGIE", "DRIP1", "DRIP2",
    "DRIP3", "DRIP4", "DRIP5", "ELECTRICBUZZ", "EXPLOSION", "FALL", "FAN", "FART4", "FAT1", "FIDO", "FIRE", "GIGGLE",
    "GLASS1", "GLASS2", "GLASS3", "GREENAPPEARS", "GROOVY1", "GRUNT2", "GUN1", "HEART", "HEART2", "HELICOPTER",
    "HONKHIT", "KISS1", "LASSIE", "LAUGH3", "MENUBAR", "MENUOK", "METALHIT", "METALHIT2", "METALHIT3", "MOO3", "MOOX",
    "OHYEAH1", "OUCH1", "OW1", "OW5", "PAPER", "PLASMA1", "PLASMAGUN", "PUKE5", "PYOONG", "RINTINTN", "ROCKET",
    "RUBRSNP2", "SCOOTER2", "SCREAM4X", "SCREAMLOW", "SHINE", "SLIP", "SONAR", "SPLOCH", "TELEPORT1", "TELEPORT2",
    "TIBBETCRY", "TRASH", "TUBE", "WARNING", "WHIP2", "WOAHNELI", "WORMHOP", "WORMHOP2", "YEEHAW1", "YIPP", "YIPPEE2"};

// Music is looked up by name and by file, and is not required to be in a bank.
const char* const kMusic[] = {"MUSIC/m_menu", "MUSIC/m_win", "MUSIC/m_lose", "MUSIC/m_ending"};

// Checks one sound's file, so that "SFX/FAN" is looked for as "sounds/SFX/FAN.wav". Its fatal
// checks leave only this function, and a caller's loop goes on with the next sound.
void expectMixerWav(const std::string& name, int durationMs)
{
    const auto file = projectData().find("sounds/" + name + ".wav");
    ASSERT_NE(file, projectData().end()) << name;
    const test::WavInfo info = test::readWavHeader(file->second);
    // The other header fields are compared only once the header has been accepted as valid.
    ASSERT_TRUE(info.valid) << name;
    EXPECT_EQ(info.format, 1) << name;
    EXPECT_EQ(info.rate, 16000u) << name;
    EXPECT_EQ(info.channels, 1) << name;
    EXPECT_EQ(info.bits, 16) << name;
    // At 16000 samples a second a millisecond is 16 samples of 2 bytes, so a sound of 250 ms must
    // hold exactly 8000 bytes of data. Padding or a rounded length would fail.
    EXPECT_EQ(info.dataBytes, static_cast<std::uint32_t>(durationMs) * 16u * 2u) << name;
}

TEST_F(GeneratedScripts, LevelTableFunctionsAreDefined)
{
    // Reading a global that does not exist pushes nil, so a missing function fails the check and
    // the pop still fits.
    for (const char* name : {"GetLevelNumber", "GetLevelInfo", "GetLevelDifficulty", "GetForegroundAnimNum",
                             "GetForegroundProperty"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_isfunction(L, -1)) << name;
        lua_pop(L, 1);
    }
    lua_getglobal(L, "GetLevelNumber");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_TRUE(lua_isnumber(L, -1));
    // Zero levels are accepted here; only a negative number fails.
    EXPECT_GE(lua_tointeger(L, -1), 0);
    lua_pop(L, 1);
}

TEST_F(GeneratedScripts, TheCameraTuningGivesEveryKeyANonZeroNumber)
{
    // A zero speed or shake interval would leave the camera still.
    lua_getglobal(L, "CameraCfg");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_istable(L, -1));
    for (const char* key : {"SHAKE_INTERVAL", "CAMERA_TARGET_OFFSET_Y", "CAMERA_SPEED_MAX_X", "CAMERA_SPEED_MAX_Y",
                            "CAMERA_SPEED_MIN_X", "CAMERA_SPEED_MIN_Y", "CAMERA_SPEED_COEFFICIENT_X",
                            "CAMERA_SPEED_COEFFICIENT_Y", "CAMERA_SPEED_FOLLOW_ACTOR_X", "CAMERA_SPEED_FOLLOW_ACTOR_Y"}) {
        lua_getfield(L, -1, key);
        EXPECT_TRUE(lua_isnumber(L, -1)) << key;
        // Negative numbers pass. A missing key reads as 0 and so fails both checks.
        EXPECT_NE(lua_tonumber(L, -1), 0.0) << key;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

TEST_F(GeneratedScripts, AllLevelBankCountMatchesItsFileNames)
{
    const std::vector<std::string> names = bankNames("ALL_LEVEL");
    // The probe past the last entry happens inside bankNames, so this test also catches a bank
    // with more names than its count.
    EXPECT_EQ(static_cast<int>(names.size()), sfxCount("ALL_LEVEL"));
    EXPECT_FALSE(names.empty());
}

TEST_F(GeneratedScripts, EveryLevelBankListsSoundsThatHaveFiles)
{
    for (const char* bank : kLevelBanks) {
        const std::vector<std::string> names = bankNames(bank);
        // An empty bank would pass the loop below without a single check, so it is refused first.
        EXPECT_FALSE(names.empty()) << bank;
        for (const std::string& name : names)
            EXPECT_EQ(projectData().count("sounds/" + name + ".wav"), 1u) << bank << ": " << name;
    }
    // An unknown bank must answer 0 and not raise an error, which sfxCount would record as a
    // failure.
    EXPECT_EQ(sfxCount("no such bank"), 0);
}

TEST_F(GeneratedScripts, EverySoundOfTheScriptHasAMixerReadyWavOfItsLength)
{
    const std::vector<SoundFile> sounds = soundFiles();
    // Without this check an empty list would let the loop pass with nothing tested.
    ASSERT_FALSE(sounds.empty());
    for (const SoundFile& sound : sounds) {
        expectMixerWav(sound.name, sound.lengthMs);
        // The second reading comes from the fixture's state and must agree with the list on the
        // length, and with the WAV through the call above.
        const Info info = infoByName(sound.name);
        EXPECT_GE(info.bank, 1) << sound.name;
        EXPECT_GE(info.sound, 1) << sound.name;
        EXPECT_EQ(info.duration, sound.lengthMs) << sound.name;
    }
    // The loop has shown that each listed sound has a file, so equal totals mean that no file
    // under "sounds/" is left out of the script's list. The prefix compared is 7 characters long.
    std::size_t wavs = 0;
    for (const auto& file : projectData())
        wavs += file.first.compare(0, 7, "sounds/") == 0 ? 1 : 0;
    EXPECT_EQ(wavs, sounds.size());
}

TEST_F(GeneratedScripts, UnknownSoundHasNoBankAndNoLength)
{
    // The expected -1 cannot be mistaken for a real bank or sound, since those are numbered from
    // 1.
    const Info info = infoByName("SFX/NOT_A_SOUND");
    EXPECT_EQ(info.bank, -1);
    EXPECT_EQ(info.sound, -1);
    EXPECT_EQ(info.duration, 0);
}

TEST_F(GeneratedScripts, EverySoundTheGamePlaysIsInABankWithAFile)
{
    // The order of filling matters: the menu sounds are checked while the set holds only the
    // shared bank. Were the level banks added first, a menu sound found only in a level bank would
    // pass.
    std::set<std::string> banked;
    for (const std::string& name : bankNames("ALL_LEVEL"))
        banked.insert(name);
    // The splash and the menus load only the shared bank.
    for (const char* name : kMenuSounds)
        EXPECT_EQ(banked.count(name), 1u) << name;
    // Banks may share sounds; the set keeps each name once.
    for (const char* bank : kLevelBanks) {
        for (const std::string& name : bankNames(bank))
            banked.insert(name);
    }
    for (const char* effect : kEffects) {
        const std::string name = std::string("SFX/") + effect;
        EXPECT_EQ(banked.count(name), 1u) << name;
        EXPECT_EQ(projectData().count("sounds/" + name + ".wav"), 1u) << name;
    }
    for (const char* music : kMusic) {
        // A track the script does not know comes back with length 0, which the minimum of 1000 ms
        // below refuses.
        const Info info = infoByName(music);
        expectMixerWav(music, info.duration);
        EXPECT_GE(info.duration, 1000) << music;
    }
}

// The first level, level 1 after the rival's arena, names the level files
// under data/level/scrapvale/, the generated actor file among them, a sound
// bank the sound script defines and music that has a file.
TEST_F(GeneratedScripts, TheFirstLevelNamesItsFilesAndABankThatExists)
{
    lua_getglobal(L, "GetLevelInfo");
    lua_pushinteger(L, 2);
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_istable(L, -1));
    // Both lambdas read from whichever table is on top of the stack and restore it, so they serve
    // the level's table first and the difficulty table later. The substitute text shows up in the
    // failure message when a key is missing.
    const auto text = [this](const char* key) {
        lua_getfield(L, -1, key);
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
        lua_pop(L, 1);
        return value;
    };
    // A missing number becomes -1, which lies outside each value and range this test expects.
    const auto number = [this](const char* key) {
        lua_getfield(L, -1, key);
        const lua_Number value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
        lua_pop(L, 1);
        return value;
    };
    int keys = 0;
    // A nil key starts the walk over the table; each lua_next takes the last key and pushes the
    // next key with its value.
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // The value goes first, which leaves the key on top, both for the test below and for the
        // next step of the walk.
        lua_pop(L, 1);
        // The type is tested before the key is read as text, because lua_tostring turns a number
        // into a string in place and would confuse lua_next. "difficulty" is not counted, so the
        // table may hold it or not.
        if (lua_type(L, -1) == LUA_TSTRING && std::string(lua_tostring(L, -1)) != "difficulty")
            ++keys;
    }
    EXPECT_EQ(keys, 22);
    EXPECT_EQ(text("en_name"), "newScrapvale");
    // Its card's colour, should its picture be lost, is an opaque one.
    EXPECT_GE(number("card_colour"), 0xFF000000u);
    // The two bounds fix the top byte at FF and leave the other three free: 0xFF102030 passes and
    // 0x80FFFFFF does not.
    EXPECT_LE(number("card_colour"), 0xFFFFFFFFu);
    EXPECT_EQ(number("ltype"), 1);
    // The junkyard runs on to the bosses' arena, below the start, and far
    // enough below the bosses' floor for the view to keep a hero on it in
    // the upper half of the screen.
    EXPECT_EQ(number("rightFringe"), 18500);
    EXPECT_EQ(number("bottomFringe"), 2240);
    const struct
    {
        const char* key;
        const char* file;
    } files[] = {{"actor", "actors.bin"},     {"phy_map", "physics.bin"}, {"trigger", "triggers.xml"},
                 {"bonus", "bonus.xml"},      {"bg", "background.bin"}};
    for (const auto& f : files)
        EXPECT_EQ(text(f.key), std::string("data/level/scrapvale/") + f.file) << f.key;
    // The script's paths begin with "data/", while the generated files are keyed from inside that
    // folder, so the prefix is dropped here.
    EXPECT_EQ(projectData().count("level/scrapvale/actors.bin"), 1u);
    // An unknown bank has a count of 0, so more than 0 proves that the sound script defines it.
    // The call works above the level's table and leaves it in place.
    EXPECT_GT(sfxCount(text("sound_file")), 0) << text("sound_file");
    // The level gives only the track's bare name; folder and extension are added here.
    EXPECT_EQ(projectData().count("sounds/MUSIC/" + text("bg_sound") + ".wav"), 1u) << text("bg_sound");
    // The level's table must go before the next call, whose own table the lambda then reads.
    lua_pop(L, 1);

    lua_getglobal(L, "GetLevelDifficulty");
    lua_pushinteger(L, 2);
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
    for (const char* name : {"easy", "normal", "hard", "original"})
        EXPECT_EQ(number(name), 1.0) << name;
    lua_pop(L, 1);
}

// Every key the hero reads from its tuning table, and the three it keeps
// without reading.
const char* const kWormKeys[] = {
    "WORM_G", "WORM_RUN_SPEED", "WORM_BARE_MOVE_SPEED", "WORM_HANG_SPEED_X", "WORM_KEY_POINT_Y_OFFSET_SLOPE",
    "WORM_INVINCIBLE_TIME", "WORM_MAX_FALL_SPEED_Y", "WORM_GROUND_LAYER_RANGE", "WORM_SUBMARINE_STAND_OFFSET_X",
    "WORM_SUBMARINE_STAND_OFFSET_Y", "WORM_HERCULES_PUNCH_OUT_SPEED_X", "WORM_HERCULES_PUNCH_OUT_SPEED_Y",
    "WORM_HERCULES_PUNCH_OUT_ACCE_X", "WORM_HERCULES_PUNCH_OUT_ACCE_Y", "WORM_START_IDLE_ANIM_MIN_TIME",
    "WORM_START_IDLE_ANIM_MAX_TIME", "WORM_BOUNCE_HURT_SPEED", "WORM_BOUNCE_SPEED_MOD", "WORM_BOUNCE_SPEED_INC_X",
    "WORM_BOUNCE_SPEED_INC_Y", "WORM_BOUNCE_SPEED_DEC_X", "WORM_BOUNCE_SPEED_X_MAX", "WORM_JUMP_SPEED_Y",
    "WORM_BARE_JUMP_SPEED_Y", "WORM_SUPER_JUMP_SPEED_Y", "WORM_SUPER_JUMP_SPEED_Y_NORMAL",
    "WORM_SUPER_JUMP_SPEED_Y_FAST", "WORM_RUN_JUMP_SPEED_X", "WORM_JUMP_SPEED_X", "WORM_BARE_JUMP_SPEED_X",
    "WORM_HELICOPTER_START_SPEED_Y", "WORM_HELICOPTER_SPEED_Y", "WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT",
    "WORM_JUMP_CENTER_SPEED_CONSTANT", "WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START",
    "WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A", "WORM_JUMP_LINEAR_ADJUST_AX_SLOW", "WORM_JUMP_LINEAR_ADJUST_AX_NORMAL",
    "WORM_JUMP_LINEAR_ADJUST_AX_FAST", "WORM_JUMP_SLIDE_FAST_SPEED_X", "WORM_JUMP_SLIDE_FAST_SPEED_Y",
    "WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT", "WORM_SLIDE_UP_MAX_SPEED", "WORM_SLIDE_UP_A", "WORM_SLIDE_HIT_DOWN_SPEED",
    "WORM_SLIDE_HIT_DOWN_TIME", "WORM_SLIDE_X_SPEED", "WORM_SLIDE_GROUND_RUN_ACCELERATE",
    "WORM_SLIDE_FRICTION_COEFFICIENT_BASE", "WORM_SLIDE_FRICTION_COEFFICIENT_MAX",
    "WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A", "WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B",
    "WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX", "WORM_SLIDE_PAUSE_SLIDE_TIME", "WORM_SLIDE_PAUSE_MAX_SPEED_Y",
    "WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT", "WORM_SLIDE_FAST_DEFAULT_ACCELERATE",
    "WORM_SLIDE_FAST_OFFSET_LIMIT_A", "WORM_SLIDE_FAST_RUN_A", "WORM_BARE_SLIDE_FAST_RUN_A",
    "WORM_SWING_LEAVING_SPEED_X", "WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT", "WORM_SWING_LEAVING_SPEED_Y_NORMAL",
    "WORM_SWING_LEAVING_SPEED_Y_FAST", "WORM_SHOOT_INTERVAL", "WORM_MAX_HP", "WORM_MAX_HP_MULTIPLE",
    "WORM_HELICOPTER_START_CHECK_KEY_TIME", "WORM_SLIDE_START_FALL_SPEED", "WORM_VALVE_SPEED_Y",
    // The race's rocket reads its angle bands and flame turns from the hero's table.
    "WORM_FLY_ANGLE_0", "WORM_FLY_ANGLE_1", "WORM_FLY_ANGLE_2", "WORM_FLY_ANGLE_3", "WORM_FLY_ANGLE_4",
    "WORM_FLY_ANGLE_5", "WORM_FLY_ANGLE_6", "WORM_ROCKET_ROTATION_0", "WORM_ROCKET_ROTATION_1",
    "WORM_ROCKET_ROTATION_2", "WORM_ROCKET_ROTATION_3", "WORM_ROCKET_ROTATION_4", "WORM_ROCKET_ROTATION_5",
    "WORM_ROCKET_ROTATION_6"};

// The damage table's sub-tables and the keys the weapon rules read from each.
const std::vector<std::pair<const char*, std::vector<const char*>>> kDamageTables = {
    {"general", {"shoot_h", "shoot_w"}},
    {"damageparam", {"easy", "normal", "hard", "original", "hero_multiple", "enemy_multiple"}},
    {"whip", {"general", "crow", "dog", "centipede", "maggot", "shadow", "queen", "machine", "snowman", "dvdtower",
              "granny", "organboss", "music_cat", "locust"}},
    {"shoot", {"general", "crow", "dog", "centipede", "maggot", "queen", "machine", "snowman", "granny", "organboss",
               "locust"}},
    {"plasma", {"general", "crow", "dog", "garbagetruck", "centipede", "maggot", "shadow", "queen", "machine",
                "snowman", "officework", "granny", "organboss", "locust"}},
    {"attackhero", {"doghop", "crowattack", "general", "ground_hurtbox", "dogbite", "crowpeck", "chunk", "trump",
                    "fish", "hook", "mindrook", "officework", "garbage_shake", "gate", "convey_belt_stuff", "fire",
                    "shadow", "skarnix", "hercules", "squirrel", "shitball", "organboss_attack", "organboss_acid",
                    "longtongue", "swarm", "electric", "machine", "tower", "egg", "chickenbomb", "plant",
                    "rock_medium", "rock_big", "woffel", "ufo", "spider", "venom", "electbee", "granny",
                    "granny_silk", "granny_needle", "locust", "space_rock"}},
};

// The numbers of a table on top of the stack, by key; keys that are not
// numbers are left out.
std::map<std::string, lua_Number> numbersOf(lua_State* L)
{
    // The table has to be on top when this is called and is there again on return. The numbers are
    // copied, so the result outlives the table.
    std::map<std::string, lua_Number> out;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // Testing the key's type first also keeps lua_tostring from changing a numeric key in the
        // middle of the walk.
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
            out[lua_tostring(L, -2)] = lua_tonumber(L, -1);
        lua_pop(L, 1);
    }
    return out;
}

TEST_F(GeneratedScripts, TheHeroTuningHoldsEveryKeyAndNoTrapZeros)
{
    // Pins the length of the list above, so a key added to or dropped from it has to be counted
    // here as well.
    EXPECT_EQ(std::size(kWormKeys), 84u);
    lua_getglobal(L, "wormcfg01");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_istable(L, -1));
    const std::map<std::string, lua_Number> cfg = numbersOf(L);
    lua_pop(L, 1);
    for (const char* key : kWormKeys)
        EXPECT_EQ(cfg.count(key), 1u) << key << " is missing or not a number";
    // With each listed key found above, equal sizes mean the table has no further key with a
    // number.
    EXPECT_EQ(cfg.size(), std::size(kWormKeys)) << "a key the hero does not know";
    // The checks above do not stop the test, and the at() calls below throw on a missing key, so a
    // failure so far ends it here.
    if (::testing::Test::HasFailure())
        return;

    // Zero HP kills the hero at once and the HUD divides by it; a zero fall
    // limit or gravity keeps him in the air or up; a zero steering bound
    // takes the air control; layer range 0 makes every Ground box a switch.
    for (const char* key : {"WORM_MAX_HP", "WORM_MAX_HP_MULTIPLE", "WORM_G", "WORM_MAX_FALL_SPEED_Y",
                            "WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT", "WORM_GROUND_LAYER_RANGE",
                            "WORM_SHOOT_INTERVAL", "WORM_INVINCIBLE_TIME"})
        EXPECT_GT(cfg.at(key), 0) << key;
    EXPECT_EQ(cfg.at("WORM_GROUND_LAYER_RANGE"), 3);
    // The game truncates the int keys: whole numbers keep their meaning.
    for (const char* key : {"WORM_MAX_HP", "WORM_MAX_HP_MULTIPLE", "WORM_INVINCIBLE_TIME", "WORM_G"})
        EXPECT_EQ(cfg.at(key), std::trunc(cfg.at(key))) << key;
    // Take-offs rise (y grows downward) and a jump rises above the hero.
    for (const char* key : {"WORM_JUMP_SPEED_Y", "WORM_BARE_JUMP_SPEED_Y", "WORM_SUPER_JUMP_SPEED_Y",
                            "WORM_SUPER_JUMP_SPEED_Y_NORMAL", "WORM_SUPER_JUMP_SPEED_Y_FAST",
                            "WORM_SWING_LEAVING_SPEED_Y_NORMAL", "WORM_SWING_LEAVING_SPEED_Y_FAST"})
        EXPECT_LT(cfg.at(key), 0) << key;
    // The height of a jump is v * v / (2 * g), and squaring drops the minus sign of the upward
    // speed. With a speed of -600 and a gravity of 1000 it is 360000 / 2000 = 180, which passes; a
    // speed of -500 gives 125 and fails.
    const lua_Number v = cfg.at("WORM_JUMP_SPEED_Y"), g = cfg.at("WORM_G");
    EXPECT_GT(v * v / (2 * g), 150) << "a jump should clear more than the hero's height";
    // Falling with the helicopter has to be slower than the fall limit; equal speeds fail.
    EXPECT_GT(cfg.at("WORM_MAX_FALL_SPEED_Y"), cfg.at("WORM_HELICOPTER_SPEED_Y"));
    // Equal times are allowed and make the wait a fixed one.
    EXPECT_LE(cfg.at("WORM_START_IDLE_ANIM_MIN_TIME"), cfg.at("WORM_START_IDLE_ANIM_MAX_TIME"));
}

TEST_F(GeneratedScripts, TheDamageTableHoldsEveryKeyOfItsSixTables)
{
    lua_getglobal(L, "weapon_damage_table");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_istable(L, -1));
    // Paired by position with kDamageTables: a new key there needs its count raised here, and a
    // new table needs a new entry.
    const std::size_t counts[] = {2, 6, 14, 11, 14, 43};
    for (std::size_t t = 0; t < kDamageTables.size(); ++t) {
        const auto& [name, keys] = kDamageTables[t];
        EXPECT_EQ(keys.size(), counts[t]) << name;
        // The sub-table is pushed above the outer one, copied, and popped again, so the next name
        // is looked up in the outer table.
        lua_getfield(L, -1, name);
        ASSERT_TRUE(lua_istable(L, -1)) << name;
        const std::map<std::string, lua_Number> table = numbersOf(L);
        lua_pop(L, 1);
        // Equal sizes together with the presence of each key below make the two sets of keys the
        // same.
        EXPECT_EQ(table.size(), keys.size()) << name << " holds a key the game does not read";
        for (const char* key : keys) {
            ASSERT_EQ(table.count(key), 1u) << name << "." << key;
            // A zero reads like a missing key: no damage, or a shot band of no size.
            EXPECT_GT(table.at(key), 0) << name << "." << key;
            // The damage tables are 16-bit whole numbers.
            if (t >= 2) {
                // The first two tables, "general" and "damageparam", may hold fractions. In the
                // other four 12 passes, and 12.5 fails because it truncates to 12.
                EXPECT_EQ(table.at(key), std::trunc(table.at(key))) << name << "." << key;
            }
        }
    }
    lua_pop(L, 1);
}

} // namespace
