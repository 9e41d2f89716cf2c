/*
 * Turns the content folder into the game's data files, the program's resource packs and the source
 * file of the built-in font. Builders fill a map from relative path to bytes in memory, and the
 * generate functions write to disk only after the whole build has succeeded. Files whose bytes are
 * unchanged are not rewritten, and for the data folder a manifest of the last run tells which old
 * files to remove. The steps of buildDataFiles run in a fixed order, since later ones use the
 * strings, level table and files of earlier ones. The first failure ends a build, with its reason
 * in error.
 */
#include "contentgen/Generator.h"

#include "contentgen/ActorRecipe.h"
#include "contentgen/BackgroundRecipe.h"
#include "contentgen/BuiltInFontImage.h"
#include "contentgen/FontSprite.h"
#include "contentgen/LevelRoad.h"
#include "contentgen/LuaScripts.h"
#include "contentgen/OnlineStrings.h"
#include "contentgen/PhysicsMap.h"
#include "contentgen/PngFile.h"
#include "contentgen/ResourcePack.h"
#include "contentgen/UiArt.h"
#include "contentgen/TgaFile.h"
#include "contentgen/SoundSynth.h"
#include "contentgen/SpriteRecipe.h"
#include "contentgen/SpriteWriter.h"
#include "contentgen/StringTable.h"
#include "contentgen/Wav.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace contentgen {

namespace {

// Reads in binary mode, so line ends and zero bytes arrive unchanged. An empty file is a success
// with empty text; only a file that cannot be opened or breaks off while being read gives false.
bool readFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A content source, or why it cannot be read.
bool readSource(const fs::path& source, std::string& text, std::string& error)
{
    if (readFile(source, text))
        return true;
    error = "cannot read " + source.string();
    return false;
}

// Tells whether a file already holds exactly these bytes. Whatever prevents the comparison, such
// as a missing file, counts as different, so the caller goes on to write it.
bool sameContent(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    // Comparing sizes first avoids reading a file that cannot match.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size())
        return false;
    std::string existing;
    if (!readFile(path, existing))
        return false;
    // Where char is signed, the byte 0xE9 reads as -23 and would never equal 233, hence the cast
    // before comparing.
    return std::equal(existing.begin(), existing.end(), bytes.begin(), bytes.end(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::error_code ec;
    // A failure here needs no check of its own: the file in the missing folder then cannot be
    // opened, and the test after closing reports it.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so it comes before the test; a disk that fills up at
    // the last moment is then noticed too.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The pixels of one rectangle of an image; the rectangle lies inside it.
RgbaImage cropImage(const RgbaImage& image, const PixelRect& r)
{
    RgbaImage out;
    out.Width = static_cast<std::uint32_t>(r.Width);
    out.Height = static_cast<std::uint32_t>(r.Height);
    const std::size_t rowBytes = std::size_t(out.Width) * 4;
    for (int y = 0; y < r.Height; ++y) {
        // Pixels lie row after row, four bytes each. For a rectangle at X 2, Y 1 in an image 10
        // wide, the first row starts at byte (1 * 10 + 2) * 4 = 48.
        const auto row = image.Pixels.begin()
            + static_cast<std::ptrdiff_t>((std::size_t(r.Y + y) * image.Width + std::size_t(r.X)) * 4);
        out.Pixels.insert(out.Pixels.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return out;
}

std::vector<std::uint8_t> toBytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool readStringTable(const fs::path& content, StringTable& table, std::string& error)
{
    const fs::path source = content / "texts" / "menustr.tsv";
    std::string text;
    if (!readSource(source, text, error))
        return false;
    // The parser's reason does not name the file by itself here, so the path is put in front of
    // it.
    if (!parseStringTable(text, kMenuStringCount, table, error)) {
        error = source.string() + ": " + error;
        return false;
    }
    return true;
}

void addStringFiles(const StringTable& table, DataFiles& files, GenerateReport& report)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        files[stringFileName(language)] = encodeStringFile(table, language);
        ++report.stringFiles;
    }
}

// The space race reads every one of these keys once per run.
const std::vector<std::string> kSpaceObjectKeys = {
    "HUD_WHOLE_DISTANCE", "SPACE_CAMERA_MAX_DISTANCE", "WORM_INVINCIBLE_DURATION", "WORM_INSANE_SPEED_DURATION",
    "SPACE_WORM_NORMAL_SPEED", "SPACE_WORM_NORMAL_ACCELERATE", "SPACE_WORM_NORMAL_DECELERATE",
    "SPACE_WORM_ACCEBALL_DECELERATE", "SPACE_WORM_MAX_SPEED", "SPACE_WORM_INSANE_SPEED",
    "SPACE_MINDROOK_NORMAL_SPEED", "SPACE_MINDROOK_NORMAL_ACCELERATE", "SPACE_MINDROOK_MAX_SPEED",
    "SPACE_MINDROOK_SPEED_PERCENT_EASY", "SPACE_MINDROOK_SPEED_PERCENT_NORMAL", "SPACE_MINDROOK_SPEED_PERCENT_HARD",
    "SPACE_ROCK_AVOID_DISTANCE", "SPACE_BALL_AVOID_DISTANCE", "SPACE_BALL_COLLIDE_DISTANCE", "SPACE_RINGS_LAST_DIS",
    "HUD_ROOK_DISTANCE_TO_LEFT_EDGE", "HUD_BONUS_DISTANCE_TO_TOP_EDGE", "HUD_RULER_TOP", "HUD_BONUS_LEFT",
    "HUD_SHEILD_RIGHT"};

// Runs the scripts, copies them into the data files and makes the sounds they list. One runner
// serves all scripts, so the tables checked and read afterwards are those left behind when the
// last script has run. The levels go back to the caller, which needs them for the level road.
bool addScriptsAndSounds(const fs::path& content, DataFiles& files, GenerateReport& report,
                         std::vector<TableLevel>& levels, std::string& error)
{
    ScriptRunner runner;
    for (const char* name : kScriptNames) {
        const fs::path source = content / "scripts" / name;
        std::string text;
        if (!readSource(source, text, error))
            return false;
        // A script is added only after it has run without an error, and it goes over as source
        // text, unchanged.
        if (!runner.run(name, text, error))
            return false;
        files[name] = toBytes(text);
        ++report.scriptFiles;
    }
    if (!runner.requireTableKeys("SpaceObjectCfg", kSpaceObjectKeys, error)
        || !readLevelTable(runner, levels, error))
        return false;
    std::vector<SoundFile> sounds;
    if (!runner.readSoundFiles(sounds, error))
        return false;
    for (const SoundFile& sound : sounds) {
        // The sound is made from its name and length alone; no recording is read from the content
        // folder.
        files["sounds/" + sound.name + ".wav"] = encodeWav(synthesiseSound(sound.name, sound.lengthMs));
        // The condition picks which of the two counters is raised; music and effects share the
        // same folder.
        ++(isMusicName(sound.name) ? report.musicFiles : report.effectFiles);
    }
    return true;
}

// content/sprites/<path>.sprite becomes data/2d/<path>.bsprite, its sheets
// beside it under the names the recipe gives.
bool addSprite(const fs::path& source, const std::string& folder, const std::string& stem, DataFiles& files,
               GenerateReport& report, std::string& error)
{
    std::string text;
    if (!readSource(source, text, error))
        return false;
    SpriteRecipe recipe;
    if (!parseSpriteRecipe(text, source.string(), recipe, error))
        return false;
    std::string fault;
    std::vector<std::uint8_t> sprite = writeSprite(recipe.Data, &fault);
    // writeSprite signals failure by returning no bytes, with the reason in fault. Doing this
    // first means a bad sprite is refused before its sheets are drawn.
    if (sprite.empty()) {
        error = source.string() + ": " + fault;
        return false;
    }
    const std::vector<RgbaImage> sheets = drawSpriteSheets(recipe);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string name = folder + recipe.Data.Images[i].Name;
        // The check must come before files[name], which would itself create the entry. It also
        // catches two images of the same name within one recipe.
        if (files.count(name)) {
            error = source.string() + ": image " + recipe.Data.Images[i].Name + " is written by another sprite too";
            return false;
        }
        files[name] = encodeImageFile(name, sheets[i], &fault);
        if (files[name].empty()) {
            error = source.string() + ": " + fault;
            return false;
        }
        ++report.spriteImages;
    }
    // A recipe may name its own sprite file; otherwise foo.sprite becomes foo.bsprite.
    const std::string spriteFile = folder + (recipe.SpriteFile.empty() ? stem + ".bsprite" : recipe.SpriteFile);
    if (files.count(spriteFile)) {
        error = source.string() + ": " + spriteFile + " is written by another sprite too";
        return false;
    }
    files[spriteFile] = std::move(sprite);
    ++report.spriteFiles;
    return true;
}

// The files of one kind below a content folder, sorted; none when the folder
// does not exist.
bool listRecipes(const fs::path& root, const char* extension, std::vector<fs::path>& recipes, std::string& error)
{
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return true;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            recipes.push_back(entry.path());
    if (ec) {
        error = "cannot list " + root.string();
        return false;
    }
    // Directory iteration has no promised order. Sorting makes runs repeatable, including which of
    // two clashing recipes is the one reported.
    std::sort(recipes.begin(), recipes.end());
    return true;
}

bool addSprites(const fs::path& content, DataFiles& files, GenerateReport& report, std::string& error)
{
    const fs::path root = content / "sprites";
    std::vector<fs::path> recipes;
    if (!listRecipes(root, ".sprite", recipes, error))
        return false;
    for (const fs::path& source : recipes) {
        // The folder below sprites/ is kept: sprites/ui/hud/a.sprite gets "2d/ui/hud/". A recipe
        // directly in sprites/ has the relative path ".", which would give "2d/./", so that case
        // is shortened to keep the map's keys in one form.
        std::string folder = "2d/" + source.parent_path().lexically_relative(root).generic_string() + "/";
        if (folder == "2d/./")
            folder = "2d/";
        if (!addSprite(source, folder, source.stem().string(), files, report, error))
            return false;
    }
    return true;
}

// content/pictures/[<folder>/]<name>.picture is a sprite recipe whose first
// module is a picture the game loads whole: the module's pixels become
// data/[<folder>/]<image name>, a PNG or a TGA by the name.
bool addPicture(const fs::path& source, const std::string& folder, DataFiles& files, GenerateReport& report,
                std::string& error)
{
    std::string text;
    if (!readSource(source, text, error))
        return false;
    SpriteRecipe recipe;
    if (!parseSpriteRecipe(text, source.string(), recipe, error))
        return false;
    // All sheets are drawn, but only the one that module 0 lies on is used; the recipe's other
    // modules leave no trace in the data.
    const std::vector<RgbaImage> sheets = drawSpriteSheets(recipe);
    const std::string name = folder + recipe.Data.Images[recipe.Data.Modules[0].Image].Name;
    // The map already holds scripts, sounds and sprites at this point, so a clash with one of
    // those is refused here as well, not just one with another picture.
    if (files.count(name)) {
        error = source.string() + ": " + name + " is written by another picture too";
        return false;
    }
    std::string fault;
    files[name] = encodeImageFile(name, cropImage(sheets[recipe.Data.Modules[0].Image], recipe.ModulePixels[0]), &fault);
    if (files[name].empty()) {
        error = source.string() + ": " + fault;
        return false;
    }
    ++report.pictureFiles;
    return true;
}

bool addPictures(const fs::path& content, DataFiles& files, GenerateReport& report, std::string& error)
{
    std::vector<fs::path> recipes;
    const fs::path root = content / "pictures";
    if (!listRecipes(root, ".picture", recipes, error))
        return false;
    for (const fs::path& source : recipes) {
        // Unlike sprites, pictures get no "2d/" in front: a recipe directly in pictures/ has "./"
        // here, which becomes an empty folder so that its image lands at the top of data/.
        std::string folder = source.parent_path().lexically_relative(root).generic_string() + "/";
        if (folder == "./")
            folder.clear();
        if (!addPicture(source, folder, files, report, error))
            return false;
    }
    return true;
}

// content/fonts/<name>.font becomes data/2d/<name>.bsprite and its sheet
// data/2d/<name>.png.
bool addFont(const fs::path& source, const StringTable& strings, DataFiles& files, GenerateReport& report,
             std::string& error)
{
    std::string text;
    if (!readSource(source, text, error))
        return false;
    FontRecipe recipe;
    if (!parseFontRecipe(text, source.string(), recipe, error))
        return false;
    const std::vector<std::string> folders = fontFolders();
    std::vector<std::string> faces;
    for (const std::string& name : recipe.Faces) {
        // The faces keep the recipe's order, because buildFontSprite pairs them by index with the
        // recipe's bold settings. One missing face fails the font rather than being passed over,
        // which would shift the later ones.
        faces.push_back(findFontFace(name, folders));
        if (faces.back().empty()) {
            error = source.string() + ": face " + name
                + " is not installed (scripts/install-deps.sh installs fonts-dejavu-core and fonts-vlgothic)";
            return false;
        }
    }
    const std::string stem = source.stem().string();
    const std::string imageName = stem + ".png";
    FontSprite font;
    std::string fault;
    // The menu strings decide part of the character set, so a changed translation can change the
    // font's frames and its sheet.
    if (!buildFontSprite(recipe, faces, fontCharacters(recipe, strings), imageName, font, fault)) {
        error = source.string() + ": " + fault;
        return false;
    }
    const std::string spriteFile = "2d/" + stem + ".bsprite", imageFile = "2d/" + imageName;
    // Both names are checked before either is added. Fonts share the 2d folder with the sprites,
    // which were added earlier.
    if (files.count(spriteFile) || files.count(imageFile)) {
        error = source.string() + ": " + spriteFile + " or " + imageFile
            + " is written by another sprite or font";
        return false;
    }
    files[spriteFile] = writeSprite(font.Data, &fault);
    files[imageFile] = encodePng(font.Sheet, &fault);
    if (files[spriteFile].empty() || files[imageFile].empty()) {
        error = source.string() + ": " + fault;
        return false;
    }
    // Counts the font once, although it gives two files.
    ++report.fontFiles;
    return true;
}

// A content folder without fonts/ makes no fonts.
bool addFonts(const fs::path& content, const StringTable& strings, DataFiles& files, GenerateReport& report,
              std::string& error)
{
    std::vector<fs::path> recipes;
    if (!listRecipes(content / "fonts", ".font", recipes, error))
        return false;
    for (const fs::path& source : recipes)
        if (!addFont(source, strings, files, report, error))
            return false;
    return true;
}

// content/levels/<name>/background.txt becomes data/level/<name>/background.bin,
// the images of its art beside it.
bool addBackground(const fs::path& folder, const std::string& name, DataFiles& files, GenerateReport& report,
                   std::string& error)
{
    const fs::path source = folder / "background.txt";
    std::string text;
    if (!readSource(source, text, error))
        return false;
    const std::string dataFolder = "level/" + name + "/";
    // Lets the recipe parser read further files by a name relative to the level's folder. It holds
    // that folder by reference, so it must not outlive this call.
    const ReadContentFile readBeside = [&](const std::string& file, std::string& content) {
        return readFile(folder / file, content);
    };
    BackgroundRecipe recipe;
    // The parser is given the folder with "data/" in front, while the keys in files leave it out,
    // since they are relative to the data folder.
    if (!parseBackgroundRecipe(text, source.string(), "data/" + dataFolder, readBeside, recipe, error))
        return false;
    std::string fault;
    const std::vector<RgbaImage> sheets = drawSpriteSheets(recipe.Art);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        std::vector<std::uint8_t>& png = files[dataFolder + recipe.Art.Data.Images[i].Name];
        png = encodePng(sheets[i], &fault);
        if (png.empty()) {
            error = source.string() + ": " + fault;
            return false;
        }
        ++report.backgroundImages;
    }
    // The background is written after its images, and again no bytes means failure.
    files[dataFolder + "background.bin"] = writeBackground(recipe.Data, &fault);
    if (files[dataFolder + "background.bin"].empty()) {
        error = source.string() + ": " + fault;
        return false;
    }
    ++report.backgroundFiles;
    return true;
}

// Every folder of content/levels holding `source`, in name order; none
// without the folder.
bool listLevelFolders(const fs::path& content, const char* source, std::vector<fs::path>& levels, std::string& error)
{
    const fs::path root = content / "levels";
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return true;
    // Looks only at the direct subfolders, unlike listRecipes, which goes down the whole tree. A
    // level that lacks this source is passed over, so a level may have, say, actors but no
    // physics.
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_directory() && fs::is_regular_file(entry.path() / source))
            levels.push_back(entry.path());
    if (ec) {
        error = "cannot list " + root.string();
        return false;
    }
    std::sort(levels.begin(), levels.end());
    return true;
}

// Every folder of content/levels with a background.txt.
bool addBackgrounds(const fs::path& content, DataFiles& files, GenerateReport& report, std::string& error)
{
    std::vector<fs::path> levels;
    if (!listLevelFolders(content, "background.txt", levels, error))
        return false;
    for (const fs::path& level : levels)
        if (!addBackground(level, level.filename().string(), files, report, error))
            return false;
    return true;
}

// Compiles one level source into the bytes of its data file; false with the
// reason, which names the source, when it cannot.
using LevelFileCompiler = std::function<bool(const std::string& text, const std::string& sourceName,
                                             std::vector<std::uint8_t>& bytes, std::string& error)>;

// content/levels/<name>/<source> becomes data/level/<name>/<target>.
bool addLevelFiles(const fs::path& content, const char* source, const char* target, const LevelFileCompiler& compile,
                   DataFiles& files, int& count, std::string& error)
{
    std::vector<fs::path> levels;
    if (!listLevelFolders(content, source, levels, error))
        return false;
    for (const fs::path& level : levels) {
        const fs::path path = level / source;
        std::string text;
        std::vector<std::uint8_t> bytes;
        if (!readSource(path, text, error) || !compile(text, path.string(), bytes, error))
            return false;
        files["level/" + level.filename().string() + "/" + target] = std::move(bytes);
        ++count;
    }
    return true;
}

// The trigger and pickup XML files go over as they are written.
bool copyLevelFile(const std::string& text, const std::string&, std::vector<std::uint8_t>& bytes, std::string&)
{
    bytes.assign(text.begin(), text.end());
    return true;
}

bool compileActorFile(const std::string& text, const std::string& sourceName, std::vector<std::uint8_t>& bytes,
                      std::string& error)
{
    std::vector<ActorRecordFields> records;
    if (!parseActorRecipe(text, sourceName, records, error))
        return false;
    std::string fault;
    bytes = writeActorFile(records, &fault);
    // Success is judged by the fault text, not by the bytes, so an empty result without a fault
    // would pass. compilePhysicsMap below does it the other way round and takes empty bytes as the
    // failure.
    if (!fault.empty()) {
        error = sourceName + ": " + fault;
        return false;
    }
    return true;
}

bool compilePhysicsMap(const std::string& text, const std::string& sourceName, std::vector<std::uint8_t>& bytes,
                       std::string& error)
{
    PhysicsMapData map;
    if (!parsePhysicsRecipe(text, sourceName, map, error))
        return false;
    std::string fault;
    bytes = writePhysicsMap(map, &fault);
    if (bytes.empty()) {
        error = sourceName + ": " + fault;
        return false;
    }
    return true;
}

// Gives the files listed by the previous run. Without a manifest, as on a first run, the set is
// empty and generateContent removes nothing.
std::set<std::string> readManifest(const fs::path& data)
{
    std::set<std::string> listed;
    std::string text;
    if (!readFile(data / kManifestName, text))
        return listed;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Only paths this tool writes: nothing outside data/.
        if (!line.empty() && line[0] != '/' && line.find("..") == std::string::npos)
            listed.insert(line);
    }
    return listed;
}

} // namespace

bool buildDataFiles(const std::string& contentDir, DataFiles& files, GenerateReport& report, std::string& error)
{
    const fs::path content(contentDir);
    if (!fs::is_directory(content)) {
        error = "no content folder at " + contentDir;
        return false;
    }
    StringTable strings;
    // The strings come first because they are also needed further down, when the fonts collect
    // their characters.
    if (!readStringTable(content, strings, error))
        return false;
    addStringFiles(strings, files, report);
    std::vector<TableLevel> levels;
    LevelRoad road;
    // The chain stops at the first step that fails. addScriptsAndSounds fills levels, and
    // walkLevelRoad comes last because it takes those levels together with the map that all the
    // other steps have filled. On failure files and report hold what was made up to then, so
    // callers should drop them.
    return addScriptsAndSounds(content, files, report, levels, error) && addSprites(content, files, report, error)
        && addPictures(content, files, report, error)
        && addFonts(content, strings, files, report, error) && addBackgrounds(content, files, report, error)
        && addLevelFiles(content, "actors.txt", "actors.bin", compileActorFile, files, report.actorFiles, error)
        && addLevelFiles(content, "physics.txt", "physics.bin", compilePhysicsMap, files, report.physicsFiles, error)
        && addLevelFiles(content, "triggers.xml", "triggers.xml", copyLevelFile, files, report.levelXmlFiles, error)
        && addLevelFiles(content, "bonus.xml", "bonus.xml", copyLevelFile, files, report.levelXmlFiles, error)
        && walkLevelRoad(levels, files, road, error) && checkLevelRoad(road, error);
}

bool generateContent(const std::string& contentDir, const std::string& dataDir, GenerateReport& report,
                     std::string& error)
{
    DataFiles files;
    // Nothing on disk has been touched yet, so a failed build leaves the old data as it was.
    if (!buildDataFiles(contentDir, files, report, error))
        return false;

    const fs::path data(dataDir);
    std::string manifest;
    for (const auto& [name, bytes] : files) {
        const fs::path path = data / name;
        report.totalBytes += bytes.size();
        // Unchanged files are listed too; the manifest names everything that belongs to this run,
        // not just what was written.
        manifest += name + "\n";
        if (sameContent(path, bytes))
            continue;
        if (!writeFile(path, bytes, error))
            return false;
        ++report.writtenFiles;
    }
    // Must run before the new manifest replaces the old one. If the old one lists 2d/a.png and
    // 2d/b.png and only 2d/a.png is still made, 2d/b.png is deleted. A file that no manifest lists
    // is left alone, and one already gone is not counted.
    for (const std::string& old : readManifest(data)) {
        std::error_code ec;
        if (files.count(old) == 0 && fs::remove(data / old, ec))
            ++report.removedFiles;
    }
    // Written last, so that when an earlier write fails the old list survives and the next run can
    // still find the old files. It is rewritten on every run and not counted in writtenFiles.
    return writeFile(data / kManifestName, toBytes(manifest), error);
}

// Builds three packs from the online folder: strings, fonts and art. Unlike the data files, these
// have no report, and all the sources must exist.
bool buildProgramFiles(const std::string& contentDir, DataFiles& files, std::string& error)
{
    std::string text;
    OnlineStringTable strings;
    if (!readSource(fs::path(contentDir) / "online" / "strings.tsv", text, error))
        return false;
    if (!parseOnlineStrings(text, strings, error)) {
        error = "online/strings.tsv: " + error;
        return false;
    }
    std::vector<PackRecord> stringRecords;
    for (int language = 0; language < kOnlineLanguageCount; ++language) {
        const std::string stem = onlineStringStem(language);
        // A language takes two records under one stem: .off with the offsets and .bin with the
        // texts. Both are made from the same table, so they must be produced together to match.
        stringRecords.push_back({stem + ".off", encodeOnlineOffsets(strings, language)});
        stringRecords.push_back({stem + ".bin", encodeOnlineTexts(strings, language)});
    }
    std::string menuRecipe, flagRecipe, fontRecipe;
    std::vector<PackRecord> fontRecords, artRecords;
    if (!readSource(fs::path(contentDir) / "online" / "menu.txt", menuRecipe, error)
        || !readSource(fs::path(contentDir) / "online" / "flags.txt", flagRecipe, error)
        || !readSource(fs::path(contentDir) / "online" / "fonts.txt", fontRecipe, error)
        || !buildUiArt(menuRecipe, flagRecipe, artRecords, error) || !buildUiFonts(fontRecipe, fontRecords, error))
        return false;
    // The packs are written straight into their map entries, so after a failure the map can hold
    // an unfinished one; the caller returns without using it.
    return writeResourcePack(stringRecords, PackMode::Zlib, files[kOnlineStringPack], error)
        && writeResourcePack(fontRecords, PackMode::Zlib, files[kOnlineFontPack], error)
        && writeResourcePack(artRecords, PackMode::Zlib, files[kOnlineArtPack], error);
}

// Writes the packs that changed and counts them in written. There is no manifest here, so a pack
// that is no longer made stays on disk.
bool generateProgramFiles(const std::string& contentDir, const std::string& programDir, int& written,
                          std::string& error)
{
    DataFiles files;
    written = 0;
    if (!buildProgramFiles(contentDir, files, error))
        return false;
    for (const auto& [name, bytes] : files) {
        const fs::path path = fs::path(programDir) / name;
        if (sameContent(path, bytes))
            continue;
        if (!writeFile(path, bytes, error))
            return false;
        ++written;
    }
    return true;
}

bool buildBuiltInFont(const std::string& contentDir, std::vector<std::uint8_t>& bmp, std::string& error)
{
    const fs::path root = fs::path(contentDir) / "gui";
    std::vector<fs::path> sources;
    if (!listRecipes(root, ".glyphs", sources, error))
        return false;
    // listRecipes accepts a missing folder, but a built-in font without any glyphs is of no use,
    // so an empty list is an error here.
    if (sources.empty()) {
        error = "no .glyphs sources in " + root.string();
        return false;
    }
    BuiltInFontImage image;
    // Sources are added to a single image in path order, and the bitmap is encoded once after the
    // last of them.
    for (const fs::path& source : sources) {
        std::string text;
        if (!readSource(source, text, error)
            || !image.addSource(text, "gui/" + source.lexically_relative(root).generic_string(), error))
            return false;
    }
    bmp = image.encodeBmp();
    return true;
}

// Wraps the bitmap in a source file for the engine. written tells whether the file had to be
// replaced and means something only when the call returns true, as it is set before the write is
// tried.
bool generateBuiltInFontSource(const std::string& contentDir, const std::string& sourcePath, bool& written,
                               std::string& error)
{
    written = false;
    std::vector<std::uint8_t> bmp;
    if (!buildBuiltInFont(contentDir, bmp, error))
        return false;
    const std::vector<std::uint8_t> source = toBytes(builtInFontSourceFile(bmp));
    // An unchanged source keeps its time stamp, so the engine is not rebuilt.
    if (sameContent(sourcePath, source))
        return true;
    written = true;
    return writeFile(sourcePath, source, error);
}

} // namespace contentgen
