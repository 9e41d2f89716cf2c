// Writes the seed inputs of physics_fuzzer with the content generator's
// physics map writer, so that they are maps as the game's files are:
//   make_physics_seeds FOLDER

#include "contentgen/PhysicsMap.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace contentgen;

namespace {

PhysicsPoint at(int x, int y)
{
    PhysicsPoint p;
    p.X = static_cast<std::uint16_t>(x);
    p.Y = static_cast<std::uint16_t>(y);
    return p;
}

// Floors, a wall, a tyre and a hang line, as a level has them.
PhysicsMapData level()
{
    PhysicsMapData map;
    map.Records = {physicsRect(2, 64, 0, 0, 600, 1800, 700), physicsRect(2, 64, 0, 2100, 600, 4000, 700),
                   physicsRect(16, 255, 0, 0, 0, 40, 700),
                   physicsBox(4, 64, 0, {at(1000, 560), at(1060, 560), at(1080, 600), at(980, 600)}),
                   physicsLine(4, {at(2200, 380), at(2500, 380), at(2700, 420)})};
    return map;
}

// Boxes the game skips (reversed, concave), a line of type 0, an octagon.
PhysicsMapData skipped()
{
    PhysicsMapData map;
    map.ValueCount = 6;
    map.Records = {physicsBox(2, 1, 5, {at(0, 0), at(0, 10), at(10, 10), at(10, 0)}),
                   physicsBox(2, 1, 5, {at(0, 0), at(10, 0), at(3, 3), at(0, 10)}),
                   physicsLine(0, {at(5, 5), at(50, 5)}),
                   physicsBox(64, 3, 40,
                              {at(20, 0), at(40, 0), at(60, 20), at(60, 40), at(40, 60), at(20, 60), at(0, 40),
                               at(0, 20)})};
    return map;
}

// Two values per record: every record a box.
PhysicsMapData twoValues()
{
    PhysicsMapData map;
    map.ValueCount = 2;
    PhysicsRecord box;
    box.Values = {7, 1};
    box.Points = {at(0, 0), at(100, 0), at(100, 100)};
    map.Records = {box};
    return map;
}

bool writeSeed(const std::string& folder, const char* name, const PhysicsMapData& map)
{
    std::string error;
    const std::vector<std::uint8_t> bytes = writePhysicsMap(map, &error);
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "make_physics_seeds: %s: %s\n", name, error.empty() ? "cannot write" : error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_physics_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = writeSeed(folder, "level.bin", level()) && writeSeed(folder, "skipped.bin", skipped())
        && writeSeed(folder, "two_values.bin", twoValues());
    return written ? 0 : 1;
}
