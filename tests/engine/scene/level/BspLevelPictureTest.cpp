// The fixture level's lightmapped mesh drawn by the GL ES driver, in one
// picture under tests/output to be looked at: the lit triangle textured on
// its right and dark on its left where its lightmap is, the patch an arch.

#include "BspLevelFixture.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ImageFileFixtures.h"
#include "engine/video/ScreenPicture.h"

#include "io/IReadFile.h"
#include "scene/level/CBSPMeshFileLoader.h"
#include "scene/level/IBspLevelMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace vuz;

// Level units to clip coordinates: the view spans 40 units each way.
const f32 LEVEL_SCALE = 0.05f;
const test::Pixel PLAIN = {200, 120, 40, 255};
const test::Pixel BACKGROUND = {25, 25, 76, 255};

// A 4 x 4 uncompressed 24-bit TGA of one colour (stored blue first).
std::string solidTga(const test::Pixel& colour)
{
    imagefile::Bytes pixels;
    for (int i = 0; i < 16; ++i) {
        pixels.push_back(colour.b);
        pixels.push_back(colour.g);
        pixels.push_back(colour.r);
    }
    return imagefile::asString(imagefile::makeTga(imagefile::tga(2, 4, 4, 24, pixels)));
}

class BspLevelPicture : public test::SceneDrawingTest
{
protected:
    // The level's point (x, z) of the file, as a window pixel.
    static test::Pixel pixelAt(f32 x, f32 z)
    {
        return test::readPixel(static_cast<int>((x * LEVEL_SCALE + 1.0f) * 160.0f),
                               static_cast<int>((z * LEVEL_SCALE + 1.0f) * 240.0f));
    }

    static bool near(const test::Pixel& p, const test::Pixel& expected)
    {
        return std::abs(p.r - expected.r) <= 8 && std::abs(p.g - expected.g) <= 8 && std::abs(p.b - expected.b) <= 8;
    }

    static bool dark(const test::Pixel& p) { return p.r < 16 && p.g < 16 && p.b < 16; }

    // Textures come from TGA files the driver decodes itself.
    void preloadTexture(test::MemoryFileSystem* files, const std::string& name, const test::Pixel& colour)
    {
        files->addFile(name, solidTga(colour));
        test::Ref<io::IReadFile> file(files->createAndOpenFile(name.c_str()));
        ASSERT_NE(Driver->getTexture(file.get()), nullptr) << name;
    }
};

TEST_F(BspLevelPicture, MeshZeroShowsTheLitTriangleDarkWhereItsLightmapIsAndThePatchCurved)
{
    test::Ref<test::MemoryFileSystem> files(new test::MemoryFileSystem());
    for (const auto& script : test::bspFixtureScripts())
        files->addFile(script.first, script.second);
    preloadTexture(files.get(), std::string(test::BSP_PLAIN_TEXTURE) + ".tga", PLAIN);
    preloadTexture(files.get(), std::string(test::BSP_SCRIPTED_TEXTURE) + ".tga", {90, 90, 90, 255});

    const std::string bytes = test::writeBsp(test::bspFixture()).bytes;
    test::Ref<io::IReadFile> file(
        io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), "maps/test.bsp", false));
    scene::CBSPMeshFileLoader loader(Manager, files.get());
    test::Ref<scene::IAnimatedMesh> level(loader.createMesh(file.get()));
    ASSERT_NE(level, nullptr);
    scene::IMesh* lightmapped = static_cast<scene::IBspLevelMesh*>(level.get())->getMesh(0);
    ASSERT_EQ(lightmapped->getMeshBufferCount(), 2u);
    // The level's triangles face its own views, not this one.
    lightmapped->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);

    clearTo(0.1f, 0.1f, 0.3f);
    core::matrix4 world;
    world.setScale(core::vector3df(LEVEL_SCALE, LEVEL_SCALE, LEVEL_SCALE));
    Driver->setTransform(video::ETS_WORLD, world);
    for (u32 i = 0; i < lightmapped->getMeshBufferCount(); ++i) {
        scene::IMeshBuffer* buffer = lightmapped->getMeshBuffer(i);
        Driver->setMaterial(buffer->getMaterial());
        Driver->drawMeshBuffer(buffer);
    }
    test::writeScreenPicture(Driver, "scene_bsp_level.png");

    // The lit triangle: its lightmap's right half lights the texture fully.
    EXPECT_TRUE(near(pixelAt(-5, -17), PLAIN));
    EXPECT_TRUE(near(pixelAt(-3, -18), PLAIN));
    EXPECT_TRUE(dark(pixelAt(-15, -15)));
    EXPECT_TRUE(dark(pixelAt(-17, 10)));
    // The far triangle, coloured by its vertices (255 and 252).
    EXPECT_TRUE(near(pixelAt(15, -17), PLAIN));
    // The patch: its lower edge arches from z = -6 at its ends to -2 in its
    // middle, so the chord between the ends is left open.
    EXPECT_TRUE(near(pixelAt(10, 0), PLAIN));
    EXPECT_TRUE(near(pixelAt(10, 12), PLAIN));
    EXPECT_TRUE(near(pixelAt(4, -3.5f), PLAIN));
    EXPECT_TRUE(near(pixelAt(10, -4), BACKGROUND));
    // Its upper edge arches from 10 to 14: open above the middle, covered at the chord.
    EXPECT_TRUE(near(pixelAt(10, 13), PLAIN));
    EXPECT_TRUE(near(pixelAt(3, 13), BACKGROUND));
    // Neither the scripted nor the bare triangle is part of mesh 0.
    EXPECT_TRUE(near(pixelAt(-15, 17), BACKGROUND));
    EXPECT_TRUE(near(pixelAt(-3, 18), BACKGROUND));
}

} // namespace
