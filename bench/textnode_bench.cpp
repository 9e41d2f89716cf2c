// 2,000 textured quads from 4 textures per frame the way the game draws them:
// appended to a text-layer node (one batch per material) and drawn by the
// scene manager's drawAll under an orthographic camera, against the plainest
// GL ES 1 loop. Runs on a headless context.

#include "BenchSupport.h"

#include "nodes/BCTextSceneNode.h"
#include "nodes/TVQMaterials.h"
#include "scene/CSceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"

using namespace bench;

namespace {

// Screen pixels onto clip space; z from 0 to 1 over [near, far].
core::matrix4 orthographic(f32 width, f32 height, f32 zNear, f32 zFar)
{
    core::matrix4 m;
    m[0] = 2.0f / width;
    m[5] = 2.0f / height;
    m[10] = 1.0f / (zFar - zNear);
    m[14] = zNear / (zNear - zFar);
    return m;
}

// A sprite at screen (x, y): the engine's y points up, so it goes in at -y.
void appendSprite(BCTextSceneNode* node, video::SMaterial& material, const Sprite& s)
{
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    const f32 l = static_cast<f32>(s.X), r = static_cast<f32>(s.X + SPRITE_SIDE);
    const f32 top = -static_cast<f32>(s.Y), b = -static_cast<f32>(s.Y + SPRITE_SIDE);
    const video::SColor white(0xFFFFFFFF);
    video::S3DVertex quad[4] = {video::S3DVertex(l, top, 1, 0, 0, -1, white, 0, 0),
                                video::S3DVertex(r, top, 1, 0, 0, -1, white, 1, 0),
                                video::S3DVertex(r, b, 1, 0, 0, -1, white, 1, 1),
                                video::S3DVertex(l, b, 1, 0, 0, -1, white, 0, 1)};
    node->AppendQuad(material, quad, 4, indices, 6);
}

} // namespace

int main()
{
    test::GLESContext context(WIDTH, HEIGHT);
    video::IVideoDriver* driver = startDriver(context);
    if (!driver)
        return 1;
    if (!InitVideoDriver(driver)) {
        std::fprintf(stderr, "the game's materials could not be registered\n");
        return 1;
    }
    scene::ISceneManager* manager = new scene::CSceneManager(driver, nullptr, nullptr);
    scene::ICameraSceneNode* camera = manager->addCameraSceneNode(
        nullptr, core::vector3df(WIDTH / 2.0f, -HEIGHT / 2.0f, -10.0f), core::vector3df(WIDTH / 2.0f, -HEIGHT / 2.0f, 0));
    camera->setProjectionMatrix(orthographic(WIDTH, HEIGHT, 1.0f, 100.0f), true);
    BCTextSceneNode* node = new BCTextSceneNode(manager->getRootSceneNode(), manager, -1, core::vector3df(),
                                                core::quaternion(), core::vector3df(1, 1, 1));
    node->drop();
    node->setAutomaticCulling(scene::EAC_OFF);

    Scene scene;
    std::vector<video::SMaterial> materials(TEXTURES);
    for (u32 t = 0; t < TEXTURES; ++t) {
        materials[t].setMaterialType(static_cast<video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
        materials[t].setFlag(video::EMF_LIGHTING, false);
        materials[t].setTexture(0, scene.textures[t]);
    }

    auto engineFrame = [&]() -> u32 {
        driver->beginScene();
        driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        for (u32 t = 0; t < TEXTURES; ++t)
            for (const Sprite& s : scene.sprites[t])
                appendSprite(node, materials[t], s);
        manager->drawAll();
        node->ClearMeshBuffers();
        driver->endScene();
        return 0;
    };

    engineFrame();
    if (!firstSpriteDrawn(scene)) {
        std::fprintf(stderr, "the text node drew nothing where the first sprite lies\n");
        return 1;
    }

    const Result engine = measure(engineFrame, true);
    const Result raw = measureRawLoop(scene);
    // Material 27 blends; the node draws with the material's depth test and writes.
    const Result blended = measureRawLoop(scene, {true, true, GL_NEAREST});
    printResults("text node and drawAll", engine, raw, &blended);

    manager->drop();
    driver->drop();
    return 0;
}
