// A lit sphere and a textured cube drawn through a frame of the scene by the
// GL ES driver, each in one picture under tests/output to be looked at.

#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "scene/nodes/IMeshSceneNode.h"
#include "video/SLight.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace vuz;

// Hands its light to the driver in the light pass, as a light node does.
class DriverLightNode : public scene::ISceneNode
{
public:
    explicit DriverLightNode(const video::SLight& light)
        : ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)), Light(light)
    {
    }
    void OnRegisterSceneNode() override
    {
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, scene::RENDER_PASS_LIGHT, nullptr,
                                               scene::SCENE_NODE_OWN_LAYER);
    }
    void render(void*) override { SceneManager->getVideoDriver()->addDynamicLight(Light); }
    const core::aabbox3df& getBoundingBox() const override { return Box; }

private:
    video::SLight Light;
    core::aabbox3df Box{0, 0, 0, 0, 0, 0};
};

class CubeSpherePicture : public test::SceneDrawingTest
{
protected:
    void SetUp() override
    {
        SceneDrawingTest::SetUp();
        if (!Driver)
            return;
        // Orthographic, 20 pixels a unit, looking along +Z with X right and
        // Y up; depth grows with Z.
        core::matrix4 projection;
        projection.setScale(core::vector3df(1.0f / 8.0f, 1.0f / 12.0f, 0.1f));
        Driver->setTransform(video::ETS_PROJECTION, projection);
    }

    // The pixel showing the point (x, y) of the z = 0 plane.
    static test::Pixel scenePixel(f32 x, f32 y)
    {
        return test::readPixel(static_cast<int>(160.0f + 20.0f * x), static_cast<int>(240.0f + 20.0f * y));
    }

    static bool near(const test::Pixel& p, int r, int g, int b, int tolerance)
    {
        return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
    }
};

TEST_F(CubeSpherePicture, ASphereLitFromPlusXIsBrightThereAndAmbientOpposite)
{
    scene::ISceneManager* scene = Manager;
    scene::IMeshSceneNode* sphere = scene->addSphereSceneNode(5.0f, 16);
    sphere->updateAbsolutePosition(false);
    video::SLight light;
    light.Position = core::vector3df(20, 0, 0);
    DriverLightNode* lamp = new DriverLightNode(light);
    Manager->getRootSceneNode()->addChild(lamp);
    lamp->drop();
    Manager->setAmbientLight(video::SColorf(0.2f, 0.2f, 0.2f, 1.0f));

    clearTo(0.0f, 0.0f, 0.4f);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_lit_sphere.png");

    EXPECT_EQ(Driver->getDynamicLightCount(), 1u);
    // Facing the light: near full white. Turned away: the ambient share of the
    // white material, 0.2 of 255.
    for (f32 y : {-1.0f, 0.0f, 1.0f}) {
        SCOPED_TRACE(y);
        const test::Pixel lit = scenePixel(4.0f, y);
        EXPECT_GT(lit.r, 200);
        EXPECT_TRUE(near(lit, lit.r, lit.r, lit.r, 2)) << "white light on a white sphere";
        EXPECT_TRUE(near(scenePixel(-4.0f, y), 51, 51, 51, 3));
    }
    // Brighter towards the light along the equator.
    EXPECT_GT(scenePixel(4.0f, 0).r, scenePixel(2.0f, 0).r);
    // Outside the sphere the clear colour stays.
    EXPECT_TRUE(near(scenePixel(0.0f, 6.0f), 0, 0, 102, 1));
    EXPECT_TRUE(near(scenePixel(-6.0f, 0.0f), 0, 0, 102, 1));
}

TEST_F(CubeSpherePicture, ACubeTurnedAnEighthShowsTwoTexturedFaces)
{
    // Four texels across u: red, green, blue, yellow.
    const u32 texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};
    test::GLTestTexture* texture = test::GLTestTexture::fromTexels(4, 1, texels);
    Textures.push_back(texture);

    scene::ISceneManager* scene = Manager;
    scene::IMeshSceneNode* cube = scene->addCubeSceneNode(
        10.0f, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, core::PI / 4.0f, 0));
    cube->updateAbsolutePosition(false);
    cube->setMaterialTexture(0, texture);
    cube->setMaterialFlag(video::EMF_LIGHTING, false);

    clearTo(0.0f, 0.0f, 0.4f);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_cube.png");

    // Each face is 10 / sqrt(2) wide on screen, meeting at x = 0, and shows
    // the four texels side by side: the face that was the front with u
    // growing to the right, the one that was on the right with u growing to
    // the left, as the cube's texture coordinates lay them.
    const int rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    const f32 eighth = 10.0f / std::sqrt(2.0f) / 8.0f;
    for (f32 y : {-4.0f, 0.0f, 4.0f}) {
        for (int texel = 0; texel < 4; ++texel) {
            SCOPED_TRACE(testing::Message() << "y " << y << ", texel " << texel);
            const int* c = rgb[texel];
            EXPECT_TRUE(near(scenePixel(-8 * eighth + (2 * texel + 1) * eighth, y), c[0], c[1], c[2], 0));
            EXPECT_TRUE(near(scenePixel(8 * eighth - (2 * texel + 1) * eighth, y), c[0], c[1], c[2], 0));
        }
    }
    // Above, below and beside the cube the clear colour stays.
    for (const core::vector2df& p : {core::vector2df(0, 5.5f), core::vector2df(0, -5.5f), core::vector2df(7.5f, 0),
                                     core::vector2df(-7.5f, 0)})
        EXPECT_TRUE(near(scenePixel(p.X, p.Y), 0, 0, 102, 1)) << p.X << ", " << p.Y;
}

} // namespace
