#include "ReaderSweep.h"

#include "engine/io/ByteWriter.h"

#include "io/LittleEndian.h"
#include "scene/meshes/SAnimatedMesh.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace vuz;

// A mesh that counts its destructions, so that a test can see the sweep drop it.
class CountedMesh : public scene::SAnimatedMesh
{
public:
    explicit CountedMesh(int* destroyed) : Destroyed(destroyed) {}
    ~CountedMesh() override { ++*Destroyed; }

private:
    int* Destroyed;
};

// A tiny format: "TINY", a 32-bit count, then that many 32-bit values; any
// bytes after them are ignored. The reader checks each length before it
// reads, and notes how each file differs from the intact one.
class TinyReader
{
public:
    explicit TinyReader(const std::string& intact) : Intact(intact) {}

    scene::IAnimatedMesh* operator()(const std::string& bytes)
    {
        note(bytes);
        if (bytes.size() < 8 || bytes.compare(0, 4, "TINY") != 0)
            return nullptr;
        const u32 count = io::readLE32(reinterpret_cast<const u8*>(bytes.data()) + 4);
        if (count > (bytes.size() - 8) / 4)
            return nullptr;
        return new CountedMesh(&Destroyed);
    }

    std::set<size_t> Cuts;
    std::set<size_t> Flips;
    std::set<u32> Counts;
    int Destroyed = 0;

private:
    void note(const std::string& bytes)
    {
        if (bytes.size() < Intact.size()) {
            Cuts.insert(bytes.size());
            return;
        }
        std::vector<size_t> changed;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != Intact[i])
                changed.push_back(i);
        if (changed.size() == 1 && static_cast<u8>(bytes[changed[0]]) == static_cast<u8>(~Intact[changed[0]]))
            Flips.insert(changed[0]);
        else if (!changed.empty())
            Counts.insert(io::readLE32(reinterpret_cast<const u8*>(bytes.data()) + 4));
    }

    std::string Intact;
};

std::string tinyFile(u32 count)
{
    test::ByteWriter w;
    w.text("TINY").le32(count);
    for (u32 i = 0; i < count; ++i)
        w.le32(i + 1);
    return w.bytes();
}

std::set<size_t> range(size_t from, size_t to)
{
    std::set<size_t> out;
    for (size_t i = from; i < to; ++i)
        out.insert(i);
    return out;
}

TEST(ReaderSweep, TriesEachCutFlipAndCountOfASmallFileAndDropsTheMeshes)
{
    const std::string file = tinyFile(3);
    TinyReader reader(file);
    const test::SweepResult result = test::sweepReader(file, std::ref(reader), {{}, {4}});

    EXPECT_TRUE(result.intactGaveMesh);
    EXPECT_EQ(result.variants, 1u + 2 * 20 + 3);
    EXPECT_EQ(reader.Cuts, range(0, 20));
    EXPECT_EQ(reader.Flips, range(0, 20));
    EXPECT_EQ(reader.Counts, (std::set<u32>{0u, 0xFFFFFFFFu, 0x7FFFFFFFu}));
    // The intact file, the twelve value flips and the count of 0.
    EXPECT_EQ(result.meshes, 14u);
    EXPECT_EQ(reader.Destroyed, 14) << "every mesh is dropped";
}

TEST(ReaderSweep, BeyondTheFirstFourKilobytesOnlyTheBoundariesAreCutAndFlipped)
{
    // 8 + 4 x 2498 = 10000 bytes.
    const std::string file = tinyFile(2498);
    ASSERT_EQ(file.size(), 10000u);
    TinyReader reader(file);
    const test::SweepResult result = test::sweepReader(file, std::ref(reader), {{6000, 9998}, {}});

    std::set<size_t> expected = range(0, 4096);
    for (size_t at : range(5996, 6008))
        expected.insert(at);
    for (size_t at : range(9994, 10000))
        expected.insert(at);
    EXPECT_EQ(reader.Cuts, expected);
    EXPECT_EQ(result.variants, 1 + 2 * expected.size());
    EXPECT_TRUE(reader.Counts.empty());
    EXPECT_EQ(static_cast<size_t>(reader.Destroyed), result.meshes);
}

TEST(ReaderSweep, PointsOutsideTheFileAreLeftOut)
{
    const std::string file = tinyFile(3);
    TinyReader reader(file);
    // A boundary in the header adds nothing; counts must fit whole.
    const test::SweepResult result = test::sweepReader(file, std::ref(reader), {{2, 19, 500}, {17, 100}});
    EXPECT_EQ(result.variants, 1u + 2 * 20);
    EXPECT_TRUE(reader.Counts.empty());

    TinyReader empty{std::string()};
    const test::SweepResult none = test::sweepReader(std::string(), std::ref(empty), {{0}, {0}});
    EXPECT_EQ(none.variants, 1u);
    EXPECT_FALSE(none.intactGaveMesh);
}

} // namespace
