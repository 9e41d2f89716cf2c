#pragma once

// A scene manager that records registrations and draws a frame the way the
// manager's drawAll does for the passes nodes use: every node registers, then
// the lights (after the driver's lights are cleared), the sky boxes, the solid
// entries, the shadow entries (followed by the stencil shadow when there were
// any) and the transparent entries are rendered, each pass in registration
// order. Automatic entries go where the manager puts them: transparent when
// their material's renderer blends, solid otherwise.

#include "scene/CSceneManager.h"
#include "scene/meshes/CMeshCache.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "video/IVideoDriver.h"

#include <string>
#include <vector>

namespace test {

struct Registration
{
    vuz::scene::ISceneNode* node;
    const vuz::video::SMaterial* material;
    void* userData;
    vuz::scene::E_SCENE_NODE_RENDER_PASS pass;
    const vuz::core::vector3df* sortPosition;
    vuz::s32 layer;
};

class RecordingSceneManager : public vuz::scene::CSceneManager
{
public:
    // The file system, when given, is what the nodes load their files through.
    explicit RecordingSceneManager(vuz::video::IVideoDriver* driver, vuz::io::IFileSystem* fileSystem = nullptr)
        : CSceneManager(driver, fileSystem, nullptr, nullptr, nullptr), Cache(new vuz::scene::CMeshCache())
    {
    }
    ~RecordingSceneManager() override { Cache->drop(); }

    bool registerNodeForRendering(vuz::scene::ISceneNode* node, const vuz::video::SMaterial* material,
                                  void* userData, vuz::scene::E_SCENE_NODE_RENDER_PASS pass,
                                  const vuz::core::vector3df* sortPosition, vuz::s32 layer) override
    {
        Registrations.push_back({node, material, userData, pass, sortPosition, layer});
        return true;
    }
    vuz::scene::E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return Pass; }
    vuz::scene::IMeshCache* getMeshCache() override { return Cache; }

    vuz::scene::IAnimatedMesh* getMesh(const vuz::c8* filename) override
    {
        MeshRequests.push_back(filename ? filename : "");
        return Cache->getMeshByFilename(filename);
    }

    // Answers from the cache only when AddArrowMeshAnswers, so that the
    // fallback to getMesh can be seen.
    vuz::scene::IAnimatedMesh* addArrowMesh(const vuz::c8* name, vuz::video::SColor colour0,
                                            vuz::video::SColor colour1, vuz::u32 cylinderTesselation,
                                            vuz::u32 coneTesselation, vuz::f32 height, vuz::f32 cylinderHeight,
                                            vuz::f32 width0, vuz::f32 width1) override
    {
        ArrowRequest = {name, colour0.color, colour1.color, cylinderTesselation, coneTesselation,
                        height, cylinderHeight, width0, width1};
        ++ArrowRequests;
        return AddArrowMeshAnswers ? Cache->getMeshByFilename(name) : nullptr;
    }

    void drawFrame()
    {
        Registrations.clear();
        OnRegisterSceneNode();
        if (Driver) {
            Driver->deleteAllDynamicLights();
            Driver->setAmbientLight(AmbientLight);
        }
        // Every light is drawn: the manager's cut to the driver's light count
        // is left to its own tests.
        drawPass(vuz::scene::RENDER_PASS_LIGHT);
        drawPass(vuz::scene::RENDER_PASS_SKY_BOX);
        drawPass(vuz::scene::RENDER_PASS_SOLID);
        const bool shadows = drawPass(vuz::scene::RENDER_PASS_SHADOW);
        if (shadows && Driver)
            Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);
        drawPass(vuz::scene::RENDER_PASS_TRANSPARENT);
        Pass = vuz::scene::RENDER_PASS_NONE;
    }

    std::vector<Registration> registrationsOf(const vuz::scene::ISceneNode* node) const
    {
        std::vector<Registration> found;
        for (const Registration& r : Registrations)
            if (r.node == node)
                found.push_back(r);
        return found;
    }

    struct ArrowArguments
    {
        std::string name;
        vuz::u32 colour0, colour1, cylinderTesselation, coneTesselation;
        vuz::f32 height, cylinderHeight, width0, width1;
    };

    vuz::scene::CMeshCache* Cache;
    std::vector<Registration> Registrations;
    vuz::scene::E_SCENE_NODE_RENDER_PASS Pass = vuz::scene::RENDER_PASS_NONE;
    std::vector<std::string> MeshRequests;
    bool AddArrowMeshAnswers = true;
    int ArrowRequests = 0;
    ArrowArguments ArrowRequest{};

private:
    vuz::scene::E_SCENE_NODE_RENDER_PASS drawnIn(const Registration& r) const
    {
        using namespace vuz::scene;
        if (r.pass == RENDER_PASS_AUTOMATIC)
            return isTransparentMaterial(r.material) && !TransparentAsSolid ? RENDER_PASS_TRANSPARENT
                                                                             : RENDER_PASS_SOLID;
        if (r.pass == RENDER_PASS_TRANSPARENT && TransparentAsSolid)
            return RENDER_PASS_SOLID;
        return r.pass;
    }

    // Whether the pass had entries.
    bool drawPass(vuz::scene::E_SCENE_NODE_RENDER_PASS pass)
    {
        Pass = pass;
        bool any = false;
        // Registrations made while drawing wait for the next frame.
        const std::vector<Registration> entries = Registrations;
        for (const Registration& r : entries) {
            if (drawnIn(r) == pass) {
                r.node->render(r.userData);
                any = true;
            }
        }
        return any;
    }
};

} // namespace test
