// Writes the seed inputs of scene_fuzzer with the scene manager's own
// saveScene, so that they are scene files as the engine writes them:
//   make_scene_seeds fuzz-build/corpus/scene_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "SceneFuzz.h"

#include "io/CAttributes.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/ISceneUserDataSerializer.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/particles/IParticleSystemSceneNode.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace vuz;

namespace {

// A note with every node, so that the seeds hold user data.
class NoteSerializer : public scene::ISceneUserDataSerializer
{
public:
    void OnNodeRead(scene::ISceneNode*) override {}
    void OnUserDataRead(scene::ISceneNode*, io::IAttributes*) override {}
    // Returns a new list still holding its creating reference, which passes to the caller.
    io::IAttributes* createNodeUserData(scene::ISceneNode* node) override
    {
        io::IAttributes* data = new io::CAttributes(nullptr);
        data->addString("Note", node->getName(), false);
        // This only tells the root from the rest: a node without a parent gets 0 and one at any
        // level below gets 1, so "inner", two levels down, also has 1.
        data->addInt("Depth", node->getParent() ? 1 : 0, false);
        return data;
    }
};

// Attaches the animator, then drops the reference from the create call. Dropping first could
// destroy the animator before the node holds it.
void animate(scene::ISceneNode* node, scene::ISceneNodeAnimator* animator)
{
    node->addAnimator(animator);
    animator->drop();
}

// A textured mesh node with animators, and a small tree beside it.
void meshAndTree(fuzz::SceneManager& manager, fuzz::SceneDriver& driver)
{
    // The manager is itself the root node of the scene, so this name and the light below are saved
    // with the root.
    manager.setName("level");
    manager.setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    const core::vector3df one(1.0f, 1.0f, 1.0f);
    scene::ISceneNode* mesh = manager.addMeshSceneNode(manager.quads(), nullptr, 3, core::vector3df(1.0f, 2.0f, 3.0f),
                                                       core::vector3df(0.0f, 90.0f, 0.0f), one, false);
    mesh->setName("quads");
    // The texture is a member of the driver, so the driver has to outlive the scene that uses it.
    mesh->getMaterial(0).setTexture(0, &driver.Texture);
    // Materials 0 and 1 are both changed, so the mesh from quads() must give the node at least
    // two.
    mesh->getMaterial(1).setFlag(video::EMF_WIREFRAME, true);
    animate(mesh, manager.createRotationAnimator(core::vector3df(0.0f, 1.0f, 0.0f)));
    animate(mesh, manager.createFlyCircleAnimator(core::vector3df(), 5.0f, 0.01f, core::vector3df(0.0f, 1.0f, 0.0f)));

    // A null parent puts the group directly under the root; the next two nodes name the group as
    // parent and so form the tree's lower level.
    scene::ISceneNode* group = manager.addEmptySceneNode(nullptr, 4);
    group->setName("group");
    manager.addDummyTransformationSceneNode(group, 5)->setName("inner");
    manager.addLightSceneNode(group, core::vector3df(0.0f, 10.0f, 0.0f), video::SColorf(1.0f, 1.0f, 1.0f), 50.0f, 6);
}

// One node of every type the default factory makes, one inside the other.
void everyType(fuzz::SceneManager& manager, fuzz::SceneDriver&)
{
    scene::ISceneNodeFactory* factory = manager.getDefaultSceneNodeFactory();
    scene::ISceneNode* parent = &manager;
    for (u32 i = 0; i < factory->getCreatableSceneNodeTypeCount(); ++i) {
        // The parent moves on only when a node was made. If the second of three types gives null,
        // the third goes under the first and the chain is not broken.
        if (scene::ISceneNode* node = factory->addSceneNode(factory->getCreateableSceneNodeTypeName(i), parent))
            parent = node;
    }
}

// One animator of every type the default factory makes, and a texture flip
// with a texture, on one node.
void everyAnimator(fuzz::SceneManager& manager, fuzz::SceneDriver& driver)
{
    scene::ISceneNodeAnimatorFactory* factory = manager.getDefaultSceneNodeAnimatorFactory();
    scene::ISceneNode* node = manager.addEmptySceneNode(nullptr, 2);
    for (u32 i = 0; i < factory->getCreatableSceneNodeAnimatorTypeCount(); ++i) {
        // The factory is given the node as target and attaches the animator itself, so only the
        // creating reference is dropped here. Calling animate() would add it a second time.
        if (scene::ISceneNodeAnimator* made =
                factory->createSceneNodeAnimator(factory->getCreateableSceneNodeAnimatorType(i), node))
            made->drop();
    }
    core::array<video::ITexture*> textures;
    textures.push_back(&driver.Texture);
    animate(node, manager.createTextureAnimator(textures, 100, false));
}

// A fountain: a box emitter and one affector of every kind, under a group.
void particles(fuzz::SceneManager& manager, fuzz::SceneDriver&)
{
    scene::ISceneNode* group = manager.addEmptySceneNode(nullptr, 7);
    // The box emitter is the default one that the first argument asks for; nothing below replaces
    // it.
    scene::IParticleSystemSceneNode* node =
        manager.addParticleSystemSceneNode(true, group, 8, core::vector3df(0.0f, 1.0f, 0.0f), core::vector3df(),
                                           core::vector3df(1.0f, 1.0f, 1.0f));
    node->setParticleSize(core::dimension2d<f32>(2.0f, 3.0f));
    node->setParticlesAreGlobal(false);
    scene::IParticleAffector* affectors[] = {
        node->createGravityAffector(core::vector3df(0.0f, -0.02f, 0.0f), 1200),
        node->createFadeOutParticleAffector(video::SColor(0x00ff0000), 900),
        node->createAttractionAffector(core::vector3df(0.0f, 5.0f, 0.0f), 10.0f, true, true, true, true),
        node->createSizeAffector(1.5f, 20.0f, 200, 300),
        node->createRotationAffector(core::vector3df(0.0f, 90.0f, 0.0f), core::vector3df()),
        node->createSpinAffector(1500, 10.0f),
    };
    // Each affector came with its own reference, which is given up once the node has the affector.
    for (scene::IParticleAffector* a : affectors) {
        node->addAffector(a);
        a->drop();
    }
}

// The smallest scene: the root gets an ID and no children. The unused driver parameter keeps the
// signature that writeSeed calls.
void rootOnly(fuzz::SceneManager& manager, fuzz::SceneDriver&)
{
    manager.setID(1);
}

// Reads a saved scene back as raw bytes and writes its 8-bit form beside it, so the same scene
// serves as a seed in both widths.
bool writeNarrowCopy(const std::string& widePath, const std::string& narrowPath)
{
    std::ifstream in(widePath, std::ios::binary);
    const std::string wide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as an empty string, so this test catches it too.
    if (wide.size() < 4)
        return false;
    std::ofstream out(narrowPath, std::ios::binary | std::ios::trunc);
    out << fuzz::narrowXmlText(wide);
    return static_cast<bool>(out);
}

// Builds one scene in a manager of its own, so that nothing from an earlier seed gets into it, and
// saves it twice: "particles" gives particles.xml and particles_8bit.xml. The driver and the file
// system are shared and stay with main.
template <class Build>
bool writeSeed(const std::string& folder, const char* name, fuzz::SceneDriver& driver, io::IFileSystem* files,
               const Build& build)
{
    fuzz::SceneManager* manager = new fuzz::SceneManager(&driver, files);
    build(*manager, driver);
    NoteSerializer notes;
    const std::string path = folder + "/" + name + ".xml";
    // The copy reads the file that saveScene has just written, so the order matters. When saving
    // fails, the copy is skipped and an older file under that name is not converted.
    const bool saved = manager->saveScene(path.c_str(), &notes)
                       && writeNarrowCopy(path, folder + "/" + name + "_8bit.xml");
    manager->drop();
    if (!saved)
        std::fprintf(stderr, "make_scene_seeds: cannot write %s\n", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scene_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    io::IFileSystem* files = io::createFileSystem();
    fuzz::SceneDriver* driver = new fuzz::SceneDriver(files);
    // The chain stops at the first seed that fails, leaving those already written in the folder.
    const bool written = writeSeed(folder, "mesh_and_tree", *driver, files, meshAndTree)
                         && writeSeed(folder, "every_type", *driver, files, everyType)
                         && writeSeed(folder, "every_animator", *driver, files, everyAnimator)
                         && writeSeed(folder, "particles", *driver, files, particles)
                         && writeSeed(folder, "root_only", *driver, files, rootOnly);
    // By now each writeSeed call has dropped its manager, so the driver and then the file system
    // can go.
    driver->drop();
    files->drop();
    return written ? 0 : 1;
}
