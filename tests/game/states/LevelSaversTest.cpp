// The debug editor's savers: the level's actors, triggers and pickups written
// as the loaders read them, the physics map beside them, and files that
// cannot be written left as they were.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTreasureBox.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerFile.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "common/base/SafeDelete.h"
#include "common/files/GameFileSystem.h"
#include "common/runtime/GameGlobals.h"
#include "io/IXMLReader.h"
#include "states/ActorRecords.h"
#include "states/BonusManager.h"
#include "states/Game.h"

#include "game/states/GameDataFixture.h"
#include "game/states/AppPathScope.h"
#include "game/states/LevelPlayFixture.h"

#include "engine/io/CurrentDirectory.h"
#include "RecordingLogger.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

// Binary mode keeps CR LF and zero bytes as they are on disk. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file's UTF-32 LE units after its byte-order mark; empty when it has
// none.
std::wstring savedText(const std::string& path)
{
    const std::string bytes = fileBytes(path);
    // The mark holds two zero bytes, so its length is given explicitly; taken as a C string it
    // would end after FF FE and match a UTF-16 file too.
    if (bytes.size() < 4 || bytes.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) != 0)
        return std::wstring();
    EXPECT_EQ(bytes.size() % 4, 0u) << path;
    std::wstring text;
    // Puts each unit together from its lowest byte up: 41 00 00 00 becomes 0x41, the letter A.
    for (size_t i = 4; i + 3 < bytes.size(); i += 4) {
        unsigned unit = 0;
        for (int k = 0; k < 4; ++k)
            unit |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

Lines splitLines(const std::wstring& text)
{
    // What follows the last CR LF is added as a line of its own, even when empty. So "a\r\nb"
    // gives two lines, "a\r\n" gives "a" and an empty one, and empty text gives one empty line.
    // The tests use this to tell whether a file ends in a line end. A lone LF does not split.
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

Lines savedLines(const std::string& path) { return splitLines(savedText(path)); }

// The lines of one record: from the first line that is `first` up to and
// including the next that is `last`.
Lines recordLines(const Lines& lines, const std::wstring& first, const std::wstring& last)
{
    // The record being empty is what marks that the first line has not been met yet. If that line
    // never comes the result is empty; if the closing line never comes, the rest of the file is
    // returned.
    Lines record;
    for (const std::wstring& line : lines) {
        if (record.empty() && line != first)
            continue;
        record.push_back(line);
        if (line == last)
            break;
    }
    return record;
}

// Reads a saved file through the game's own actor reader. Without an error string the read has to
// succeed; a caller that passes one judges the outcome itself.
std::vector<std::vector<short>> readActorRecords(const std::string& path, std::string* error = nullptr)
{
    std::vector<std::vector<short>> records;
    vuz::io::IXMLReader* reader = GetGameFileSystem()->createXMLReader(path.c_str());
    EXPECT_NE(reader, nullptr) << path;
    if (!reader)
        return records;
    short record[ActorRecords::FIELD_COUNT];
    const bool read = ActorRecords::ReadXml(
        reader, record,
        [&](short* r) {
            // Copied out, since a single buffer is handed to the reader for the whole file.
            records.emplace_back(r, r + ActorRecords::FIELD_COUNT);
            return true;
        },
        error);
    reader->drop();
    if (!error) {
        EXPECT_TRUE(read) << path;
    }
    return records;
}

// The triggers returned belong to the caller, who frees them with deleteAll().
vuz::core::array<CTrigger*> readTriggers(const std::string& path)
{
    vuz::core::array<CTrigger*> triggers;
    vuz::io::IXMLReader* reader = GetGameFileSystem()->createXMLReader(path.c_str());
    EXPECT_NE(reader, nullptr) << path;
    CTriggerFile::Read(reader, triggers);
    if (reader)
        reader->drop();
    return triggers;
}

void deleteAll(vuz::core::array<CTrigger*>& triggers)
{
    for (unsigned i = 0; i < triggers.size(); ++i)
        delete triggers[i];
    triggers.clear();
}

using test::AppPathScope;

// A level of the test's own, saved into a folder of the test's own: the
// working folder, with the program's folder "app/" inside it.
class LevelSavers : public test::LevelPlayTest
{
protected:
    // The level is entered first, while the working folder is still the game's; only then do the
    // program folder and the working folder move into Out. The old working folder is noted before
    // the change so that TearDown can go back to it.
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"newScrapvale", L"newScrapvale2", L"junkyard_3"});
        playLevel(0);
        // Gives the level an empty pickup manager, which the pickup tests fill and save.
        Level->m_bonusManager = new BonusManager();
        std::filesystem::create_directories(Out.path("app"));
        App.reset(new AppPathScope(Out.path("app/")));
        GameFolder = test::CurrentDirectory::current();
        ASSERT_TRUE(Here.change(Out.root()));
    }

    void TearDown() override
    {
        // Both redirections are undone before the base fixture is torn down, and the working
        // folder has left Out by the time Out itself is destroyed.
        App.reset();
        Here.change(GameFolder);
        LevelPlayTest::TearDown();
    }

    // Adds an actor whose record holds only the given fields, as pairs of field index and value.
    // Its position is set apart from fields 2 and 3 of the record, so a test can make the two
    // differ and see which one is saved.
    CActor* actorWith(std::initializer_list<std::pair<int, short>> fields, float x, float y)
    {
        CActor* actor = addActor();
        // A field of -1 counts as absent and gets no line in the file.
        std::fill(std::begin(actor->m_params), std::end(actor->m_params), static_cast<short>(-1));
        for (const auto& field : fields)
            actor->m_params[field.first] = field.second;
        actor->m_pos.X = x;
        actor->m_pos.Y = y;
        return actor;
    }

    // Puts the trigger into the level's list, so a test does not delete it, and hands it back so
    // that the id given on saving can be checked. An id of 0 stands for none yet.
    CTrigger* addTrigger(CTrigger* trigger, const vuz::core::rect<int>& box, int id, int flag = 0)
    {
        trigger->m_rect = box;
        trigger->m_id = id;
        trigger->m_sysFlag = flag;
        Level->m_triggers.push_back(trigger);
        return trigger;
    }

    // Declared before the members that point into it, so it is destroyed after them.
    test::TempDir Out;
    test::CurrentDirectory Here;
    // The working folder as it was before SetUp changed it.
    std::string GameFolder;
    std::unique_ptr<AppPathScope> App;
};

TEST_F(LevelSavers, AnEmptyLevelGivesFiveLinesWithoutALastLineEnd)
{
    // The savers name their files differently. Those for actors and pickups take a base name,
    // append "_saved.xml" and write to the working folder; the one for triggers takes the whole
    // file name and writes below the program's folder.
    const struct
    {
        const char* what;
        std::function<void(GSLevel&)> save;
        std::string file;
        const wchar_t* root;
    } cases[] = {
        {"actors", [](GSLevel& l) { l.SaveActors("empty"); }, "empty_saved.xml", L"Actors"},
        {"triggers", [](GSLevel& l) { l.SaveTriggers("empty_triggers.xml"); }, "app/empty_triggers.xml", L"Triggers"},
        {"pickups", [](GSLevel& l) { l.SaveBonusManager("empty"); }, "empty_saved.xml", L"Bonuses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.save(*Level);
        const std::string bytes = fileBytes(Out.path(c.file));
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\0\0", 4)) << "the byte-order mark";
        const std::wstring root(c.root);
        // Exactly five lines also shows that nothing follows the closing tag: a final CR LF would
        // make savedLines() return a sixth, empty one.
        EXPECT_EQ(savedLines(Out.path(c.file)),
                  (Lines{L"<?xml version=\"1.0\"?>", L"", L"<" + root + L">", L"", L"</" + root + L">"}));
    }
}

TEST_F(LevelSavers, TriggersAreWrittenWithTheirFileTypeBoxAndFlag)
{
    // One trigger with the default flag and one with 0x21, which has to appear in decimal as 33.
    // The negative corner checks that signs survive the way out and back.
    addTrigger(new CTriggerPosition(), {360, 520, 420, 580}, 8);
    addTrigger(new CTreasureBox(), {-5, -6, 7, 8}, 3, 0x21);
    Level->SaveTriggers("triggers.xml");
    const Lines lines = savedLines(Out.path("app/triggers.xml"));
    EXPECT_EQ(lines, (Lines{L"<?xml version=\"1.0\"?>", L"", L"<Triggers>", L"\t<Trigger Type=\"4194304\">",
                            L"\t\t<Box data=\"360,520,420,580\" id=\"8\" />\t\t<Flag flag=\"0\" />",
                            L"\t</Trigger>",
                            // Under the Type the reader makes a treasure box of, not under its boss tag.
                            L"\t<Trigger Type=\"8388608\">", L"\t\t<Box data=\"-5,-6,7,8\" id=\"3\" />\t\t<Flag flag=\"33\" />",
                            L"\t</Trigger>", L"", L"</Triggers>"}));
    // The path is made canonical because the temporary folder may be reached through a symbolic
    // link, while the current folder is reported resolved.
    EXPECT_EQ(test::CurrentDirectory::current(), std::filesystem::canonical(Out.root()).string())
        << "the working folder is the one before";

    // Reads the file back with the game's reader, so the text has to be right for it as well as
    // for the comparison above.
    vuz::core::array<CTrigger*> read = readTriggers(Out.path("app/triggers.xml"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_NE(dynamic_cast<CTriggerPosition*>(read[0]), nullptr);
    EXPECT_NE(dynamic_cast<CTreasureBox*>(read[1]), nullptr);
    EXPECT_EQ(read[1]->m_rect, vuz::core::rect<int>(-5, -6, 7, 8));
    EXPECT_EQ(read[1]->GetTriggerSysFlag(), 0x21);
    deleteAll(read);
}

TEST_F(LevelSavers, TriggersWithoutAnIdGetTheNextIdsAndKeepThemForTheNextSave)
{
    // Numbering goes on from the highest id known to the level: 14 gives 15 and 16 in list order,
    // while the trigger that already has id 3 is left alone.
    Level->m_maxTriggerId = 14;
    CTrigger* kept = addTrigger(new CTriggerPosition(), {0, 0, 10, 10}, 3);
    CTrigger* first = addTrigger(new CTriggerPosition(), {20, 0, 30, 10}, 0);
    CTrigger* second = addTrigger(new CTriggerPosition(), {40, 0, 50, 10}, 0);
    Level->SaveTriggers("first.xml");
    EXPECT_EQ(kept->m_id, 3);
    EXPECT_EQ(first->m_id, 15);
    EXPECT_EQ(second->m_id, 16);
    EXPECT_EQ(Level->m_maxTriggerId, 16);

    // The ids were stored in the triggers by the first save, so the second finds none missing. It
    // hands out no new ones and writes the same bytes.
    Level->SaveTriggers("second.xml");
    EXPECT_EQ(second->m_id, 16);
    EXPECT_EQ(Level->m_maxTriggerId, 16);
    EXPECT_EQ(fileBytes(Out.path("app/second.xml")), fileBytes(Out.path("app/first.xml")));
    vuz::core::array<CTrigger*> read = readTriggers(Out.path("app/second.xml"));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1]->m_id, 15);
    EXPECT_EQ(read[2]->m_id, 16);
    deleteAll(read);

    // The last id a file can give is given again rather than wrapped.
    Level->m_maxTriggerId = 2147483647;
    // One more than 2147483647 does not fit an int, so this trigger gets the top value itself and
    // the counter stays put.
    CTrigger* atTheTop = addTrigger(new CTriggerPosition(), {60, 0, 70, 10}, 0);
    Level->SaveTriggers("third.xml");
    EXPECT_EQ(atTheTop->m_id, 2147483647);
    EXPECT_EQ(Level->m_maxTriggerId, 2147483647);
}

TEST_F(LevelSavers, AnActorsFieldsComeInIndexOrderThenItsTriggerIds)
{
    // Five fields are set and the rest stay absent. ParamNum comes to 9: the 5 fields, the line
    // with the number of triggers and the 3 ids.
    CActor* actor = actorWith({{0, 13}, {1, 4}, {2, 100}, {3, 200}, {16, 50}}, 100.0f, 200.0f);
    for (int id : {5, 9, 11})
        actor->BandTriggerID(id);
    Level->SaveActors("actors");
    const Lines lines = savedLines(Out.path("actors_saved.xml"));
    // The order is that of the field indexes, with KILLSCORE, field 16, right after POSY, field 3,
    // as nothing between them is set.
    EXPECT_EQ(recordLines(lines, L"\t<Actor ParamNum=\"9\">", L"\t</Actor>"),
              (Lines{L"\t<Actor ParamNum=\"9\">", L"\t\t<CLASS_ID data=\"13\" />", L"\t\t<ID data=\"4\" />",
                     L"\t\t<POSX data=\"100\" />", L"\t\t<POSY data=\"200\" />", L"\t\t<KILLSCORE data=\"50\" />",
                     L"\t\t<BANDED_TRIGGERS data=\"3\" />", L"\t\t<BANDED_TRIGGERS0 data=\"5\" />",
                     L"\t\t<BANDED_TRIGGERS1 data=\"9\" />", L"\t\t<BANDED_TRIGGERS2 data=\"11\" />", L"\t</Actor>"}));
    EXPECT_EQ(lines.back(), L"</Actors>");

    const std::vector<std::vector<short>> records = readActorRecords(Out.path("actors_saved.xml"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][ActorRecords::FIELD_BANDED_TRIGGERS], 3);
    // In the record the ids stand right after their count, from field 68 on.
    EXPECT_EQ(std::vector<short>(records[0].begin() + 68, records[0].begin() + 71), (std::vector<short>{5, 9, 11}));
    EXPECT_EQ(records[0][16], 50);
}

TEST_F(LevelSavers, PositionsAreWhereTheActorStandsAsTheRecordReadsThem)
{
    // Each case gives the place an actor stands at, the number expected in the file and the place
    // read from it. Fractions are cut off, not rounded: 640.9 gives 640. A place past 32767 wraps
    // to a negative number, 40000 - 65536 = -25536, and the reader turns it back. Places outside 0
    // to 65535 are clamped first, and NaN goes to 0.
    const struct
    {
        float x;
        const wchar_t* written;
        float readBack;
    } cases[] = {
        {640.9f, L"640", 640.0f},
        // Levels are wider than a signed 16-bit number: actors read the
        // field unsigned, so the pattern of 40000 is written.
        {40000.5f, L"-25536", 40000.0f},
        {65535.0f, L"-1", 65535.0f},
        // Beyond what the record can hold: the nearest place it can.
        {-1.5f, L"0", 0.0f},
        {70000.0f, L"-1", 65535.0f},
        {NAN, L"0", 0.0f},
    };
    // The record says 7, 7 while the actor stands elsewhere, so a saver that copied the record
    // instead of the live position would fail in every case.
    for (const auto& c : cases)
        actorWith({{0, 13}, {2, 7}, {3, 7}}, c.x, 300.0f);
    // A record without POSX is written without it, wherever the actor stands.
    actorWith({{0, 13}, {3, 7}}, 500.0f, 300.0f);
    Level->SaveActors("moved");

    const Lines lines = savedLines(Out.path("moved_saved.xml"));
    std::vector<std::wstring> posx;
    for (const std::wstring& line : lines)
        if (line.find(L"<POSX ") != std::wstring::npos)
            posx.push_back(line);
    // One line fewer than there are actors, because the last one has no POSX. The text has to be
    // counted for this: once read, a missing POSX and the place 65535 are both -1 in the record.
    ASSERT_EQ(posx.size(), std::size(cases));
    const std::vector<std::vector<short>> records = readActorRecords(Out.path("moved_saved.xml"));
    ASSERT_EQ(records.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posx[i], std::wstring(L"\t\t<POSX data=\"") + cases[i].written + L"\" />");
        // Goes through the actor's own reading of the record, which is where the signed pattern
        // becomes a place up to 65535 again.
        CActor reloaded;
        reloaded.ReadParams(records[i].data());
        EXPECT_EQ(reloaded.m_spawnPos.X, cases[i].readBack);
        EXPECT_EQ(reloaded.m_spawnPos.Y, 300.0f);
    }
    EXPECT_EQ(records.back()[CActor::RECORD_POSX], -1);
    // Its ParamNum of 2 counts CLASS_ID and POSY alone.
    EXPECT_NE(recordLines(lines, L"\t<Actor ParamNum=\"2\">", L"\t</Actor>").size(), 0u);
}

TEST_F(LevelSavers, NoMoreTriggerIdsAreWrittenThanTheActorReaderTakes)
{
    CActor* actor = actorWith({{0, 13}, {2, 1}, {3, 1}}, 1.0f, 1.0f);
    // Two ids more than the reader's limit, numbered from 1 so that an id's value is also its
    // place in the list.
    for (int id = 1; id <= ActorRecords::MAX_XML_BANDED_IDS + 2; ++id)
        actor->BandTriggerID(id);
    Level->SaveActors("many");
    const Lines lines = savedLines(Out.path("many_saved.xml"));
    // The 3 fields, one line for each id kept, and the line with their number.
    const std::wstring paramNum = std::to_wstring(3 + ActorRecords::MAX_XML_BANDED_IDS + 1);
    EXPECT_EQ(lines[3], L"\t<Actor ParamNum=\"" + paramNum + L"\">");
    EXPECT_EQ(lines[7], L"\t\t<BANDED_TRIGGERS data=\"" + std::to_wstring(ActorRecords::MAX_XML_BANDED_IDS) + L"\" />");

    std::string error;
    // Takes the error text so that a file the reader refuses shows its reason in the check below.
    const std::vector<std::vector<short>> records = readActorRecords(Out.path("many_saved.xml"), &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][ActorRecords::FIELD_BANDED_TRIGGERS], ActorRecords::MAX_XML_BANDED_IDS);
    // The last id field holds the limit itself, so the first ids were kept in order and the two
    // extra ones at the end dropped.
    EXPECT_EQ(records[0][ActorRecords::LAST_XML_ID_FIELD], ActorRecords::MAX_XML_BANDED_IDS);
}

TEST_F(LevelSavers, PickupsKeepTheirKindAndPlaceOnly)
{
    // The last member differs between the two pickups, 0 and 1, yet leaves no trace in the file.
    // Unlike an actor's place, 40000 is written as it is, and -200 stays negative.
    Level->m_bonusManager->Add(stBonus{2, 100, -200, 0});
    Level->m_bonusManager->Add(stBonus{7, 40000, 5, 1});
    Level->SaveBonusManager("bonus");
    const Lines lines = savedLines(Out.path("bonus_saved.xml"));
    EXPECT_EQ(lines, (Lines{L"<?xml version=\"1.0\"?>", L"", L"<Bonuses>", L"\t<Bonus>", L"\t\t<CLASS_ID data=\"2\" />",
                            L"\t\t<POSX data=\"100\" />", L"\t\t<POSY data=\"-200\" />", L"\t</Bonus>", L"\t<Bonus>",
                            L"\t\t<CLASS_ID data=\"7\" />", L"\t\t<POSX data=\"40000\" />", L"\t\t<POSY data=\"5\" />",
                            L"\t</Bonus>", L"", L"</Bonuses>"}));
}

TEST_F(LevelSavers, AFileThatCannotBeWrittenIsSkippedAndLogged)
{
    actorWith({{0, 13}}, 0.0f, 0.0f);
    // A folder where the file would go.
    std::filesystem::create_directories(Out.path("taken_saved.xml"));
    // Each case names a path that must not exist after the save. For the folder standing in the
    // way it is a path inside it; that the folder itself survives is checked at the end.
    const struct
    {
        const char* what;
        std::function<void(GSLevel&)> save;
        std::string file;
    } cases[] = {
        {"actors into a missing folder", [](GSLevel& l) { l.SaveActors("missing/actors"); }, "missing/actors_saved.xml"},
        {"pickups over a folder", [](GSLevel& l) { l.SaveBonusManager("taken"); }, "taken_saved.xml/bonus"},
        {"triggers into a missing folder", [](GSLevel& l) { l.SaveTriggers("missing/triggers.xml"); },
         "app/missing/triggers.xml"},
        // Past the 4 MiB the level's reader takes, at some 420 bytes each.
        {"pickups past what a level's XML file holds",
         [](GSLevel& l) {
             // 12000 pickups at about 420 bytes make some 5.04 million bytes, above the 4194304 of
             // 4 MiB. They stay in the level's manager, so this case comes last.
             for (int i = 0; i < 12000; ++i)
                 l.m_bonusManager->Add(stBonus{2, i, i, 1});
             l.SaveBonusManager("many");
         },
         "many_saved.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new logger for each case, so exactly one line has to come from this save alone. The
        // capture of stderr is likewise kept to the save.
        test::AttachedLogger log;
        testing::internal::CaptureStderr();
        c.save(*Level);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(std::filesystem::exists(Out.path(c.file)));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, vuz::ELL_ERROR);
        // The game's engine log is silent: the maintainer reads it here.
        EXPECT_NE(said.find("not saved, the old file is kept"), std::string::npos) << said;
    }
    EXPECT_TRUE(std::filesystem::is_directory(Out.path("taken_saved.xml")));
}

TEST_F(LevelSavers, SavingOverTheLevelsTriggerFileReplacesItOnlyWhenWhole)
{
    // Differs from the trigger in the file in kind, box and id, so the old and the new content
    // cannot be taken for each other.
    addTrigger(new CTriggerPosition(), {1, 2, 3, 4}, 1);
    std::filesystem::create_directories(Out.path("app/level"));
    const std::string original = "<Triggers><Trigger Type=\"256\"><Box data=\"9,9,9,9\" id=\"2\"/></Trigger></Triggers>";
    std::ofstream(Out.path("app/level/triggers.xml"), std::ios::binary) << original;
    // Relative to the program's folder, so it names app/level/triggers.xml. Saving with a null
    // name below writes to this file.
    Game::m_curLevelTriggersFile = "level/triggers.xml";

    // The level's file made read-only stays as it is.
    std::filesystem::permissions(Out.path("app/level/triggers.xml"), std::filesystem::perms::owner_read);
    {
        // Kept in a block of its own so that the logger sees only the save that fails.
        test::AttachedLogger log;
        Level->SaveTriggers(nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(fileBytes(Out.path("app/level/triggers.xml")), original);

    // Adds the write permission to what is there; without the add option it would replace the read
    // permission.
    std::filesystem::permissions(Out.path("app/level/triggers.xml"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    Level->SaveTriggers(nullptr);
    // Counts the entries of the folder: the trigger file has to be the only one, whatever the save
    // wrote on the way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Out.path("app/level")), {}), 1)
        << "no temporary file left";
    vuz::core::array<CTrigger*> read = readTriggers(Out.path("app/level/triggers.xml"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->m_rect, vuz::core::rect<int>(1, 2, 3, 4));
    deleteAll(read);
}

// The level's trigger file as a maintainer may have written it: UTF-8
// without a mark, LF line ends, a character beyond ASCII, comments before
// the root, before and inside triggers (one of them deleted since, one over
// two lines) and after the root.
const std::string KEPT_SOURCE = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!-- The yard's triggers, caf\xC3\xA9 & \"co\" -->\n"
                                "<Triggers>\n"
                                "<!-- the start -->\n"
                                "<Trigger Type=\"4194304\">\n"
                                "<!-- a marker\n"
                                "     over two lines -->\n"
                                "<Box data=\"1,2,3,4\" id=\"2\"/>\n"
                                "</Trigger>\n"
                                "<!-- the deleted one's section -->\n"
                                "<Trigger Type=\"4194304\">\n"
                                "<!-- gone with it -->\n"
                                "<Box data=\"5,6,7,8\" id=\"3\"/>\n"
                                "</Trigger>\n"
                                "<!-- the box -->\n"
                                "<Trigger Type=\"8388608\">\n"
                                "<Box data=\"9,9,19,19\" id=\"4\"/>\n"
                                "</Trigger>\n"
                                "<!-- the end of the list -->\n"
                                "</Triggers>\n"
                                "<!-- after it all -->\n";

// Save Triggers writes the level's file as it came, UTF-8 here, and keeps
// its comments where they stood, every line ending in CR LF, theirs too;
// saved twice it is the same file.
TEST_F(LevelSavers, SavedTriggersKeepTheLevelFilesEncodingAndComments)
{
    // The expected text follows from matching the level's triggers with the file's by id. Trigger
    // 3 is gone and takes the comment inside it along, but the one before it stays and now stands
    // ahead of the box's. Trigger 9 has no entry in the file and is written where it stands in the
    // level's list, before the comment that closes the list.
    std::filesystem::create_directories(Out.path("app/level"));
    std::ofstream(Out.path("app/level/triggers.xml"), std::ios::binary) << KEPT_SOURCE;
    Game::m_curLevelTriggersFile = "level/triggers.xml";
    // The level as edited: trigger 3 deleted, a new one added after the box.
    addTrigger(new CTriggerPosition(), {1, 2, 3, 4}, 2);
    addTrigger(new CTreasureBox(), {9, 9, 19, 19}, 4);
    addTrigger(new CTriggerPosition(), {30, 30, 50, 50}, 9);

    Level->SaveTriggers(nullptr);
    const std::string saved = fileBytes(Out.path("app/level/triggers.xml"));
    // The accented letter stays the two bytes C3 A9 and no byte-order mark is added. Each trigger
    // gains a Flag of 0, which the source left out, and the line break inside the two-line comment
    // becomes CR LF too. Nothing follows the last comment.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                 "<!-- The yard's triggers, caf\xC3\xA9 & \"co\" -->\r\n"
                                 "<Triggers>\r\n"
                                 "<!-- the start -->\r\n"
                                 "\t<Trigger Type=\"4194304\">\r\n"
                                 "<!-- a marker\r\n"
                                 "     over two lines -->\r\n"
                                 "\t\t<Box data=\"1,2,3,4\" id=\"2\" />\t\t<Flag flag=\"0\" />\r\n"
                                 "\t</Trigger>\r\n"
                                 "<!-- the deleted one's section -->\r\n"
                                 "<!-- the box -->\r\n"
                                 "\t<Trigger Type=\"8388608\">\r\n"
                                 "\t\t<Box data=\"9,9,19,19\" id=\"4\" />\t\t<Flag flag=\"0\" />\r\n"
                                 "\t</Trigger>\r\n"
                                 "\t<Trigger Type=\"4194304\">\r\n"
                                 "\t\t<Box data=\"30,30,50,50\" id=\"9\" />\t\t<Flag flag=\"0\" />\r\n"
                                 "\t</Trigger>\r\n"
                                 "<!-- the end of the list -->\r\n"
                                 "\r\n"
                                 "</Triggers>\r\n"
                                 "<!-- after it all -->";
    EXPECT_EQ(saved, expected);

    vuz::core::array<CTrigger*> read = readTriggers(Out.path("app/level/triggers.xml"));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2]->m_rect, vuz::core::rect<int>(30, 30, 50, 50));
    deleteAll(read);

    // Now the source is the saver's own output, with CR LF already in its comments and its blank
    // lines in place. Neither may grow from one save to the next.
    Level->SaveTriggers(nullptr);
    EXPECT_EQ(fileBytes(Out.path("app/level/triggers.xml")), saved) << "the same file saved again";
}

// A level file in a wide form is written back in that form; the triggers
// and comments read back the same.
TEST_F(LevelSavers, SavedTriggersKeepAWideLevelFilesForm)
{
    // Only ASCII, so every character is a single unit in UTF-16 as well as in UTF-32.
    const std::wstring source = L"<!-- wide -->\n<Triggers>\n<Trigger Type=\"4194304\">\n"
                                L"<Box data=\"1,2,3,4\" id=\"2\"/>\n</Trigger>\n</Triggers>\n";
    // Writes the mark and then each character's bytes, lowest first: '<' is 3C 00 in UTF-16 and 3C
    // 00 00 00 in UTF-32. The longer mark needs its length given, as it contains zero bytes.
    auto encode = [&](vuz::io::ETEXT_FORMAT format) {
        std::string bytes = format == vuz::io::TF_UTF16_LE ? std::string("\xFF\xFE") : std::string("\xFF\xFE\0\0", 4);
        const int size = format == vuz::io::TF_UTF16_LE ? 2 : 4;
        for (wchar_t c : source)
            for (int k = 0; k < size; ++k)
                bytes += static_cast<char>((static_cast<unsigned>(c) >> (8 * k)) & 0xFF);
        return bytes;
    };
    std::filesystem::create_directories(Out.path("app/level"));
    Game::m_curLevelTriggersFile = "level/triggers.xml";
    addTrigger(new CTriggerPosition(), {1, 2, 3, 4}, 2);
    for (const vuz::io::ETEXT_FORMAT format : {vuz::io::TF_UTF16_LE, vuz::io::TF_UTF32_LE}) {
        SCOPED_TRACE(static_cast<int>(format));
        const std::string original = encode(format);
        // Opening the file for writing empties it, so the second round starts from its own source
        // and not from what the first one saved.
        std::ofstream(Out.path("app/level/triggers.xml"), std::ios::binary) << original;
        Level->SaveTriggers(nullptr);
        const std::string saved = fileBytes(Out.path("app/level/triggers.xml"));
        EXPECT_EQ(saved.substr(0, format == vuz::io::TF_UTF16_LE ? 2 : 4),
                  original.substr(0, format == vuz::io::TF_UTF16_LE ? 2 : 4));
        vuz::io::IXMLReader* reader = GetGameFileSystem()->createXMLReader(Out.path("app/level/triggers.xml").c_str());
        ASSERT_NE(reader, nullptr);
        // Reads what the saver carries over from an existing file: its text format, the comments
        // around the triggers and an entry for each trigger with its id.
        CTriggerFile::Kept kept;
        CTriggerFile::ReadKept(reader, kept);
        reader->drop();
        EXPECT_EQ(kept.format, format);
        // The text between the comment marks, with its spaces, so a save that trimmed or padded it
        // would fail.
        EXPECT_EQ(kept.beforeRoot, std::vector<std::wstring>{L" wide "});
        ASSERT_EQ(kept.entries.size(), 1u);
        EXPECT_EQ(kept.entries[0].id, 2);
    }
}

// The first level, loaded from the generated data, saved whole.
class FirstLevelSaved : public test::FirstLevelFixture
{
protected:
    // The path of a file in the generated game data, used to check that the originals are
    // untouched.
    static std::string gameFile(const char* name) { return std::string(GAME_DIR) + "/" + name; }

    test::TempDir Out;
};

TEST_F(FirstLevelSaved, ItsFourFilesGoBesideTheOriginalsNamesAndReadBackTheSame)
{
    enterLevel();
    ASSERT_TRUE(loadFully());
    const char* const originals[] = {"data/level/scrapvale/actors.bin", "data/level/scrapvale/triggers.xml",
                                     "data/level/scrapvale/bonus.xml", "data/level/scrapvale/physics.bin"};
    // The bytes of the four originals, taken before the save and compared after it.
    std::vector<std::string> before;
    for (const char* file : originals)
        before.push_back(fileBytes(gameFile(file)));
    // Noted now, while the physics still holds the ground the level was loaded with; the end of
    // the test builds it anew from the saved map.
    const int boxes = Physics::GetSingleton()->GetGroundBoxCount();
    const int lines = Level->GetLinePhysics()->GetLineInfoPoolSize();
    ASSERT_GT(boxes, 0);
    {
        // The program folder and the working folder point into Out for the save alone. The level
        // was loaded before this block, from the game's own data.
        std::filesystem::create_directories(Out.path("app"));
        const AppPathScope app(Out.path("app/"));
        test::CurrentDirectory here(Out.root());
        Level->debug_SaveCurrLevel();
    }
    // The actors come from a .bin but are saved as XML, while the map stays binary. The triggers
    // alone go below the program's folder.
    for (const char* file : {"physics_saved.bin", "actors_saved.xml", "bonus_saved.xml", "app/triggers_saved.xml"})
        EXPECT_TRUE(std::filesystem::is_regular_file(Out.path(file))) << file;
    for (size_t i = 0; i < std::size(originals); ++i)
        EXPECT_EQ(fileBytes(gameFile(originals[i])), before[i]) << originals[i];

    // The triggers, the position marker last.
    vuz::core::array<CTrigger*> triggers = readTriggers(Out.path("app/triggers_saved.xml"));
    // The saver keeps the order of the level's list, so the two lists can be compared index by
    // index.
    ASSERT_EQ(triggers.size(), Level->m_triggers.size());
    for (unsigned i = 0; i < triggers.size(); ++i) {
        SCOPED_TRACE(i);
        const CTrigger& read = *triggers[i];
        const CTrigger& live = *Level->m_triggers[i];
        EXPECT_EQ(typeid(read), typeid(live));
        EXPECT_EQ(triggers[i]->m_rect, Level->m_triggers[i]->m_rect);
        EXPECT_EQ(triggers[i]->m_id, Level->m_triggers[i]->m_id);
        EXPECT_EQ(triggers[i]->GetTriggerSysFlag(), Level->m_triggers[i]->GetTriggerSysFlag());
    }
    ASSERT_NE(dynamic_cast<CTriggerPosition*>(triggers[triggers.size() - 1]), nullptr);
    EXPECT_EQ(triggers[triggers.size() - 1]->m_id, 8);
    deleteAll(triggers);

    // The actors: every field as the level holds it; the XML form gives
    // LEVEL, LEFT_END and RIGHT_END 0 where a record leaves them out.
    const std::vector<std::vector<short>> records = readActorRecords(Out.path("actors_saved.xml"));
    ASSERT_EQ(records.size(), Level->m_actors.size());
    for (unsigned a = 0; a < Level->m_actors.size(); ++a) {
        SCOPED_TRACE(a);
        const CActor& actor = *Level->m_actors[a];
        for (int field = 0; field < ActorRecords::FIELD_BANDED_TRIGGERS; ++field) {
            // The record as the level holds it, with two corrections. A position that is present
            // is replaced by where the actor stands now, and the three fields named above turn
            // from absent to 0.
            short expected = actor.m_params[field];
            if (expected != -1 && (field == CActor::RECORD_POSX || field == CActor::RECORD_POSY))
                expected = static_cast<short>(static_cast<int>(field == CActor::RECORD_POSX ? actor.m_pos.X : actor.m_pos.Y));
            if (expected == -1 && field >= 9 && field <= 11)
                expected = 0;
            EXPECT_EQ(records[a][field], expected) << ActorRecords::ActorParamName[field];
        }
        const int banded = static_cast<int>(actor.m_bandTriggerIds.size());
        // An actor without trigger ids gets no line for their number, which reads back as -1 and
        // not as 0.
        EXPECT_EQ(records[a][ActorRecords::FIELD_BANDED_TRIGGERS], banded > 0 ? banded : -1);
        for (int k = 0; k < banded; ++k)
            EXPECT_EQ(records[a][ActorRecords::FIELD_BANDED_TRIGGERS + 1 + k], actor.m_bandTriggerIds[k]);
    }

    // The pickups, read by the level's own loader.
    std::vector<stBonus> pickups;
    // Copies the pickups out, as the manager that holds them is deleted before the file is read.
    for (unsigned i = 0; i < Level->m_bonusManager->GetBonusCount(); ++i)
        pickups.push_back(Level->m_bonusManager->GetBonus(i));
    Game::m_curLevelBonusFile = Out.path("bonus_saved.xml").c_str();
    delete Level->m_bonusManager;
    // A fresh, empty manager, so everything counted after the load came from the saved file.
    Level->m_bonusManager = new BonusManager();
    ASSERT_TRUE(Level->LoadBonusManager());
    ASSERT_EQ(Level->m_bonusManager->GetBonusCount(), pickups.size());
    for (unsigned i = 0; i < pickups.size(); ++i) {
        EXPECT_EQ(Level->m_bonusManager->GetBonus(i).type, pickups[i].type);
        EXPECT_EQ(Level->m_bonusManager->GetBonus(i).x, pickups[i].x);
        EXPECT_EQ(Level->m_bonusManager->GetBonus(i).y, pickups[i].y);
    }

    // The physics map builds the same ground again.
    ASSERT_TRUE(Physics::GetSingleton()->CreateGround(Out.path("physics_saved.bin").c_str()));
    EXPECT_EQ(Physics::GetSingleton()->GetGroundBoxCount(), boxes);
    EXPECT_EQ(Level->GetLinePhysics()->GetLineInfoPoolSize(), lines);
}

// Save Current Level names the map after the level's own, whichever map was
// loaded since; a map that cannot be written keeps the old file and says so.
TEST_F(FirstLevelSaved, TheMapIsNamedAfterTheLevelsOwnWhateverWasLoaded)
{
    // Here the level's data is loaded before the folders move into Out, and they stay there for
    // the rest of the test, so every save below lands in the same place.
    enterLevel();
    ASSERT_TRUE(loadFully());
    std::filesystem::create_directories(Out.path("app"));
    const AppPathScope app(Out.path("app/"));
    test::CurrentDirectory here(Out.root());
    Level->debug_SaveCurrLevel();
    ASSERT_TRUE(std::filesystem::is_regular_file(Out.path("physics_saved.bin")));

    // Load Level PhyBox of the saved map, then Save Current Level again.
    Physics* physics = Physics::GetSingleton();
    // The old world goes before the ground is built from the saved map. From here on the map last
    // loaded is physics_saved.bin and no longer the level's own.
    physics->DeleteMyWorld();
    ASSERT_TRUE(physics->CreateGround(Out.path("physics_saved.bin").c_str()));
    const std::string first = fileBytes(Out.path("physics_saved.bin"));
    Level->debug_SaveCurrLevel();
    // Were the name taken from the map last loaded, "_saved" would be appended to it a second
    // time.
    EXPECT_FALSE(std::filesystem::exists(Out.path("physics_saved_saved.bin")));
    EXPECT_EQ(fileBytes(Out.path("physics_saved.bin")), first) << "the same map, rewritten";

    // The map made read-only stays, and the maintainer is told.
    std::filesystem::permissions(Out.path("physics_saved.bin"), std::filesystem::perms::owner_read);
    // Starts only now, so the messages checked below come from the third save and not from the two
    // that worked.
    testing::internal::CaptureStderr();
    Level->debug_SaveCurrLevel();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileBytes(Out.path("physics_saved.bin")), first);
    // Two messages are expected: one names what was not written, the other says that the old file
    // stays.
    EXPECT_NE(said.find("physics map not written for"), std::string::npos) << said;
    EXPECT_NE(said.find("not saved, the old file is kept"), std::string::npos) << said;
}

} // namespace
