/*
 * Reads a text recipe of boxes and lines into records, and turns records into the bytes of a
 * physics map. The parser checks words, ranges and shapes line by line and builds each record
 * through physicsBox, physicsRect or physicsLine, which fix the order of the values. Writing
 * stands apart: writePhysicsMap runs checkPhysicsMap first and gives no bytes when that finds a
 * fault, so maps built in code meet the same size checks. Whether a box is convex is tested only
 * while parsing.
 */
#include "PhysicsMap.h"

#include "ByteWriter.h"
#include "RecipeText.h"

#include "b2Compat.h"

#include <limits>
#include <map>

namespace contentgen {

namespace {

// Also the size of the corner array in parseBox, so a vertex count has to be checked against it
// before the corners are copied.
const int kMaxBoxVertices = 8;
// Counts are written as 16 bits but held to the signed maximum, 32767; coordinates may use the
// whole unsigned range up to 65535.
const long kMaxValue = std::numeric_limits<std::int16_t>::max();
const long kMaxMapCoordinate = std::numeric_limits<std::uint16_t>::max();

bool isLineRecord(const PhysicsMapData& map, const PhysicsRecord& record)
{
    return map.ValueCount >= 2 && record.Values.size() >= 2 && record.Values[1] == 0;
}

// The editor's box types by name.
const std::map<std::string, int>& boxTypes()
{
    // Each type is a power of two, so it is one category bit of its own.
    static const std::map<std::string, int> types = {
        {"ground", 2},       {"tyre", 4},    {"slide", 8},       {"solid", 16},  {"slide-down", 32}, {"hurt", 64},
        {"cover", 128},      {"transfer", 256}, {"slide-fast", 512}, {"moving", 1024}, {"stop-x", 2048},
        {"roller", 4096}};
    return types;
}

// Handles one line at a time for readAll and adds records to the caller's map as it goes. The map
// is held by reference, so it must outlive the parser, and after a fault it still holds the
// records of the earlier lines.
class PhysicsRecipeParser : public RecipeLineReader
{
public:
    PhysicsRecipeParser(const std::string& fileName, PhysicsMapData& map)
        : RecipeLineReader(fileName, static_cast<float>(kMaxMapCoordinate)), Map(map)
    {
    }

private:
    bool parseLine() override
    {
        // readAll skips lines without words, so there is a first word here.
        const std::string& word = Args[0].Text;
        if (word == "values")
            return parseValues();
        if (word == "box" || word == "rect")
            return parseBox(word == "rect");
        if (word == "line")
            return parseLine2();
        return fail("unknown word '" + word + "'");
    }

    bool finish() override
    {
        // Runs after the last line, when Line still points at it; failFile keeps that unrelated
        // line number out of the message.
        if (Map.Records.empty())
            return failFile("no box and no line");
        return true;
    }

    // Sets how many values each record is written with; without this word the default of 4 stays.
    // The lowest count is 4 because physicsBox and physicsLine fill four values, and
    // checkPhysicsMap refuses a record with more values than the map has.
    bool parseValues()
    {
        long count = 0;
        if (!Map.Records.empty())
            return fail("'values' must come before the first box or line");
        if (!wholeNumber(1, 4, 64, count, "the value count") || !noMoreThan(2))
            return false;
        Map.ValueCount = static_cast<int>(count);
        return true;
    }

    // Looks up the type named by word index; type is set only on success.
    bool boxType(std::size_t index, int& type)
    {
        if (index >= Args.size())
            return fail("'" + Args[0].Text + "' needs a box type");
        const auto found = boxTypes().find(Args[index].Text);
        if (found == boxTypes().end())
            return fail("unknown box type '" + Args[index].Text + "'");
        type = found->second;
        return true;
    }

    // Reads the words from first to the end of the line as x y pairs and appends them to out.
    // Callers have already read the words before first, so the unsigned subtraction cannot wrap. A
    // line with no points passes here and is refused by the callers' own minimum counts.
    bool points(std::size_t first, std::vector<PhysicsPoint>& out)
    {
        // With first at 4 and 9 words on the line, 5 words are left, so one point lacks its y.
        if ((Args.size() - first) % 2 != 0)
            return fail("'" + Args[0].Text + "' needs x and y for every point");
        for (std::size_t i = first; i < Args.size(); i += 2) {
            long x = 0, y = 0;
            if (!wholeNumber(i, 0, kMaxMapCoordinate, x, "x") || !wholeNumber(i + 1, 0, kMaxMapCoordinate, y, "y"))
                return false;
            PhysicsPoint point;
            point.X = static_cast<std::uint16_t>(x);
            point.Y = static_cast<std::uint16_t>(y);
            out.push_back(point);
        }
        return true;
    }

    // box <type> <directions> <value> x y x y x y ...
    // rect <type> <directions> <value> <left> <top> <right> <bottom>
    bool parseBox(bool rect)
    {
        int type = 0;
        long directions = 0, value = 0;
        if (!boxType(1, type) || !wholeNumber(2, 0, 255, directions, "the direction mask")
            || !wholeNumber(3, 0, 65535, value, "the value"))
            return false;
        std::vector<PhysicsPoint> vertices;
        if (rect) {
            long left = 0, top = 0, right = 0, bottom = 0;
            if (!wholeNumber(4, 0, kMaxMapCoordinate, left, "left") || !wholeNumber(5, 0, kMaxMapCoordinate, top, "top")
                || !wholeNumber(6, 0, kMaxMapCoordinate, right, "right")
                || !wholeNumber(7, 0, kMaxMapCoordinate, bottom, "bottom") || !noMoreThan(8))
                return false;
            // Equal sides are refused too, since they would give a box without area. The order
            // also makes the corners from physicsRect run clockwise on the screen.
            if (right <= left || bottom <= top)
                return fail("the rectangle needs left < right and top < bottom");
            Map.Records.push_back(physicsRect(type, static_cast<int>(directions), static_cast<int>(value),
                                              static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                              static_cast<int>(bottom)));
            return true;
        }
        if (!points(4, vertices))
            return false;
        // This must come before the copy below, because corners has room for 8 points.
        if (vertices.size() < 3 || vertices.size() > kMaxBoxVertices)
            return fail("a box has 3 to 8 vertices, not " + std::to_string(vertices.size()));
        b2Vec2 corners[kMaxBoxVertices];
        for (std::size_t i = 0; i < vertices.size(); ++i)
            corners[i].Set(vertices[i].X, vertices[i].Y);
        // The corners are tested in the order given, so a box listed the other way round is
        // refused and not turned.
        if (!b2compat::IsValidPolygon(corners, static_cast<int>(vertices.size())))
            return fail("the box is not convex and clockwise on the screen (the game would skip it)");
        Map.Records.push_back(physicsBox(type, static_cast<int>(directions), static_cast<int>(value), vertices));
        return true;
    }

    // line <type> x y x y ...
    bool parseLine2()
    {
        long type = 0;
        if (!wholeNumber(1, 1, 64, type, "the line type"))
            return false;
        // A power of two shares no bit with the number below it: 8 & 7 is 0 and passes, 6 & 5 is 4
        // and fails. Zero would pass as well, which is why the range above starts at 1.
        if (type & (type - 1))
            return fail("the line type should be one of 1, 2, 4, 8, 16, 32, 64");
        std::vector<PhysicsPoint> linePoints;
        if (!points(2, linePoints))
            return false;
        if (linePoints.size() < 2)
            return fail("a line needs two points or more");
        Map.Records.push_back(physicsLine(static_cast<int>(type), linePoints));
        return true;
    }

    PhysicsMapData& Map;
};

} // namespace

PhysicsRecord physicsBox(int type, int directions, int value, std::vector<PhysicsPoint> vertices)
{
    PhysicsRecord record;
    // The 1 in second place marks a box, since isLineRecord looks for a 0 there. A value above
    // 32767 turns negative but keeps its 16 bits: 65535 is held as -1 and written as 65535 again.
    record.Values = {static_cast<std::int16_t>(directions), 1, static_cast<std::int16_t>(type),
                     static_cast<std::int16_t>(value)};
    record.Points = std::move(vertices);
    return record;
}

// Narrows the coordinates without a check, so callers must keep them within 0 to 65535 as parseBox
// does; 65536 would wrap to 0.
PhysicsRecord physicsRect(int type, int directions, int value, int left, int top, int right, int bottom)
{
    auto point = [](int x, int y) {
        PhysicsPoint p;
        p.X = static_cast<std::uint16_t>(x);
        p.Y = static_cast<std::uint16_t>(y);
        return p;
    };
    return physicsBox(type, directions, value,
                      {point(left, top), point(right, top), point(right, bottom), point(left, bottom)});
}

PhysicsRecord physicsLine(int type, std::vector<PhysicsPoint> points)
{
    PhysicsRecord record;
    // The 0 in second place is what makes this record a line.
    record.Values = {0, 0, static_cast<std::int16_t>(type), 0};
    record.Points = std::move(points);
    return record;
}

// Returns the first fault found. A record may hold fewer values than ValueCount, because the
// writer fills up with zeros, but not more, because the extra ones would be left out of the file.
std::string checkPhysicsMap(const PhysicsMapData& map)
{
    if (map.ValueCount < 0 || map.ValueCount > kMaxValue)
        return "the value count " + std::to_string(map.ValueCount) + " is outside 0 to " + std::to_string(kMaxValue);
    if (map.Records.size() > static_cast<std::size_t>(kMaxValue))
        return "more than " + std::to_string(kMaxValue) + " records";
    for (std::size_t i = 0; i < map.Records.size(); ++i) {
        const PhysicsRecord& record = map.Records[i];
        const std::string which = "record " + std::to_string(i);
        if (record.Values.size() > static_cast<std::size_t>(map.ValueCount))
            return which + " has more values than the map's " + std::to_string(map.ValueCount);
        if (isLineRecord(map, record)) {
            if (record.Points.size() > static_cast<std::size_t>(kMaxValue))
                return which + ": too many points";
        } else if (record.Points.size() < 3 || record.Points.size() > kMaxBoxVertices) {
            return which + ": a box has 3 to 8 vertices, not " + std::to_string(record.Points.size());
        }
    }
    return "";
}

// The layout is the record count, the values per record, then for each record its values, its
// point count and its x y pairs, 16 bits each. A rectangle with four values takes 8 + 2 + 16 = 26
// bytes. A map without records still gives its two counts, so an empty result means the map was
// refused.
std::vector<std::uint8_t> writePhysicsMap(const PhysicsMapData& map, std::string* error)
{
    const std::string fault = checkPhysicsMap(map);
    if (!fault.empty()) {
        if (error)
            *error = fault;
        return {};
    }
    ByteWriter out;
    out.put16(static_cast<std::uint16_t>(map.Records.size()));
    out.put16(static_cast<std::uint16_t>(map.ValueCount));
    for (const PhysicsRecord& record : map.Records) {
        // Values the record leaves out are 0.
        for (int i = 0; i < map.ValueCount; ++i)
            out.put16(static_cast<std::uint16_t>(i < static_cast<int>(record.Values.size()) ? record.Values[i] : 0));
        out.put16(static_cast<std::uint16_t>(record.Points.size()));
        for (const PhysicsPoint& point : record.Points) {
            out.put16(point.X);
            out.put16(point.Y);
        }
    }
    return out.take();
}

bool parsePhysicsRecipe(const std::string& text, const std::string& fileName, PhysicsMapData& map,
                        std::string& error)
{
    // Clears the records and puts the value count back to its default, so nothing from an earlier
    // use of map carries over.
    map = PhysicsMapData();
    PhysicsRecipeParser parser(fileName, map);
    return parser.readAll(text, error);
}

} // namespace contentgen
