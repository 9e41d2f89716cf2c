// Any bytes as a scene file: loading never crashes or reads outside the input,
// and whatever was loaded saves, and the saved file loads back into the same
// tree and saves again to the same bytes.

#include "SceneFuzz.h"

#include "FuzzReadFile.h"
#include "engine/io/AttributeTestSupport.h"
#include "io/CAttributes.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneUserDataSerializer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace vuz;

[[noreturn]] void broken()
{
    __builtin_trap();
}

// Reads every user-data list and gives each node one of its own back.
class TouchingSerializer : public scene::ISceneUserDataSerializer
{
public:
    void OnNodeRead(scene::ISceneNode* node) override
    {
        if (!node)
            broken();
        ++NodesRead;
    }
    void OnUserDataRead(scene::ISceneNode* node, io::IAttributes* userData) override
    {
        if (!node || !userData)
            broken();
        for (u32 i = 0; i < userData->getAttributeCount(); ++i)
            Sum += userData->getAttributeAsString(static_cast<s32>(i)).size();
    }
    io::IAttributes* createNodeUserData(scene::ISceneNode* node) override
    {
        io::IAttributes* data = new io::CAttributes(nullptr);
        data->addString("Name", node->getName(), false);
        return data;
    }

    u32 NodesRead = 0;
    size_t Sum = 0;
};

// The saved part of a tree: debug objects are left out with their children.
std::string shape(const scene::ISceneNode* node, scene::ISceneManager* manager)
{
    if (node->isDebugObject())
        return "";
    const c8* type = manager->getSceneNodeTypeName(node->getType());
    std::string out = std::string(type ? type : "?") + "[" + std::to_string(node->getAnimators().size()) + "](";
    const scene::ISceneNode::ChildList& children = node->getChildren();
    for (scene::ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        out += shape(*it, manager);
    return out + ")";
}

std::string save(fuzz::SceneManager* manager)
{
    attrtest::MemoryWriteFile* file = new attrtest::MemoryWriteFile;
    TouchingSerializer serializer;
    if (!manager->saveScene(file, &serializer))
        broken();
    const std::string bytes = file->Bytes;
    file->drop();
    return bytes;
}

bool load(fuzz::SceneManager* manager, const uint8_t* data, size_t size)
{
    fuzz::FuzzReadFile* file = new fuzz::FuzzReadFile(data, size, false, "fuzz.xml");
    TouchingSerializer serializer;
    const bool loaded = manager->loadScene(file, &serializer);
    file->drop();
    return loaded;
}

// Managers are kept from input to input, as making one costs far more than
// loading a small scene; each input starts from an empty tree.
void clear(fuzz::SceneManager* manager)
{
    manager->removeAll();
    manager->removeAnimators();
    manager->setName("");
    manager->setID(-1);
    manager->setAmbientLight(video::SColorf(0.0f, 0.0f, 0.0f, 0.0f));
}

fuzz::SceneManager* s_first = nullptr;
fuzz::SceneManager* s_second = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    io::IFileSystem* files = io::createFileSystem();
    fuzz::SceneDriver* driver = new fuzz::SceneDriver(files);
    s_first = new fuzz::SceneManager(driver, files);
    s_second = new fuzz::SceneManager(driver, files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    clear(s_first);
    clear(s_second);
    if (load(s_first, data, size)) {
        const std::string saved = save(s_first);
        if (!load(s_second, reinterpret_cast<const uint8_t*>(saved.data()), saved.size()))
            broken();
        if (shape(s_first, s_first) != shape(s_second, s_second) || save(s_second) != saved)
            broken();
    } else if (!s_first->getChildren().empty()) {
        broken();
    }
    return 0;
}
