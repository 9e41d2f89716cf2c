// Writes the seed inputs of terrain_fuzzer in its layout (see there):
//   make_terrain_seeds fuzz-build/corpus/terrain_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "SeedFile.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

class TerrainSeed
{
public:
    template <class T>
    TerrainSeed& put(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        Text.append(raw, sizeof(T));
        return *this;
    }
    TerrainSeed& vec(float x, float y, float z) { return put(x).put(y).put(z); }

    std::string Text;
};

struct Level
{
    int16_t x, z;
    int32_t LOD;
};

// Everything up to the image's pixels: patch size code (mod 5), MaxLOD + 2,
// image width code and height, a camera above the map looking at its middle.
TerrainSeed header(uint8_t bits, uint8_t patchCode, uint8_t maxLODPlus2, uint8_t widthCode, uint8_t height,
                   float mapSide, int8_t selectorLOD, std::initializer_list<Level> levels)
{
    TerrainSeed s;
    s.put(bits).put(patchCode).put(maxLODPlus2).put(uint8_t(1)).put(widthCode).put(height);
    s.vec(-mapSide, mapSide, -mapSide).vec(mapSide / 2, 0, mapSide / 2);
    s.put(selectorLOD).put(static_cast<uint8_t>(levels.size()));
    for (const Level& l : levels)
        s.put(l.x).put(l.z).put(l.LOD);
    s.put(int16_t(600));
    s.vec(0, -1, 0).vec(mapSide / 3, 300, mapSide / 3);
    s.vec(mapSide / 2, 300, mapSide / 2).vec(mapSide / 2, -300, mapSide / 2);
    return s;
}

// width x height pixels of 24 bits, rows padded to four bytes.
void pixels(TerrainSeed& s, int width, int height)
{
    const int row = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < row; ++i)
            s.put(static_cast<uint8_t>((i * 37 + y * 11) & 0xFF));
}

template <class Sample>
void raw(TerrainSeed& s, int side, Sample (*sample)(int, int))
{
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            s.put(sample(x, z));
}

uint8_t hill8(int x, int z)
{
    return static_cast<uint8_t>((x - 16) * (x - 16) + (z - 16) * (z - 16) < 100 ? 200 : 10);
}
uint16_t ramp16(int x, int z)
{
    return static_cast<uint16_t>((x + z) * 1000);
}
float oddFloats(int x, int z)
{
    if (x == 3 && z == 3)
        return std::numeric_limits<float>::quiet_NaN();
    return x == 5 ? -1e30f : static_cast<float>(x * z);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;

    // 33 x 33 8-bit hill, patches of 17, a 17-wide image.
    TerrainSeed hill = header(8, 1, 6, 17, 4, 33, 0, {});
    pixels(hill, 17, 4);
    raw(hill, 33, &hill8);

    // 17 x 17 16-bit ramp, patches of 9, levels set off the grid and past 31.
    TerrainSeed ramp = header(16, 0, 12, 9, 2, 17, -1, {{0, 1, 2}, {1, 0, 40}, {-1, 0, 1}, {5, 5, 1}, {0, 0, -1}});
    pixels(ramp, 9, 2);
    raw(ramp, 17, &ramp16);

    // 9 x 9 float samples with a NaN and a huge depth, one patch of 9.
    TerrainSeed floats = header(32, 0, 0, 0, 0, 9, 5, {});
    raw(floats, 9, &oddFloats);

    // A 256-wide image: 32-bit indices; no RAW map, bits that no RAW has.
    TerrainSeed wide = header(12, 4, 9, 250, 1, 256, 2, {{1, 1, 0}});
    pixels(wide, 256, 1);

    const bool ok = test::writeSeedFile(folder, "hill8.bin", hill.Text) &&
                    test::writeSeedFile(folder, "ramp16.bin", ramp.Text) &&
                    test::writeSeedFile(folder, "floats32.bin", floats.Text) &&
                    test::writeSeedFile(folder, "wide_image.bin", wide.Text);
    return ok ? 0 : 1;
}
