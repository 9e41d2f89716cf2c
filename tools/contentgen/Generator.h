#pragma once

// Builds the game's whole data/ folder from the readable sources in content/.
// Everything is read and checked before the first file is written, so a
// content error leaves the previous data/ as it was.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace contentgen {

// Files below data/ by their path relative to it ('/' separated).
using DataFiles = std::map<std::string, std::vector<std::uint8_t>>;

// The list of generated files kept in data/, so that files whose source was
// removed are removed on the next run, and nothing else is ever touched.
constexpr const char* kManifestName = ".contentgen-manifest";

struct GenerateReport
{
    int stringFiles = 0;
    int scriptFiles = 0;
    int effectFiles = 0;
    int musicFiles = 0;
    int spriteFiles = 0;
    int spriteImages = 0;
    int pictureFiles = 0; // full-screen pictures
    int fontFiles = 0; // each with its sheet
    int backgroundFiles = 0;
    int backgroundImages = 0;
    int actorFiles = 0;
    int physicsFiles = 0;
    int levelXmlFiles = 0; // trigger and pickup files
    int writtenFiles = 0;  // new or changed
    int removedFiles = 0;  // stale files of an earlier run
    std::uintmax_t totalBytes = 0;
};

// Everything data/ should hold, built in memory.
bool buildDataFiles(const std::string& contentDir, DataFiles& files, GenerateReport& report, std::string& error);

// Builds data/ and writes it to dataDir.
bool generateContent(const std::string& contentDir, const std::string& dataDir, GenerateReport& report,
                     std::string& error);

// The online client's packs, written beside the program rather than in data/.
constexpr const char* kOnlineStringPack = "lmo_str.pak";
constexpr const char* kOnlineFontPack = "lmo_font.pak";
constexpr const char* kOnlineArtPack = "lmo_res.pak";

// The files beside the program, by name, built in memory.
bool buildProgramFiles(const std::string& contentDir, DataFiles& files, std::string& error);

// Builds them and writes those that changed into programDir.
bool generateProgramFiles(const std::string& contentDir, const std::string& programDir, int& written,
                          std::string& error);

// The GUI's built-in font image, a whole BMP file, from content/gui/*.glyphs.
bool buildBuiltInFont(const std::string& contentDir, std::vector<std::uint8_t>& bmp, std::string& error);

// Writes it as the C++ source that defines the engine's built-in font data,
// only when that source changed.
bool generateBuiltInFontSource(const std::string& contentDir, const std::string& sourcePath, bool& written,
                               std::string& error);

} // namespace contentgen
