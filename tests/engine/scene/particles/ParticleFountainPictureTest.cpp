// A particle fountain drawn by the GL ES driver after two seconds of steps,
// once with each billboard kind, each in one picture under tests/output.

#include "DrivenClock.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "core/os.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/particles/IParticleSystemSceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace vuz;

const int FOUNTAIN_WIDTH = 320;
const int FOUNTAIN_HEIGHT = 480;

// Screen rectangle in GL pixels (origin bottom-left).
struct FountainRect
{
    f32 left, bottom, right, top;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

class ParticleFountainPicture : public test::SceneDrawingTest
{
protected:
    void SetUp() override
    {
        SceneDrawingTest::SetUp();
        os::Randomizer::reset();
        os::Timer::setTime(0);
    }
    void TearDown() override
    {
        os::Timer::setTime(0);
        SceneDrawingTest::TearDown();
    }

    // Rises from a small box, bends back under gravity, shrinks in and out,
    // spins and fades to black; two seconds of 20 ms steps.
    void runFountain(scene::E_PARTICLE_BILLBOARD_TYPE billboard)
    {
        scene::ISceneManager* scene = Manager;
        // From above, so that quads lying flat show too.
        Camera = scene->addCameraSceneNode(nullptr, core::vector3df(0, 30, -40), core::vector3df(0, 8, 0));
        Fountain = scene->addParticleSystemSceneNode(false);
        Fountain->setMaterialFlag(video::EMF_LIGHTING, false);
        Fountain->setParticleSize(core::dimension2d<f32>(1.5f, 1.5f));
        Fountain->setBillboardType(billboard);
        scene::IParticleEmitter* box = Fountain->createBoxEmitter(
            core::aabbox3df(-2, 0, -2, 2, 1, 2), core::vector3df(0, 0.04f, 0), 80, 120, video::SColor(255, 255, 160, 40),
            video::SColor(255, 255, 255, 200), 1500, 2000, 15);
        Fountain->setEmitter(box);
        box->drop();
        scene::IParticleAffector* affectors[] = {
            Fountain->createGravityAffector(core::vector3df(0, -0.02f, 0), 1200),
            Fountain->createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 900),
            Fountain->createSizeAffector(1.5f, 20.0f, 200, 300),
            Fountain->createSpinAffector(1500, 10.0f),
        };
        for (scene::IParticleAffector* a : affectors) {
            Fountain->addAffector(a);
            a->drop();
        }
        for (u32 now = 20; now <= 2000; now += 20) {
            os::Timer::setTime(now);
            Manager->getRootSceneNode()->OnAnimate(now);
        }
        // The recording manager has no camera pass: the camera hands over its matrices here.
        Camera->OnRegisterSceneNode();
        Camera->render(nullptr);
        clearTo(0.0f, 0.0f, 0.0f);
        Manager->drawFrame();
    }

    // Where a world point lands on the screen, in GL pixels.
    core::vector2df screenPoint(core::vector3df p) const
    {
        const core::matrix4& projection = Camera->getProjectionMatrix();
        Camera->getViewMatrix().transformVect(p);
        const f32 w = p.X * projection[3] + p.Y * projection[7] + p.Z * projection[11] + projection[15];
        const f32 x = (p.X * projection[0] + p.Y * projection[4] + p.Z * projection[8] + projection[12]) / w;
        const f32 y = (p.X * projection[1] + p.Y * projection[5] + p.Z * projection[9] + projection[13]) / w;
        return core::vector2df((x + 1.0f) * 0.5f * FOUNTAIN_WIDTH, (y + 1.0f) * 0.5f * FOUNTAIN_HEIGHT);
    }

    // Where the node's box lands on the screen.
    FountainRect projectedBox() const
    {
        const core::aabbox3df& box = Fountain->getBoundingBox();
        FountainRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (u32 i = 0; i < 8; ++i) {
            core::vector3df p((i & 1) ? box.MaxEdge.X : box.MinEdge.X, (i & 2) ? box.MaxEdge.Y : box.MinEdge.Y,
                              (i & 4) ? box.MaxEdge.Z : box.MinEdge.Z);
            Fountain->getAbsoluteTransformation().transformVect(p);
            const core::vector2df q = screenPoint(p);
            r = {std::min(r.left, q.X), std::min(r.bottom, q.Y), std::max(r.right, q.X), std::max(r.top, q.Y)};
        }
        // A pixel whose centre is just outside may still be touched by a quad edge.
        return {r.left - 1.0f, r.bottom - 1.0f, r.right + 1.0f, r.top + 1.0f};
    }

    // Every lit pixel inside the box; the fountain rises well above its
    // source and has both bright and faded quads.
    void checkPicture()
    {
        std::vector<test::Pixel> pixels(FOUNTAIN_WIDTH * FOUNTAIN_HEIGHT);
        glReadPixels(0, 0, FOUNTAIN_WIDTH, FOUNTAIN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const FountainRect inside = projectedBox();
        int lit = 0, outside = 0, bright = 0, faded = 0, highest = -1;
        for (int y = 0; y < FOUNTAIN_HEIGHT; ++y) {
            for (int x = 0; x < FOUNTAIN_WIDTH; ++x) {
                const test::Pixel& p = pixels[y * FOUNTAIN_WIDTH + x];
                const int level = std::max({p.r, p.g, p.b});
                if (level == 0)
                    continue;
                ++lit;
                outside += inside.contains(x, y) ? 0 : 1;
                bright += level > 200 ? 1 : 0;
                faded += level < 120 ? 1 : 0;
                highest = std::max(highest, y);
            }
        }
        EXPECT_GT(Fountain->getNumberOfParticles(), 100u);
        EXPECT_EQ(0, outside) << "box " << inside.left << ", " << inside.bottom << " - " << inside.right << ", "
                              << inside.top;
        EXPECT_GT(lit, 500);
        EXPECT_GT(bright, 50);
        EXPECT_GT(faded, 20);
        // Well above the top of the source box.
        EXPECT_GT(highest, screenPoint(core::vector3df(0, 1, 2)).Y + 60.0f);
    }

    test::DrivenClock Clock{1};
    scene::ICameraSceneNode* Camera = nullptr;
    scene::IParticleSystemSceneNode* Fountain = nullptr;
};

TEST_F(ParticleFountainPicture, ViewFacingQuadsRiseAndFadeInsideTheBox)
{
    runFountain(scene::EPBT_VIEW_FACING);
    test::writeScreenPicture(Driver, "scene_particles_view.png");
    checkPicture();
}

TEST_F(ParticleFountainPicture, UpFacingQuadsRiseAndFadeInsideTheBox)
{
    runFountain(scene::EPBT_UP_FACING);
    test::writeScreenPicture(Driver, "scene_particles_up.png");
    checkPicture();
}

} // namespace
