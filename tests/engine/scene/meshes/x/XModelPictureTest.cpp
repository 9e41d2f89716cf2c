// The .x tests' arm model, read from its text encoding and drawn unlit by
// the GL ES driver at frame 10: the red quad as written, the blue triangle
// bent up an eighth of a turn about the elbow, in one picture under
// tests/output to be looked at.

#include "XArmModel.h"
#include "XFileWriter.h"
#include "engine/scene/SceneDrawingFixture.h"
#include "engine/scene/skinned/SkinnedMeshParts.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ScreenPicture.h"

#include "io/IReadFile.h"
#include "scene/meshes/x/CXMeshFileLoader.h"
#include "scene/skinned/CSkinnedMesh.h"
#include "video/CImage.h"

#include <gtest/gtest.h>

namespace {
// Named, so that its helpers stay apart from other test files' compiled in one batch.
namespace x_model_picture {

using namespace vuz;

class XModelPicture : public test::SceneDrawingTest
{
protected:
    // A texture of one colour (bytes red first, as the driver reads
    // 32-bit images) under the name the model asks for.
    void addSolidTexture(const c8* name, u8 r, u8 g, u8 b)
    {
        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
        u8* texel = static_cast<u8*>(image->lock());
        for (u32 i = 0; i < 16; ++i, texel += 4) {
            texel[0] = r;
            texel[1] = g;
            texel[2] = b;
            texel[3] = 255;
        }
        image->unlock();
        Driver->addTexture(name, image);
        image->drop();
    }

    scene::CSkinnedMesh* readModel(const std::string& body = test::xArmModelBody())
    {
        const std::string bytes = test::xTextFile(body);
        test::Ref<io::IReadFile> file(io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                               static_cast<s32>(bytes.size()), "arm.x", false));
        test::Ref<test::MemoryFileSystem> files(new test::MemoryFileSystem());
        test::Ref<scene::CXMeshFileLoader> loader(new scene::CXMeshFileLoader(Manager, files.get()));
        return static_cast<scene::CSkinnedMesh*>(loader->createMesh(file.get()));
    }

    void drawMesh(scene::IMesh* mesh)
    {
        core::matrix4 world;
        world.setScale(core::vector3df(SCALE, SCALE, SCALE));
        world.setTranslation(core::vector3df(LEFT, 0.0f, 0.0f));
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
            scene::SSkinMeshBuffer* buffer = static_cast<scene::SSkinMeshBuffer*>(mesh->getMeshBuffer(i));
            Driver->setTransform(video::ETS_WORLD, world * buffer->Transformation);
            Driver->setMaterial(buffer->Material);
            Driver->drawMeshBuffer(buffer);
        }
    }

    // The model's point (x, y) as a window pixel (identity view and
    // projection: the world matrix gives clip coordinates).
    static test::Pixel modelPixel(f32 x, f32 y)
    {
        const f32 clipX = LEFT + x * SCALE;
        const f32 clipY = y * SCALE;
        return test::readPixel(static_cast<int>((clipX + 1.0f) * 160.0f), static_cast<int>((clipY + 1.0f) * 240.0f));
    }

    static constexpr f32 SCALE = 0.6f;
    static constexpr f32 LEFT = -0.6f;
};

bool showsRed(const test::Pixel& p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool showsBlue(const test::Pixel& p) { return p.b > 200 && p.r < 50 && p.g < 50; }

TEST_F(XModelPicture, TheArmBentAtFrameTenInItsTwoMaterialsColours)
{
    addSolidTexture("red.tga", 255, 0, 0);
    addSolidTexture("blue.tga", 0, 0, 255);
    test::MeshHolder arm(readModel());
    ASSERT_NE(arm.get(), nullptr);
    arm->setMaterialFlag(video::EMF_LIGHTING, false);
    arm->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);

    clearTo(0.1f, 0.1f, 0.3f);
    drawMesh(arm->getMesh(test::X_ARM_LAST_FRAME));
    test::writeScreenPicture(Driver, "scene_x_model.png");

    // The quad stays where it was written, in the named material's red.
    EXPECT_TRUE(showsRed(modelPixel(0.5f, 0.0f)));
    EXPECT_TRUE(showsRed(modelPixel(0.1f, 0.2f)));
    EXPECT_FALSE(showsRed(modelPixel(0.5f, 0.4f)));
    // The triangle turned about the elbow at (1, 0): its tip from (2, 0)
    // up to (1.71, 0.71), in the inline material's blue.
    EXPECT_TRUE(showsBlue(modelPixel(1.25f, 0.25f)));
    EXPECT_TRUE(showsBlue(modelPixel(1.55f, 0.55f)));
    EXPECT_FALSE(showsBlue(modelPixel(1.85f, 0.0f)));
    EXPECT_FALSE(showsBlue(modelPixel(1.5f, -0.05f)));
}

// Exporters leave the material list out of meshes of one material: the quad
// is drawn in the default material's white, in a picture of its own.
TEST_F(XModelPicture, AMeshWithoutMaterialListIsDrawnInTheDefaultMaterial)
{
    test::MeshHolder quad(readModel("Mesh {\n4;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n1.0;1.0;0.0;,\n0.0;1.0;0.0;;\n"
                                    "1;\n4;0,1,2,3;;\n}\n"));
    ASSERT_NE(quad.get(), nullptr);
    quad->setMaterialFlag(video::EMF_LIGHTING, false);
    quad->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);

    clearTo(0.1f, 0.1f, 0.3f);
    drawMesh(quad->getMesh(0));
    test::writeScreenPicture(Driver, "scene_x_without_material_list.png");

    const auto white = [](const test::Pixel& p) { return p.r > 240 && p.g > 240 && p.b > 240; };
    EXPECT_TRUE(white(modelPixel(0.5f, 0.5f)));
    EXPECT_TRUE(white(modelPixel(0.1f, 0.9f)));
    EXPECT_FALSE(white(modelPixel(1.2f, 0.5f)));
    EXPECT_FALSE(white(modelPixel(0.5f, -0.2f)));
}

} // namespace x_model_picture
} // namespace
