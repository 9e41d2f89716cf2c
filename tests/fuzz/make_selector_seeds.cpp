// Writes the seed inputs of selector_fuzzer in its layout (see there):
//   make_selector_seeds fuzz-build/corpus/selector_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "SeedFile.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

class Bytes
{
public:
    template <class T>
    Bytes& put(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        Text.append(raw, sizeof(T));
        return *this;
    }
    Bytes& vec(float x, float y, float z) { return put(x).put(y).put(z); }

    std::string Text;
};

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// A node at the origin, unscaled, with a unit box, over count buffers.
Bytes header(int8_t minimal, uint8_t count)
{
    Bytes b;
    b.put(minimal).put(count);
    b.vec(0, 0, 0).vec(1, 1, 1).vec(-1, -1, -1).vec(1, 1, 1);
    return b;
}

// Two triangles of float positions, one of them with a bad index.
void floatBuffer(Bytes& b, uint8_t kind, float odd)
{
    b.put(kind).put(uint8_t(4)).put(uint8_t(9));
    b.vec(0, 0, 0).vec(odd, 0, 0).vec(0, 1, 0).vec(5, 5, 5);
    for (uint16_t i : {0, 1, 2, 1, 2, 3, 0, 1, 4})
        b.put(i);
}

void shortBuffer(Bytes& b)
{
    b.put(uint8_t(4)).put(uint8_t(3)).put(uint8_t(3));
    for (int16_t v : {-32768, -32768, -32768, 0, 0, 0, 32767, 1, 2})
        b.put(v);
    b.vec(0.5f, 1, 2).vec(10, 20, 30);
    for (uint16_t i : {0, 1, 2})
        b.put(i);
}

void queries(Bytes& b)
{
    for (int16_t size : {16, 1, 0, -1}) {
        b.put(size);
        b.vec(-2, -2, -2).vec(2, 2, 2);
        b.vec(-3, 0.5f, 0.5f).vec(6, 0.5f, 0.5f);
        b.vec(2, 2, 2);
    }
}

// Still ellipsoids for the four selectors' collisions, then a camera at
// z = -50 whose view holds x and y in [-3, 3], and both debug boxes.
void octTreeView(Bytes& b)
{
    for (int i = 0; i < 4 * 4; ++i)
        b.vec(0, 0, 0);
    b.vec(0, 0, -50);
    b.vec(0, 0, 1).put(-100.0f);
    b.vec(0, 0, -1).put(-49.0f);
    b.vec(-1, 0, 0).put(-3.0f);
    b.vec(1, 0, 0).put(-3.0f);
    b.vec(0, -1, 0).put(-3.0f);
    b.vec(0, 1, 0).put(-3.0f);
    b.put(uint8_t(0x21));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;

    struct Seed
    {
        const char* name;
        Bytes bytes;
    };
    std::vector<Seed> seeds;
    const char* kinds[] = {"standard", "two_tcoords", "tangents", "component_floats"};
    for (uint8_t kind = 0; kind < 4; ++kind) {
        Bytes b = header(1, 1);
        floatBuffer(b, kind, 1);
        queries(b);
        seeds.push_back({kinds[kind], b});
    }

    Bytes mixed = header(0, 4);
    floatBuffer(mixed, 0, NaN);
    floatBuffer(mixed, 3, Inf);
    shortBuffer(mixed);
    mixed.put(uint8_t(5)).put(uint8_t(3)).put(uint8_t(3)).put(uint16_t(0)).put(uint16_t(1)).put(uint16_t(2));
    queries(mixed);
    seeds.push_back({"mixed_nan_inf_shorts_bytes", mixed});

    // Buffer types as the octree node meets them: the second differs from the first.
    Bytes octTree = header(0, 3);
    floatBuffer(octTree, 0, 1);
    floatBuffer(octTree, 2, 1);
    floatBuffer(octTree, 0, 4);
    queries(octTree);
    octTreeView(octTree);
    seeds.push_back({"octree_view_mixed_types", octTree});

    for (const Seed& seed : seeds) {
        if (!test::writeSeedFile(folder, (std::string(seed.name) + ".bin").c_str(), seed.bytes.Text))
            return 1;
    }
    return 0;
}
