// Writes the seed inputs of particle_fuzzer: attribute lists of particle
// nodes as the engine writes them, in 8-bit text:
//   make_particle_seeds fuzz-build/corpus/particle_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "SceneFuzz.h"
#include "SeedFile.h"

#include "engine/io/AttributeTestSupport.h"
#include "io/CAttributes.h"
#include "scene/particles/IParticleSystemSceneNode.h"

#include <functional>

using namespace vuz;

namespace {

// Hands the affector to the node, then gives up the reference that the create call returned. The
// drop has to come second: before the node holds the affector, that reference is the one keeping
// it alive.
void addAffector(scene::IParticleSystemSceneNode* node, scene::IParticleAffector* affector)
{
    node->addAffector(affector);
    affector->drop();
}

// Makes a particle node, lets build change it, and writes its attributes as 8-bit XML. The manager
// is shared by all the seeds, so each call has to take its node out again.
bool writeList(fuzz::SceneManager* manager, const std::string& folder, const char* name,
               const std::function<void(scene::IParticleSystemSceneNode*)>& build)
{
    // The call goes through the interface, whose defaults fill the arguments after the first. The
    // variable may be called scene because a name before :: is looked up without regard to
    // variables.
    scene::ISceneManager* scene = manager;
    // The argument true gives the node its default emitter, so a build that sets none, as for the
    // fountain, still writes one.
    scene::IParticleSystemSceneNode* node = scene->addParticleSystemSceneNode(true);
    build(node);
    io::CAttributes* list = new io::CAttributes(nullptr);
    io::SAttributeReadWriteOptions editor;
    editor.Flags = io::ATTRIBUTE_FLAGS_EDITOR;
    node->serializeAttributes(list, &editor);
    // The writer's output is wide text; it is narrowed only when the seed is written, after the
    // list and the node are gone.
    const std::string wide = attrtest::writtenBytes([&](io::IXMLWriter* writer) { list->write(writer, true); });
    list->drop();
    // Without this the node would stay in the scene while the next seeds are made. The pointer
    // must not be used afterwards.
    node->remove();
    return test::writeSeedFile(folder, name, fuzz::narrowXmlText(wide));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    io::IFileSystem* files = io::createFileSystem();
    fuzz::SceneDriver* driver = new fuzz::SceneDriver(files);
    fuzz::SceneManager* manager = new fuzz::SceneManager(driver, files);
    const bool written =
        writeList(manager, folder, "default_box.xml", [](scene::IParticleSystemSceneNode*) {})
        && writeList(manager, folder, "fountain.xml",
                     [](scene::IParticleSystemSceneNode* node) {
                         node->setParticleSize(core::dimension2d<f32>(1.5f, 2.0f));
                         addAffector(node, node->createGravityAffector(core::vector3df(0, -0.02f, 0), 1200));
                         addAffector(node, node->createFadeOutParticleAffector(video::SColor(0), 900));
                         addAffector(node, node->createSizeAffector(1.5f, 20.0f, 200, 300));
                         addAffector(node, node->createSpinAffector(1500, 10.0f));
                     })
        && writeList(manager, folder, "point_local.xml", [](scene::IParticleSystemSceneNode* node) {
               // This emitter replaces the default one. As with the affectors, the node gets it
               // first and the creating reference is dropped after that.
               scene::IParticleEmitter* point = node->createPointEmitter(
                   core::vector3df(0.01f, 0.02f, 0), 50, 100, video::SColor(0xff00ff00), video::SColor(0xffffffff),
                   100, 900, 45);
               node->setEmitter(point);
               point->drop();
               node->setParticlesAreGlobal(false);
               addAffector(node, node->createAttractionAffector(core::vector3df(), 5.0f, false, true, true, true));
               // The zero time stands against the 1200 of the fountain's gravity affector, so the
               // seeds hold both an ordinary value and the edge.
               addAffector(node, node->createGravityAffector(core::vector3df(0, -0.01f, 0), 0));
           })
        && writeList(manager, folder, "shapes_turning.xml", [](scene::IParticleSystemSceneNode* node) {
               scene::IParticleEmitter* ring = node->createRingEmitter(
                   core::vector3df(1, 2, 3), 6.0f, 1.5f, core::vector3df(0, 0.02f, 0), 20, 40,
                   video::SColor(0xff2040ff), video::SColor(0xffffffff), 300, 1200, 10);
               node->setEmitter(ring);
               ring->drop();
               node->setBillboardType(scene::EPBT_UP_FACING);
               node->setTransparency(0.5f);
               addAffector(node, node->createRotationAffector(core::vector3df(0, 90, 0), core::vector3df(1, 2, 3)));
               // The flags differ from those in point_local.xml: the first is true here and false
               // there, and one of the last three is off.
               addAffector(node, node->createAttractionAffector(core::vector3df(0, 5, 0), 3.0f, true, true, false,
                                                                true));
           })
        && writeList(manager, folder, "cylinder.xml", [](scene::IParticleSystemSceneNode* node) {
               scene::IParticleEmitter* cylinder = node->createCylinderEmitter(
                   core::vector3df(0, 0, 0), 2.0f, core::vector3df(0, 1, 0), 8.0f, true, core::vector3df(0, 0.03f, 0),
                   30, 60, video::SColor(0xff000000), video::SColor(0xffffffff), 500, 900, 0);
               node->setEmitter(cylinder);
               cylinder->drop();
           });
    // Objects go in the reverse order of their making, since the manager was given the driver and
    // the files, and the driver the files. The result is already in written, so this also runs
    // after a failed seed.
    manager->drop();
    driver->drop();
    files->drop();
    return written ? 0 : 1;
}
