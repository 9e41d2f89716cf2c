// Any bytes as the attribute list of a particle node: reading it never
// crashes, and the node it gives steps 50 times, keeps its particle cap,
// builds a quad for every particle and clones.

#include "SceneFuzz.h"

#include "FuzzReadFile.h"
#include "core/os.h"
#include "io/CAttributes.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/particles/CParticleSystemSceneNode.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace vuz;

[[noreturn]] void broken()
{
    __builtin_trap();
}

// Engine time comes from the steps alone.
u32 stillRealTime()
{
    return 1000;
}

io::IFileSystem* s_files = nullptr;
fuzz::SceneDriver* s_driver = nullptr;
fuzz::SceneManager* s_manager = nullptr;

// The caller owns the list and must drop it. When no XML reader can be made from the bytes the
// list stays empty, and the node still goes through all the checks.
io::CAttributes* readList(const uint8_t* data, size_t size)
{
    fuzz::FuzzReadFile* file = new fuzz::FuzzReadFile(data, size, false, "particles.xml");
    io::IXMLReader* reader = s_files->createXMLReader(file);
    file->drop();
    io::CAttributes* list = new io::CAttributes(s_driver);
    if (reader) {
        list->read(reader);
        reader->drop();
    }
    return list;
}

void stepAndDraw(scene::CParticleSystemSceneNode* node)
{
    for (u32 step = 1; step <= 50; ++step) {
        os::Timer::setTime(step * 20);
        node->OnAnimate(step * 20);
        // Checked after each step, since a later step may let particles die and hide that the cap
        // was passed.
        if (node->getNumberOfParticles() > scene::CParticleSystemSceneNode::MAX_PARTICLES)
            broken();
    }
    node->OnRegisterSceneNode();
    node->render(reinterpret_cast<void*>(1));
    // A quad takes four vertices and six indices, so 10 particles need at least 40 and 60; larger
    // buffers pass too.
    if (node->getQuadBuffer().getVertexCount() < 4 * node->getNumberOfParticles()
        || node->getQuadBuffer().getIndexCount() < 6 * node->getNumberOfParticles())
        broken();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    os::Timer::setRealTimeSource(stillRealTime);
    s_files = io::createFileSystem();
    s_driver = new fuzz::SceneDriver(s_files);
    s_manager = new fuzz::SceneManager(s_driver, s_files);
    scene::ISceneManager* scene = s_manager;
    scene::ICameraSceneNode* camera =
        scene->addCameraSceneNode(nullptr, core::vector3df(0, 10, -40), core::vector3df(0, 10, 0));
    // The manager draws no frame here, so the camera is placed and registered by hand, once for
    // all inputs.
    camera->updateAbsolutePosition(false);
    camera->OnRegisterSceneNode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::CAttributes* list = readList(data, size);
    scene::ISceneManager* scene = s_manager;
    scene::IParticleSystemSceneNode* node = scene->addParticleSystemSceneNode(true);
    node->deserializeAttributes(list, nullptr);
    list->drop();
    // The last input left the timer at 50 * 20 = 1000; without the reset the first step, to 20,
    // would go back in time.
    os::Timer::setTime(0);
    stepAndDraw(static_cast<scene::CParticleSystemSceneNode*>(node));
    if (scene::ISceneNode* copy = node->clone())
        copy->drop();
    // The manager is kept from input to input, so a node left in it would still be there for the
    // next one.
    node->remove();
    return 0;
}
