/*
 * Works out which levels a new game can reach and names those it cannot. readLevelTable() pulls
 * the entries out of the Lua level script, walkLevelRoad() reads each level's generated files,
 * turns their triggers and actor classes into sets of following levels and searches from the first
 * level, and checkLevelRoad() judges the result. They have to run in that order, each on the
 * output of the one before. A level is known by its index in the table, and the vectors of
 * LevelRoad all share that index.
 */
#include "contentgen/LevelRoad.h"

#include "contentgen/LuaScripts.h"
#include "lua/LuaTinker.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

namespace contentgen {

namespace {

// The trigger kinds the game builds, by their Type code.
const std::set<int> kTriggerTypes = {0x100,   0x200,    0x400,    0x2000,   0x10000,  0x20000,  0x40000,
                                     0x80000, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};
constexpr int kLevelEndTrigger = 0x10000;
constexpr int kTransferTrigger = 0x20000;

// Actors whose end (a boss's death, the companion's goodbye, the junk pile's
// flight, the goldfish tank's breaking) ends the level towards the next index.
const std::set<int> kNextLevelActors = {25, 28, 72, 80, 92, 98, 118};
constexpr int kRaceHero = 29;    // won: the next index; lost: the rival's level
constexpr int kRaceRival = 26;   // the rival's level goes on after the race lost
constexpr int kBungeeRival = 44; // the third round won leads to kAfterBungee
constexpr int kBungeeType = 3;
const char* const kRivalLevel = "mindrook";
const char* const kAfterBungee = "space_4";
const char* const kFirstBungeeRound = "bungee_01";
constexpr int kBungeeRounds = 3;
// A level won before this index + 1, or past the table, finishes the game.
const char* const kLastMainLevel = "thorn_02";
const char* const kEndingLevel = "end";
// A transfer to a name the table lacks leads here.
constexpr int kUnknownTransferTarget = 1;

// Takes off one leading '@' only: "@cave" becomes "cave", and an empty name stays empty.
std::string withoutMark(const std::string& name) { return !name.empty() && name[0] == '@' ? name.substr(1) : name; }

// The index has to lie inside the table; it is not checked here.
std::string quoted(const std::vector<TableLevel>& levels, int index)
{
    return "level " + std::to_string(index) + " \"" + levels[static_cast<std::size_t>(index)].Name + "\"";
}

// One element tag of an XML text: its name and attributes; closing tags,
// comments and declarations are passed over.
struct XmlTag
{
    std::string Name;
    bool Closing = false;
    std::map<std::string, std::string> Attributes;
};

// A plain scan for '<' and '>', not a full XML parser: attribute values have to stand in double
// quotes and hold no '>'. Nesting is not checked, and a self-closing tag gives one entry that is
// not marked Closing. False means a tag, comment or attribute value without its end.
bool readTags(const std::string& text, std::vector<XmlTag>& tags)
{
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        // Comments are handled before ordinary tags because they may hold '>' and whole tags of
        // their own, which must not be counted.
        if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", at);
            if (end == std::string::npos)
                return false;
            at = end + 3;
            continue;
        }
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos)
            return false;
        const std::string body = text.substr(at + 1, end - at - 1);
        at = end + 1;
        if (body.empty() || body[0] == '?' || body[0] == '!')
            continue;
        XmlTag tag;
        std::size_t p = 0;
        if (body[0] == '/') {
            tag.Closing = true;
            p = 1;
        }
        const std::size_t nameEnd = body.find_first_of(" \t\r\n/", p);
        tag.Name = body.substr(p, nameEnd == std::string::npos ? std::string::npos : nameEnd - p);
        p = nameEnd;
        while (p != std::string::npos && (p = body.find('=', p)) != std::string::npos) {
            // The key is the text between the last blank and the '='. In Trigger Type="256" the
            // '=' is at 12 and the blank at 7, so the key starts at 8 and reads Type.
            std::size_t keyStart = body.find_last_of(" \t\r\n", p);
            keyStart = keyStart == std::string::npos ? 0 : keyStart + 1;
            const std::string key = body.substr(keyStart, p - keyStart);
            const std::size_t open = body.find('"', p);
            const std::size_t close = open == std::string::npos ? open : body.find('"', open + 1);
            if (close == std::string::npos)
                return false;
            tag.Attributes[key] = body.substr(open + 1, close - open - 1);
            // Going on behind the closing quote keeps an '=' inside a value from being taken for
            // another attribute.
            p = close + 1;
        }
        tags.push_back(std::move(tag));
    }
    return true;
}

// The table says "data/levels/a.xml" where the map's key is "levels/a.xml". Null means a path
// without the prefix or a file that was not generated; otherwise the pointer looks into the map
// and holds only as long as that entry does.
const std::vector<std::uint8_t>* dataFile(const DataFiles& files, const std::string& tablePath)
{
    const std::string prefix = "data/";
    if (tablePath.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const auto found = files.find(tablePath.substr(prefix.size()));
    return found == files.end() ? nullptr : &found->second;
}

bool readTriggers(const std::string& text, LevelContents& contents, std::string& error)
{
    std::vector<XmlTag> tags;
    if (!readTags(text, tags)) {
        error = "an unfinished tag";
        return false;
    }
    // The type of the Trigger opened last, kept across tags so that a transferparam counts only
    // when it follows a transfer trigger.
    int type = 0;
    for (const XmlTag& tag : tags) {
        if (tag.Closing)
            continue;
        if (tag.Name == "Trigger") {
            const auto code = tag.Attributes.find("Type");
            // The code is read as decimal, so the level end 0x10000 has to be written 65536. A
            // missing or unreadable Type becomes 0, which is no kind and is refused.
            type = code == tag.Attributes.end() ? 0 : std::atoi(code->second.c_str());
            if (!kTriggerTypes.count(type)) {
                error = "trigger Type " + std::to_string(type) + " names no trigger kind";
                return false;
            }
            contents.TriggerTypes.insert(type);
        } else if (tag.Name == "transferparam" && type == kTransferTrigger) {
            const auto id = tag.Attributes.find("id");
            contents.TransferTargets.push_back(id == tag.Attributes.end() ? "" : id->second);
        }
    }
    return true;
}

// The packed actor file: per record a field count and 16-bit fields, the
// class id first.
bool readActorClasses(const std::vector<std::uint8_t>& bytes, LevelContents& contents)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t count = bytes[at++];
        // A record needs at least the class id, so a count of 0 is as malformed as one that runs
        // past the end. An empty file is valid and holds no actors.
        if (count == 0 || at + count * 2 > bytes.size())
            return false;
        // Low byte first, with a sign: the record 02 19 00 05 00 has two fields and class id 25,
        // and the next record would start 5 bytes on. Only the id is kept.
        contents.ClassIds.insert(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
        at += count * 2;
    }
    return true;
}

bool readLevelContents(const TableLevel& level, const DataFiles& files, LevelContents& contents,
                       std::string& error)
{
    const std::vector<std::uint8_t>* triggers = dataFile(files, level.TriggerFile);
    const std::vector<std::uint8_t>* actors = dataFile(files, level.ActorFile);
    const std::vector<std::uint8_t>* bonus = level.BonusFile.empty() ? nullptr : dataFile(files, level.BonusFile);
    // Names the first absent file in the order trigger, actor, bonus. The first two are required,
    // while a bonus file may be left unnamed, but once named it has to exist.
    const std::string& missing = !triggers ? level.TriggerFile : !actors ? level.ActorFile : level.BonusFile;
    if (!triggers || !actors || (!level.BonusFile.empty() && !bonus)) {
        error = "level \"" + level.Name + "\": " + (missing.empty() ? "a file the table leaves unnamed" : missing)
            + " is not generated";
        return false;
    }
    std::string fault;
    if (!readTriggers(std::string(triggers->begin(), triggers->end()), contents, fault)) {
        error = level.TriggerFile + ": " + fault;
        return false;
    }
    if (!readActorClasses(*actors, contents)) {
        error = level.ActorFile + ": a record runs past the end of the file";
        return false;
    }
    std::vector<XmlTag> tags;
    if (bonus && !readTags(std::string(bonus->begin(), bonus->end()), tags)) {
        error = level.BonusFile + ": an unfinished tag";
        return false;
    }
    // Without a bonus file the tag list is empty and the count is 0.
    contents.BonusCount = static_cast<int>(
        std::count_if(tags.begin(), tags.end(), [](const XmlTag& t) { return !t.Closing && t.Name == "Bonus"; }));
    return true;
}

// Where a level end towards `next` takes the game: past the last main level
// or the table, the ending; outside the table, the main menu (-1).
int landing(const std::vector<TableLevel>& levels, int next)
{
    // With 20 levels and the last main level at 14, a next of 15 or 20 gives the ending, 16 gives
    // 16, and 21 gives -1. The ending itself is also -1 when the table has no such level.
    const int count = static_cast<int>(levels.size());
    const int last = levelIndexByName(levels, kLastMainLevel);
    if ((last >= 0 && next == last + 1) || next == count)
        return levelIndexByName(levels, kEndingLevel);
    return next >= 0 && next < count ? next : -1;
}

// The bungee rounds after this one: a lost round restarts at "bungee_01"
// plus the round being played.
void addLaterRounds(const std::vector<TableLevel>& levels, int index, std::set<int>& next)
{
    // The rounds have to follow one another in the table. With the first at 10, level 10 gets 11
    // and 12, level 11 gets 12, and level 12 gets nothing, as does a level outside the three
    // rounds.
    const int first = levelIndexByName(levels, kFirstBungeeRound);
    const int round = index - first;
    if (first < 0 || round < 0 || round >= kBungeeRounds)
        return;
    for (int later = round + 1; later < kBungeeRounds && first + later < static_cast<int>(levels.size()); ++later)
        next.insert(first + later);
}

void addLevelSuccessors(const std::vector<TableLevel>& levels, int index, const LevelContents& contents,
                        std::set<int>& next)
{
    // Each target passes through landing(), so a transfer or a lost race that points just behind
    // the last main level also arrives at the ending. Targets outside the table and the level
    // itself are dropped, as neither opens new road.
    const auto add = [&](int target) {
        const int lands = landing(levels, target);
        if (lands >= 0 && lands != index)
            next.insert(lands);
    };
    if (contents.TriggerTypes.count(kLevelEndTrigger))
        add(index + 1);
    for (const std::string& target : contents.TransferTargets) {
        const int found = levelIndexByName(levels, target);
        add(found >= 0 ? found : kUnknownTransferTarget);
    }
    for (int classId : contents.ClassIds)
        if (kNextLevelActors.count(classId))
            add(index + 1);
    // Both outcomes of the race are roads, so both are added. Without the rival's level in the
    // table, losing leads on like winning.
    if (contents.ClassIds.count(kRaceHero)) {
        add(index + 1);
        const int rival = levelIndexByName(levels, kRivalLevel);
        add(rival >= 0 ? rival : index + 1);
    }
    if (contents.ClassIds.count(kBungeeRival)) {
        const int after = levelIndexByName(levels, kAfterBungee);
        if (after >= 0)
            add(after);
    }
    if (levels[static_cast<std::size_t>(index)].Type == kBungeeType)
        addLaterRounds(levels, index, next);
}

} // namespace

bool readLevelTable(ScriptRunner& runner, std::vector<TableLevel>& levels, std::string& error)
{
    levels.clear();
    error.clear();
    // An undefined function with no error is a script without a table: success, with levels left
    // empty. A filled error makes the same line return false.
    if (!runner.defines("GetLevelNumber", error))
        return error.empty();
    lua_State* L = runner.state();
    const lua_tinker::returned_value count = lua_tinker::call<lua_tinker::returned_value>(L, "GetLevelNumber");
    if (runner.failed(error))
        return false;
    if (count.type != LUA_TNUMBER) {
        error = "level script: GetLevelNumber() does not give a number";
        return false;
    }
    // Lua counts from 1, so entry i ends up at index i - 1. The limit below the largest int keeps
    // ++i from overflowing on a huge count.
    for (int i = 1; i <= count.number && i < std::numeric_limits<int>::max(); ++i) {
        lua_tinker::table info = lua_tinker::call<lua_tinker::table>(L, "GetLevelInfo", i);
        if (runner.failed(error))
            return false;
        const std::string entry = "level script: GetLevelInfo(" + std::to_string(i) + ")";
        if (!info.is_valid()) {
            error = entry + " does not give a table";
            return false;
        }
        const auto text = [&](const char* key, lua_tinker::text_kind kind) {
            const char* value = info.get<const char*>(key);
            // Only the first overlong value is reported, since a later one would overwrite its
            // message. A missing key becomes an empty string, which for the bonus path means no
            // pickups.
            const std::string past = lua_tinker::past_bound(value, kind);
            if (!past.empty() && error.empty())
                error = entry + " gives " + key + " " + past;
            return std::string(value ? value : "");
        };
        TableLevel level;
        const std::string name = text("en_name", lua_tinker::text_kind::name);
        level.Name = withoutMark(name);
        // The two differ exactly when a mark was taken off, so the comparison tells a sub-level.
        level.SubLevel = name != level.Name;
        level.Type = info.get<int>("ltype");
        level.TriggerFile = text("trigger", lua_tinker::text_kind::path);
        level.ActorFile = text("actor", lua_tinker::text_kind::path);
        level.BonusFile = text("bonus", lua_tinker::text_kind::path);
        // The texts' own complaints are looked at first; the runner is asked only when there are
        // none, so its message cannot replace theirs.
        if (!error.empty() || runner.failed(error))
            return false;
        levels.push_back(std::move(level));
    }
    return true;
}

// Both sides are compared without the mark, as readLevelTable() stores names without it. When two
// levels share a name, the one earlier in the table is found.
int levelIndexByName(const std::vector<TableLevel>& levels, const std::string& name)
{
    const std::string wanted = withoutMark(name);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].Name == wanted)
            return static_cast<int>(i);
    return -1;
}

bool walkLevelRoad(const std::vector<TableLevel>& levels, const DataFiles& files, LevelRoad& road,
                   std::string& error)
{
    const int count = static_cast<int>(levels.size());
    road = LevelRoad();
    road.Levels = levels;
    // Sized up front so that each vector can be addressed by level index, whatever order the
    // entries are filled in.
    road.Contents.resize(levels.size());
    road.Next.resize(levels.size());
    road.Reached.assign(levels.size(), false);
    for (int i = 0; i < count; ++i) {
        if (!readLevelContents(levels[static_cast<std::size_t>(i)], files, road.Contents[static_cast<std::size_t>(i)],
                               error))
            return false;
        addLevelSuccessors(levels, i, road.Contents[static_cast<std::size_t>(i)], road.Next[static_cast<std::size_t>(i)]);
    }
    // The rival's level goes on with the level after the race that was lost.
    for (int i = 0; i < count; ++i) {
        // Needs the finished Next sets of all levels, since the race may stand behind its rival's
        // level in the table, hence a second pass. If the race at 5 can lead to the rival at 9,
        // level 9 gets the landing of 6.
        if (!road.Contents[static_cast<std::size_t>(i)].ClassIds.count(kRaceRival))
            continue;
        for (int race = 0; race < count; ++race)
            if (race != i && road.Contents[static_cast<std::size_t>(race)].ClassIds.count(kRaceHero)
                && road.Next[static_cast<std::size_t>(race)].count(i)) {
                const int lands = landing(levels, race + 1);
                if (lands >= 0 && lands != i)
                    road.Next[static_cast<std::size_t>(i)].insert(lands);
            }
    }
    // A missing first level is not an error here: nothing gets marked as reached, and
    // checkLevelRoad() reports it.
    road.First = levelIndexByName(levels, kFirstRoadLevel);
    std::vector<int> open;
    if (road.First >= 0) {
        road.Reached[static_cast<std::size_t>(road.First)] = true;
        open.push_back(road.First);
    }
    // A search with a stack. Levels are marked when they are pushed, not when they are taken off,
    // so each enters at most once and loops in the road come to an end. The indices need no check,
    // as only levels inside the table were put into Next.
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (int next : road.Next[static_cast<std::size_t>(at)])
            if (!road.Reached[static_cast<std::size_t>(next)]) {
                road.Reached[static_cast<std::size_t>(next)] = true;
                open.push_back(next);
            }
    }
    return true;
}

bool checkLevelRoad(const LevelRoad& road, std::string& error)
{
    const std::vector<TableLevel>& levels = road.Levels;
    if (levels.empty())
        return true;
    if (road.First < 0) {
        error = std::string("level table: no level \"") + kFirstRoadLevel + "\", where a new game starts";
        return false;
    }
    std::string faults;
    const int count = static_cast<int>(levels.size());
    for (int lost = 0; lost < count; ++lost) {
        if (road.Reached[static_cast<std::size_t>(lost)])
            continue;
        // A level the road jumps over, or one no road comes near.
        std::string fault = "no road from \"" + std::string(kFirstRoadLevel) + "\" reaches " + quoted(levels, lost);
        // Looks backwards for the nearest reached level with a road to some index above the lost
        // one. If 7 is lost and 6 leads to 9, the message says that 6 leads on to 9; if 6 leads
        // only to 3, the search moves on to 5. When none fits, the plain message above stays.
        for (int from = lost - 1; from >= 0; --from) {
            const std::set<int>& next = road.Next[static_cast<std::size_t>(from)];
            const auto past = next.upper_bound(lost);
            if (road.Reached[static_cast<std::size_t>(from)] && past != next.end()) {
                fault = "the level road skips " + quoted(levels, lost) + ": " + quoted(levels, from) + " leads on to "
                    + quoted(levels, *past);
                break;
            }
        }
        // Faults are collected rather than returned at the first, so that one run names each level
        // left out.
        faults += (faults.empty() ? "" : "; ") + fault;
    }
    if (faults.empty())
        return true;
    error = "level table: " + faults;
    return false;
}

} // namespace contentgen
