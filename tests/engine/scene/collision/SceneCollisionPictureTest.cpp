// Picking and sliding checked against what the GL ES driver draws: each
// scene is one picture under tests/output to be looked at.

#include "TriangleWorlds.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "core/orientation.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ISceneCollisionManager.h"
#include "scene/collision/ISceneNodeAnimatorCollisionResponse.h"
#include "scene/collision/SegmentMeetsBox.h"
#include "scene/nodes/IMeshSceneNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace vuz;
typedef core::vector3df V;

// A red cube left of and below the middle, a blue one right of and above it.
struct Cube
{
    V centre;
    u32 rgba;
    int r, g, b;
};
const Cube CUBES[] = {{V(-6, -3, 0), 0xFF0000FFu, 255, 0, 0}, {V(7, 4, 5), 0xFFFF0000u, 0, 0, 255}};

class SceneCollisionPicture : public test::SceneDrawingTest
{
protected:
    std::vector<scene::ISceneNode*> addCubes()
    {
        std::vector<scene::ISceneNode*> nodes;
        for (const Cube& c : CUBES) {
            scene::IMeshSceneNode* cube = scene()->addCubeSceneNode(5.0f, nullptr, -1, c.centre);
            cube->setMaterialTexture(0, solidTexture(c.rgba));
            cube->setMaterialFlag(video::EMF_LIGHTING, false);
            cube->updateAbsolutePosition(false);
            nodes.push_back(cube);
        }
        return nodes;
    }

    scene::ISceneManager* scene() { return Manager; }

    void drawThrough(scene::ICameraSceneNode* camera, const char* picture)
    {
        placeCamera(camera);
        Manager->drawFrame();
        test::writeScreenPicture(Driver, picture);
    }

    // The pixel at a screen position, counted from the top as the screen is.
    test::Pixel screenPixel(const core::position2d<s32>& pos) const
    {
        return test::readPixel(pos.X, Driver->getScreenSize().Height - 1 - pos.Y);
    }

    static bool near(const test::Pixel& p, int r, int g, int b, int tolerance)
    {
        return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
    }

    // Cube i shows at the window pixel and is picked at the screen position.
    void expectCubeAt(size_t i, scene::ISceneNode* node, const core::position2d<s32>& pos,
                      const core::position2d<s32>& windowPixel)
    {
        SCOPED_TRACE(i);
        const Cube& cube = CUBES[i];
        const test::Pixel seen = screenPixel(windowPixel);
        EXPECT_TRUE(near(seen, cube.r, cube.g, cube.b, 1)) << int(seen.r) << " " << int(seen.g) << " " << int(seen.b);
        EXPECT_EQ(scene()->getSceneCollisionManager()->getSceneNodeFromScreenCoordinatesBB(pos), node);
    }
};

TEST_F(SceneCollisionPicture, EachCubeIsPickedWhereItsCentreIsDrawn)
{
    scene::ICameraSceneNode* camera = scene()->addCameraSceneNode(nullptr, V(0, 0, -30), V(0, 0, 0));
    ASSERT_NE(camera, nullptr);
    const std::vector<scene::ISceneNode*> nodes = addCubes();

    clearTo(0.0f, 0.3f, 0.0f);
    drawThrough(camera, "scene_collision_pick.png");

    scene::ISceneCollisionManager* collision = scene()->getSceneCollisionManager();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const core::position2d<s32> pos = collision->getScreenCoordinatesFrom3DPosition(CUBES[i].centre);
        EXPECT_TRUE(pos.X > 0 && pos.X < 320 && pos.Y > 0 && pos.Y < 480) << pos.X << ", " << pos.Y;
        expectCubeAt(i, nodes[i], pos, pos);
    }
    // Between the cubes the clear colour shows and neither cube is picked
    // (the camera may be: its box spans all it sees).
    const core::position2d<s32> between = collision->getScreenCoordinatesFrom3DPosition(V(0, 8, 0));
    EXPECT_TRUE(near(screenPixel(between), 0, 77, 0, 1));
    const scene::ISceneNode* picked = collision->getSceneNodeFromScreenCoordinatesBB(between);
    EXPECT_TRUE(picked != nodes[0] && picked != nodes[1]);
}

// The game's screen: the 480 x 320 landscape picture turned onto the
// 320 x 480 window, a screen position (x, y) showing at window pixel
// (320 - y, x).
TEST_F(SceneCollisionPicture, OnTheTurnedScreenEachCubeIsPickedWhereItShows)
{
    Driver->setOrientation3D(video::EOO_90);
    scene::ICameraSceneNode* camera = scene()->addCameraSceneNode(nullptr, V(0, 0, -30), V(0, 0, 0));
    ASSERT_NE(camera, nullptr);
    const std::vector<scene::ISceneNode*> nodes = addCubes();
    clearTo(0.0f, 0.3f, 0.0f);
    drawThrough(camera, "scene_collision_pick_turned.png");

    scene::ISceneCollisionManager* collision = scene()->getSceneCollisionManager();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const core::position2d<s32> pos = collision->getScreenCoordinatesFrom3DPosition(CUBES[i].centre);
        // Left of the middle is left on the landscape screen, above it is up.
        EXPECT_EQ(pos.X < 240, CUBES[i].centre.X < 0) << pos.X;
        EXPECT_EQ(pos.Y < 160, CUBES[i].centre.Y > 0) << pos.Y;
        EXPECT_TRUE(pos.X > 0 && pos.X < 480 && pos.Y > 0 && pos.Y < 320) << pos.X << ", " << pos.Y;
        expectCubeAt(i, nodes[i], pos, core::position2d<s32>(320 - pos.Y, pos.X));
    }
}

// A tilted red cube drawn on the turned screens, through perspective and
// orthogonal cameras, on the whole window and on a viewport off its centre.
// Every window pixel is read back and named as the turned screen counts it
// from the viewport's corner there: a ray through each red one picks the
// cube, and one through each pixel with no red beside it misses.
TEST_F(SceneCollisionPicture, ARayThroughEveryDrawnPixelPicksTheCube)
{
    const s32 windowWidth = 320;
    const s32 windowHeight = 480;
    scene::IMeshSceneNode* cube = scene()->addCubeSceneNode(10.0f, nullptr, 1, V(1, -2, 0));
    cube->setRotation(core::quaternion(V(25, 40, 10) * core::DEGTORAD));
    cube->setMaterialTexture(0, solidTexture(0xFF0000FFu));
    cube->setMaterialFlag(video::EMF_LIGHTING, false);
    cube->updateAbsolutePosition(false);
    scene::ICameraSceneNode* camera = scene()->addCameraSceneNode(nullptr, V(0, 0, -30), V(0, 0, 0), 2);
    scene::ISceneCollisionManager* collision = scene()->getSceneCollisionManager();

    // The rasteriser places corners to a fraction of a pixel, so a pixel
    // whose centre lies a hair outside the cube may still be drawn: its ray
    // counts when it passes within a thousandth of a unit of the cube, under
    // a fiftieth of a pixel here (a pixel spans 0.05 units or more there).
    const auto withinSnapping = [&](core::line3df ray) {
        core::matrix4 toCube;
        if (!cube->getAbsoluteTransformation().getInverse(toCube))
            return false;
        toCube.transformVect(ray.start);
        toCube.transformVect(ray.end);
        core::aabbox3df box = cube->getBoundingBox();
        box.MinEdge -= V(1e-3f, 1e-3f, 1e-3f);
        box.MaxEdge += V(1e-3f, 1e-3f, 1e-3f);
        return scene::segmentMeetsBox(ray, box);
    };
    const video::E_ORTHO_ORIENTATION turns[] = {video::EOO_0, video::EOO_MINUS_90, video::EOO_180, video::EOO_90};
    const core::rect<s32> viewports[] = {{0, 0, windowWidth, windowHeight}, {37, 61, 291, 402}};
    std::vector<test::Pixel> window(static_cast<size_t>(windowWidth * windowHeight));
    // Whether the pixel at window column x, row y from the top is red.
    const auto red = [&](s32 x, s32 y) {
        if (x < 0 || y < 0 || x >= windowWidth || y >= windowHeight)
            return false;
        return near(window[static_cast<size_t>((windowHeight - 1 - y) * windowWidth + x)], 255, 0, 0, 1);
    };
    for (const video::E_ORTHO_ORIENTATION turn : turns) {
        for (const core::rect<s32>& viewport : viewports) {
            for (const bool orthogonal : {false, true}) {
                SCOPED_TRACE(testing::Message() << "turn " << turn << ", viewport " << viewport.UpperLeftCorner.X
                                                << "," << viewport.UpperLeftCorner.Y << ", "
                                                << (orthogonal ? "orthogonal" : "perspective"));
                Driver->setOrientation3D(turn);
                Driver->setViewPort(viewport);
                const s32 width = viewport.getWidth();
                const s32 height = viewport.getHeight();
                const bool quarter = turn == video::EOO_MINUS_90 || turn == video::EOO_90;
                // A camera's own projection follows the orientation when it is built.
                if (orthogonal) {
                    camera->setProjectionMatrix(core::matrix4(), true);
                    camera->setFOV(12.0f);
                } else {
                    camera->setProjectionMatrix(core::matrix4(), false);
                    camera->setFOV(core::PI * 0.4f);
                }
                camera->setAspectRatio(quarter ? f32(height) / width : f32(width) / height);
                camera->updateAbsolutePosition(false);
                camera->OnRegisterSceneNode();
                camera->render(nullptr);
                scene()->setActiveCamera(camera);
                clearTo(0.0f, 0.3f, 0.0f);
                Manager->drawFrame();
                if (turn == video::EOO_90 && viewport.UpperLeftCorner.X != 0 && !orthogonal)
                    test::writeScreenPicture(Driver, "scene_collision_every_pixel.png");
                glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, window.data());

                u32 drawn = 0;
                u32 missed = 0;
                u32 wrong = 0;
                core::position2d<s32> firstMiss(-1, -1);
                core::position2d<s32> firstWrong(-1, -1);
                for (s32 y = viewport.UpperLeftCorner.Y; y < viewport.LowerRightCorner.Y; ++y) {
                    for (s32 x = viewport.UpperLeftCorner.X; x < viewport.LowerRightCorner.X; ++x) {
                        // The pixel's centre, turned as the driver turns the
                        // viewport onto the screen, in half pixels.
                        s32 sx = 2 * (x - viewport.UpperLeftCorner.X) + 1;
                        s32 sy = 2 * (y - viewport.UpperLeftCorner.Y) + 1;
                        ASSERT_TRUE(core::orientPoint(turn, 2 * width, 2 * height, sx, sy));
                        const core::position2d<s32> pixel((sx - 1) / 2, (sy - 1) / 2);
                        bool clear = true;
                        for (s32 dy = -1; dy <= 1; ++dy)
                            for (s32 dx = -1; dx <= 1; ++dx)
                                clear = clear && !red(x + dx, y + dy);
                        if (red(x, y)) {
                            ++drawn;
                            if (collision->getSceneNodeFromScreenCoordinatesBB(pixel, 1) != cube &&
                                !withinSnapping(collision->getRayFromScreenCoordinates(pixel)) && !missed++)
                                firstMiss = pixel;
                        } else if (clear && collision->getSceneNodeFromScreenCoordinatesBB(pixel, 1) && !wrong++) {
                            firstWrong = pixel;
                        }
                    }
                }
                EXPECT_GT(drawn, 2000u);
                EXPECT_EQ(missed, 0u) << "of " << drawn << ", first at " << firstMiss.X << "," << firstMiss.Y;
                EXPECT_EQ(wrong, 0u) << "first at " << firstWrong.X << "," << firstWrong.Y;
            }
        }
    }
}

// A room 20 units wide, its wall at +X red and the others grey, seen from
// inside by a camera that collides with the room's octree selector.
TEST_F(SceneCollisionPicture, ACameraPushedAtTheRedWallStaysInsideTheRoom)
{
    std::vector<scene::IMeshBuffer*> walls;
    for (int axis = 0; axis < 3; ++axis) {
        for (f32 side : {1.0f, -1.0f}) {
            V centre(0, 0, 0);
            (axis == 0 ? centre.X : axis == 1 ? centre.Y : centre.Z) = 10 * side;
            const test::Triangles square = test::square(centre, axis, -side, 10);
            test::Positions positions;
            for (const core::triangle3df& t : square)
                for (const V& p : {t.pointA, t.pointB, t.pointC})
                    positions.push_back(p);
            scene::CMeshBuffer<video::S3DVertex>* buffer =
                test::makeMeshBuffer<video::S3DVertex>(positions, {0, 1, 2, 3, 4, 5});
            const bool red = axis == 0 && side > 0;
            const int shade = 60 + 30 * axis + (side > 0 ? 0 : 15);
            for (u32 i = 0; i < buffer->Vertices.size(); ++i)
                buffer->Vertices[i].Color = red ? video::SColor(255, 255, 0, 0) : video::SColor(255, shade, shade, shade);
            buffer->Material.setFlag(video::EMF_LIGHTING, false);
            buffer->Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
            walls.push_back(buffer);
        }
    }
    scene::SMesh* mesh = test::makeMesh({walls[0], walls[1], walls[2], walls[3], walls[4], walls[5]});
    scene::IMeshSceneNode* room = scene()->addMeshSceneNode(mesh);
    room->updateAbsolutePosition(false);
    scene::ITriangleSelector* selector = scene()->createOctTreeTriangleSelector(mesh, room, 4);
    mesh->drop();
    ASSERT_NE(selector, nullptr);

    scene::ICameraSceneNode* camera = scene()->addCameraSceneNode(nullptr, V(0, 0, 0), V(50, 0, 0));
    camera->setNearValue(0.1f);
    scene::ISceneNodeAnimatorCollisionResponse* animator =
        scene()->createCollisionResponseAnimator(selector, camera, V(1, 1, 1), V(0, 0, 0), V(0, 0, 0), 0.0005f);
    camera->addAnimator(animator);
    animator->drop();
    selector->drop();

    // Walking on: position and target move together, as a player's would.
    const V step(1, 0, 0);
    u32 time = 1000;
    for (int i = 0; i < 100; ++i) {
        camera->setPosition(camera->getPosition() + step);
        camera->setTarget(camera->getTarget() + step);
        Manager->getRootSceneNode()->OnAnimate(time += 10);
    }
    EXPECT_NEAR(camera->getPosition().X, 9.0f, 0.01f);
    EXPECT_NEAR(camera->getTarget().X - camera->getPosition().X, 50.0f, 0.01f);

    clearTo(0.0f, 0.0f, 0.0f);
    drawThrough(camera, "scene_collision_wall.png");

    const test::Pixel centre = screenPixel(core::position2d<s32>(160, 240));
    EXPECT_TRUE(near(centre, 255, 0, 0, 1)) << int(centre.r) << " " << int(centre.g) << " " << int(centre.b);
}

} // namespace
