#pragma once

// The level physics map: ground boxes and lines, written in the game's
// binary format (data/level/<name>/physics.bin), and its readable recipe
// (content/levels/<name>/physics.txt).

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

struct PhysicsPoint
{
    std::uint16_t X = 0;
    std::uint16_t Y = 0;
};

// One record: its property values and its vertices (a box) or points (a
// line). A record is a line when it has two or more values and the second is 0.
struct PhysicsRecord
{
    std::vector<std::int16_t> Values;
    std::vector<PhysicsPoint> Points;
};

struct PhysicsMapData
{
    // Values per record; every record has exactly this many.
    int ValueCount = 4;
    std::vector<PhysicsRecord> Records;
};

// A ground box: direction mask, type (category bits) and value; vertices
// clockwise on the screen (y down), as the game accepts them.
PhysicsRecord physicsBox(int type, int directions, int value, std::vector<PhysicsPoint> vertices);
// The rectangle as a box: top-left, top-right, bottom-right, bottom-left.
PhysicsRecord physicsRect(int type, int directions, int value, int left, int top, int right, int bottom);
PhysicsRecord physicsLine(int type, std::vector<PhysicsPoint> points);

// What the game would refuse to read, or "" (a box that the game would skip
// is not refused here: checkPhysicsRecipe's job).
std::string checkPhysicsMap(const PhysicsMapData& map);
// The file's bytes; empty with the reason in *error when the map is refused.
std::vector<std::uint8_t> writePhysicsMap(const PhysicsMapData& map, std::string* error);

// Reads a recipe; false with "<file>:<line>: <reason>" in error.
bool parsePhysicsRecipe(const std::string& text, const std::string& fileName, PhysicsMapData& map,
                        std::string& error);

} // namespace contentgen
