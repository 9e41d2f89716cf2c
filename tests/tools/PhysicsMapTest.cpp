/*
 * Checks physics maps at each stage: recipe text through parsePhysicsRecipe into a PhysicsMapData,
 * that through writePhysicsMap into bytes, and whole runs of generateContent. The bytes are
 * decoded by readMap, a second reading of the format that shares no code with the writer under
 * test, into ReadRecord values that the tests compare exactly. Refused input must give both a
 * failure and a message naming the place. One test reads the project's own first level, so its
 * coordinates must follow when that level's recipe is edited.
 */
#include "contentgen/Generator.h"
#include "contentgen/PhysicsMap.h"

#include "GeneratedFiles.h"
#include "tools/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace contentgen;

namespace {

// A record of a generated map, read from the format itself.
struct ReadRecord
{
    // The record's values without the point count that follows them in the bytes. The tests use
    // index 0 as direction mask, 1 as nonzero for a box and 0 for a line, 2 as type and 3 as
    // layer.
    std::vector<std::int16_t> values;
    std::vector<std::pair<int, int>> points;
};

// Appends to records, so the caller passes an empty vector; after a false return it may hold the
// records read before the failure.
bool readMap(const std::vector<std::uint8_t>& bytes, int& valueCount, std::vector<ReadRecord>& records)
{
    if (bytes.size() < 4)
        return false;
    const int count = static_cast<std::int16_t>(test::le16(bytes, 0));
    valueCount = static_cast<std::int16_t>(test::le16(bytes, 2));
    std::size_t at = 4;
    for (int r = 0; r < count; ++r) {
        ReadRecord record;
        // One more than valueCount, because the point count comes right after the values. With 4
        // values a rectangle takes 5 * 2 + 4 * 4 = 26 bytes.
        for (int v = 0; v < valueCount + 1; ++v, at += 2) {
            if (at + 2 > bytes.size())
                return false;
            record.values.push_back(static_cast<std::int16_t>(test::le16(bytes, at)));
        }
        const int points = record.values.back();
        // Without this the point count would stay as an extra last value and the exact comparisons
        // below would fail.
        record.values.pop_back();
        for (int p = 0; p < points; ++p, at += 4) {
            if (at + 4 > bytes.size())
                return false;
            // Coordinates are not cast to a signed short as the values are, since they run up to
            // 65535.
            record.points.emplace_back(test::le16(bytes, at), test::le16(bytes, at + 2));
        }
        records.push_back(record);
    }
    // Bytes left over fail the read too, so a wrong count in the header or in a record does not
    // pass unnoticed.
    return at == bytes.size();
}

// Corners run clockwise from the top left with y growing downwards. The order matters, because
// points are compared as whole vectors: the same rectangle begun at another corner would not
// match.
std::vector<std::pair<int, int>> rect(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

TEST(PhysicsMap, RecipeLinesBecomeBoxAndLineRecords)
{
    PhysicsMapData map;
    std::string error;
    ASSERT_TRUE(parsePhysicsRecipe("values 5\n"
                                   "rect solid 255 7  10 20 30 40   # a wall\n"
                                   "box slide-fast 3 900  0 0 10 0 10 10\n"
                                   "line 16  1 2 3 4 5 6\n",
                                   "p.txt", map, error))
        << error;
    int valueCount = 0;
    std::vector<ReadRecord> records;
    // A refused write returns no bytes, which readMap rejects as shorter than the header, so the
    // printed error then tells why.
    ASSERT_TRUE(readMap(writePhysicsMap(map, &error), valueCount, records)) << error;
    EXPECT_EQ(valueCount, 5);
    ASSERT_EQ(records.size(), 3u);
    // "solid 255 7" becomes mask 255, box flag 1, type 16 and layer 7; the fifth value, asked for
    // by "values 5" but not given in the line, is 0.
    EXPECT_EQ(records[0].values, (std::vector<std::int16_t>{255, 1, 16, 7, 0}));
    EXPECT_EQ(records[0].points, rect(10, 20, 30, 40));
    EXPECT_EQ(records[1].values, (std::vector<std::int16_t>{3, 1, 512, 900, 0}));
    EXPECT_EQ(records[1].points, (std::vector<std::pair<int, int>>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(records[2].values, (std::vector<std::int16_t>{0, 0, 16, 0, 0}));
    EXPECT_EQ(records[2].points, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST(PhysicsMap, RecipeMistakesNameTheFileAndLine)
{
    // Blank lines count towards the line number, as the third case shows. That box runs
    // counterclockwise; the one after it is clockwise but dented at 3, 3. A mistake of the whole
    // recipe carries the file name alone.
    const struct
    {
        const char* text;
        // Searched for anywhere in the message, so an entry may hold just its beginning.
        const char* error;
    } cases[] = {
        {"rect ground 64 0 0 0 10 10\nwall 1 2\n", "p.txt:2: unknown word 'wall'"},
        {"rect lava 64 0 0 0 10 10\n", "p.txt:1: unknown box type 'lava'"},
        {"\nbox ground 64 0 0 0 0 10 10 10 10 0\n", "p.txt:2: the box is not convex and clockwise"},
        {"box ground 64 0 0 0 10 0 3 3 0 10\n", "p.txt:1: the box is not convex and clockwise"},
        {"box ground 64 0 0 0 10 0\n", "p.txt:1: a box has 3 to 8 vertices, not 2"},
        {"box ground 64 0 0 0 10 0 10\n", "p.txt:1: 'box' needs x and y for every point"},
        {"rect ground 64 0 0 0 70000 10\n", "p.txt:1: right 70000 is outside 0 to 65535"},
        {"rect ground 64 0 10 0 5 10\n", "p.txt:1: the rectangle needs left < right"},
        {"rect ground 300 0 0 0 10 10\n", "p.txt:1: the direction mask 300 is outside 0 to 255"},
        {"line 3 0 0 10 0\n", "p.txt:1: the line type should be one of"},
        {"line 4 0 0\n", "p.txt:1: a line needs two points or more"},
        {"rect ground 64 0 0 0 10 10\nvalues 4\n", "p.txt:2: 'values' must come before"},
        {"values 2\n", "p.txt:1: the value count 2 is outside 4 to 64"},
        {"# nothing\n", "p.txt: no box and no line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PhysicsMapData map;
        std::string error;
        EXPECT_FALSE(parsePhysicsRecipe(c.text, "p.txt", map, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(PhysicsMap, TheWriterRefusesWhatTheGameCouldNotRead)
{
    // Built directly as records, since the recipe parser already turns down a box of two vertices
    // and the writer's own check would not be reached.
    PhysicsRecord twoVertices = physicsBox(2, 64, 0, {PhysicsPoint(), PhysicsPoint()});
    PhysicsRecord fiveValues = physicsRect(2, 64, 0, 0, 0, 10, 10);
    fiveValues.Values.push_back(1);
    const struct
    {
        const char* name;
        int valueCount;
        PhysicsRecord record;
        const char* error;
    } cases[] = {
        {"a box of two vertices", 4, twoVertices, "record 0: a box has 3 to 8 vertices, not 2"},
        {"more values than the map has", 4, fiveValues, "record 0 has more values than the map's 4"},
        {"a negative value count", -1, physicsRect(2, 64, 0, 0, 0, 10, 10), "the value count -1 is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsMapData map;
        map.ValueCount = c.valueCount;
        map.Records = {c.record};
        std::string error;
        // Refusal shows as an empty result, with the reason in error.
        EXPECT_TRUE(writePhysicsMap(map, &error).empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The first level's ground: floors with a pit between them, a platform, the
// wall at the left end, a tyre and a hang line; the steps down to the
// bosses' floor and its walls.
TEST(PhysicsMap, TheFirstLevelHasItsGround)
{
    const DataFiles& files = test::projectData();
    const auto map = files.find("level/scrapvale/physics.bin");
    ASSERT_NE(map, files.end());
    int valueCount = 0;
    std::vector<ReadRecord> records;
    ASSERT_TRUE(readMap(map->second, valueCount, records));
    EXPECT_EQ(valueCount, 4);

    // The box flag has to be tested along with the type, because lines use the same type numbers:
    // 4 is a tyre as a box and a hang line as a line.
    auto boxes = [&](int type) {
        std::vector<std::vector<std::pair<int, int>>> found;
        for (const ReadRecord& r : records)
            if (r.values[1] != 0 && r.values[2] == type)
                found.push_back(r.points);
        return found;
    };
    const auto ground = boxes(2);
    EXPECT_NE(std::find(ground.begin(), ground.end(), rect(0, 600, 1800, 700)), ground.end());
    EXPECT_NE(std::find(ground.begin(), ground.end(), rect(2100, 600, 4000, 700)), ground.end());
    EXPECT_GE(ground.size(), 3u) << "and a platform";
    const auto solid = boxes(16);
    EXPECT_NE(std::find(solid.begin(), solid.end(), rect(0, 0, 40, 700)), solid.end()) << "the wall";
    EXPECT_NE(std::find(solid.begin(), solid.end(), rect(3740, 490, 3752, 600)), solid.end()) << "the step's face";
    EXPECT_NE(std::find(ground.begin(), ground.end(), rect(3740, 490, 4000, 600)), ground.end()) << "the step";
    EXPECT_NE(std::find(solid.begin(), solid.end(), rect(17920, 1620, 17932, 1790)), solid.end())
        << "the face of the pile's ledge";
    EXPECT_NE(std::find(solid.begin(), solid.end(), rect(18460, 0, 18500, 1900)), solid.end()) << "the right wall";
    // Two walls, a ceiling, the step's face, the ledge's face and six faces of the steps down make
    // 11. A solid box added to the level changes this count.
    EXPECT_EQ(solid.size(), 11u)
        << "the walls, a ceiling, the step's face, the ledge's and the faces of the steps down";
    // The steps down from the floor at y 600 to the bosses' floor at y 1790,
    // each at most 200 lower than the last; each drop is a solid face down
    // to the step below, which holds a hero walking back into it (a ground
    // box stops only what comes from above).
    const auto faceDown = [&](int x, int from, int to) {
        // A face is 12 px wide and ends at the edge x, so the first one spans 12888 to 12900.
        return std::find(solid.begin(), solid.end(), rect(x - 12, from, x, to)) != solid.end();
    };
    // The height of the floor last reached, carried from step to step.
    int top = 600;
    // Five steps, at 12900 to 13300; the sixth drop, at 13400, is checked after the loop.
    for (int x = 12900; x < 13400; x += 100) {
        const auto step = std::find_if(ground.begin(), ground.end(), [x](const std::vector<std::pair<int, int>>& b) {
            return !b.empty() && b[0].first == x && b[0].second > 600;
        });
        ASSERT_NE(step, ground.end()) << "no step at " << x;
        EXPECT_LE((*step)[0].second - top, 200) << "the step at " << x;
        EXPECT_TRUE(faceDown(x, top, (*step)[0].second)) << "the face above the step at " << x;
        // Moved on only after the face is checked, which needs the height above the step.
        top = (*step)[0].second;
    }
    // The whole descent is 1190 px over six drops of at most 200, so there are only 10 px to
    // spare: raising one step by more than that makes some drop too deep.
    EXPECT_LE(1790 - top, 200) << "the last step down to the bosses' floor";
    EXPECT_TRUE(faceDown(13400, top, 1790)) << "the face above the bosses' floor";
    EXPECT_NE(std::find(ground.begin(), ground.end(), rect(13400, 1790, 18500, 1900)), ground.end());
    EXPECT_EQ(boxes(4).size(), 1u) << "a tyre";
    EXPECT_EQ(boxes(32).size(), 1u) << "a slope to slide down";
    // The fast slide runs down to the right (direction mask 2); one platform
    // is of layer 5, above every layer range.
    const auto valuesOf = [&](int type) {
        std::vector<std::pair<int, int>> found;
        for (const ReadRecord& r : records)
            if (r.values[1] != 0 && r.values[2] == type)
                found.push_back({r.values[0], r.values[3]});
        return found;
    };
    // Comparing the whole vector also requires that there is just one such box.
    EXPECT_EQ(valuesOf(512), (std::vector<std::pair<int, int>>{{2, 0}}));
    const auto groundValues = valuesOf(2);
    EXPECT_EQ(std::count(groundValues.begin(), groundValues.end(), std::make_pair(64, 5)), 1);
    const bool hangLine = std::any_of(records.begin(), records.end(), [](const ReadRecord& r) {
        return r.values[1] == 0 && r.values[2] == 4 && r.points.size() >= 2;
    });
    EXPECT_TRUE(hangLine);
}

TEST(PhysicsMap, TheGeneratorWritesMapsIntoTheirLevelFolders)
{
    test::TempDir dir;
    test::writeContent(dir, "SOUND_FILES = { { \"SFX/A\", 100 } }\n");
    dir.write("content/levels/one/physics.txt", "rect ground 64 0 0 600 100 700\n");
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), report, error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path("data/level/one/physics.bin")));
    EXPECT_EQ(report.physicsFiles, 1);

    dir.write("content/levels/one/physics.txt", "rect ground 64 0 0 600 100 700\nrect grass 64 0 0 0 1 1\n");
    EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error));
    EXPECT_NE(error.find("levels/one/physics.txt:2: unknown box type 'grass'"), std::string::npos) << error;
}

} // namespace
