#pragma once

// The data folder the application needs to start, written by the tests into a
// folder of their own: the three configuration scripts, one menu-string file
// per language, and the first screen's picture and sprite, copied from the
// data the build generates.

#include "TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

inline std::string le16(std::uint16_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A language file: the string count, then each string's byte length and bytes.
inline std::string languageFile(const std::vector<std::string>& strings)
{
    std::string out = le32(static_cast<std::uint32_t>(strings.size()));
    for (const std::string& s : strings)
        out += le16(static_cast<std::uint16_t>(s.size())) + s;
    return out;
}

const int MENU_STRINGS = 538;

// String 0 names the file's language, so a test can tell which one was loaded.
inline std::string menuStrings(const std::string& marker)
{
    std::vector<std::string> strings(MENU_STRINGS);
    strings[0] = marker;
    for (int i = 1; i < MENU_STRINGS; ++i)
        strings[i] = marker + " " + std::to_string(i);
    return languageFile(strings);
}

const char* const LANGUAGE_SUFFIXES[] = {"en", "fr", "it", "de", "es", "jp"};

inline std::string languageMarker(const std::string& suffix) { return "lang-" + suffix; }

// Levels a, @b and c: two main levels, one sub-level.
const char* const LEVEL_SCRIPT = R"(
LEVELS = {
    { en_name = "a", menu_title = "Alpha", menu_animID = 4, rightFringe = 1280, bottomFringe = 720 },
    { en_name = "@b", menu_title = "Beta", menu_animID = 5, rightFringe = 1280, bottomFringe = 720 },
    { en_name = "c", menu_title = "Gamma", menu_animID = 6, rightFringe = 1280, bottomFringe = 720 },
}
function GetLevelNumber() return #LEVELS end
function GetLevelInfo(index) return LEVELS[index] end
)";

const char* const SOUND_SCRIPT = R"(
BANKS = { ALL_LEVEL = { "SFX/BROWSE" } }
function GetSFXCount(bank) local b = BANKS[bank] if b then return #b end return 0 end
function GetSFXFileNames(bank, i) return BANKS[bank][i] end
function GetInfoByName(name) return { BankID = -1, SoundID = -1, Duration = 0 } end
)";

const char* const GAME_SCRIPT = "TUNING = { SPEED = 1 }\n";

inline void writeAppData(const TempDir& dir)
{
    dir.write("data/game_config.lua", GAME_SCRIPT);
    dir.write("data/level_config.lua", LEVEL_SCRIPT);
    dir.write("data/sound_config.lua", SOUND_SCRIPT);
    for (const char* suffix : LANGUAGE_SUFFIXES)
        dir.write(std::string("data/texts/menustr_") + suffix + ".bin", menuStrings(languageMarker(suffix)));
    // Without them the logo screen stops the game with a resource error.
    for (const char* file : {"data/ombrel_logo.png", "data/2d/qel_logo_iphone.bsprite", "data/2d/logo_intro.png"}) {
        std::filesystem::create_directories(std::filesystem::path(dir.path(file)).parent_path());
        std::filesystem::copy_file(std::string(GAME_DIR) + "/" + file, dir.path(file),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// An option file: the version byte and the seven values.
inline std::string optionFile(const std::vector<std::int16_t>& values, std::uint8_t version = 1)
{
    std::string out(1, static_cast<char>(version));
    for (std::int16_t v : values)
        out += le16(static_cast<std::uint16_t>(v));
    return out;
}

} // namespace test
