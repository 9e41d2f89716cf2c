#include "scene/CSceneManager.h"

#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {
template <class T>
void grabIfSet(T* object)
{
    if (object)
        object->grab();
}

template <class T>
void dropIfSet(T* object)
{
    if (object)
        object->drop();
}

template <class T>
void dropAll(core::array<T*>& list)
{
    for (u32 i = 0; i < list.size(); ++i)
        list[i]->drop();
    list.clear();
}
} // namespace

// The manager makes no mesh cache of its own until meshes exist, so the cache
// argument is not kept.
CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                             IMeshCache*, gui::IGUIEnvironment* guiEnvironment)
    : ISceneNode(nullptr, nullptr, -1, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(0.0f, 0.0f, 0.0f, 1.0f),
                 core::vector3df(1.0f, 1.0f, 1.0f)),
      Driver(driver), FileSystem(fs), GUIEnvironment(guiEnvironment), CursorControl(cursorControl)
{
    ISceneNode::SceneManager = this;

    grabIfSet(Driver);
    grabIfSet(FileSystem);
    grabIfSet(CursorControl);
    grabIfSet(GUIEnvironment);

    // Factory 0 of each list; the game's come after them.
    ISceneNodeFactory* nodeFactory = new CDefaultSceneNodeFactory(this);
    registerSceneNodeFactory(nodeFactory);
    nodeFactory->drop();

    ISceneNodeAnimatorFactory* animatorFactory = new CDefaultSceneNodeAnimatorFactory(this, CursorControl);
    registerSceneNodeAnimatorFactory(animatorFactory);
    animatorFactory->drop();
}

CSceneManager::~CSceneManager()
{
    dropIfSet(FileSystem);
    dropIfSet(CursorControl);
    dropIfSet(GUIEnvironment);

    dropAll(SceneNodeFactoryList);
    dropAll(SceneNodeAnimatorFactoryList);

    removeAll();
    removeAnimators();

    // Last: nodes may still use it while they go.
    dropIfSet(Driver);
}

ISceneNode* CSceneManager::getRootSceneNode()
{
    return this;
}

ICameraSceneNode* CSceneManager::getActiveCamera()
{
    // No camera node type exists yet, so none can be active.
    return nullptr;
}

void CSceneManager::clear()
{
    removeAll();
}

bool CSceneManager::postEventFromUser(const SEvent&)
{
    return false;
}

ISceneNodeFactory* CSceneManager::getDefaultSceneNodeFactory()
{
    return getSceneNodeFactory(0);
}

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factory)
{
    if (!factory)
        return;
    factory->grab();
    SceneNodeFactoryList.push_back(factory);
}

u32 CSceneManager::getRegisteredSceneNodeFactoryCount() const
{
    return SceneNodeFactoryList.size();
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
    return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : nullptr;
}

ISceneNodeAnimatorFactory* CSceneManager::getDefaultSceneNodeAnimatorFactory()
{
    return getSceneNodeAnimatorFactory(0);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factory)
{
    if (!factory)
        return;
    factory->grab();
    SceneNodeAnimatorFactoryList.push_back(factory);
}

u32 CSceneManager::getRegisteredSceneNodeAnimatorFactoryCount() const
{
    return SceneNodeAnimatorFactoryList.size();
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
    return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : nullptr;
}

video::IVideoDriver* CSceneManager::getVideoDriver()
{
    return Driver;
}

IMeshCache* CSceneManager::getMeshCache()
{
    return nullptr;
}

IAnimatedMesh* CSceneManager::getMesh(const c8*)
{
    return nullptr;
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8*, video::SColor, video::SColor, u32, u32, f32, f32, f32, f32)
{
    return nullptr;
}

bool CSceneManager::registerNodeForRendering(ISceneNode*, const video::SMaterial*, void*, E_SCENE_NODE_RENDER_PASS,
                                             const core::vector3df*, s32)
{
    return false;
}

E_SCENE_NODE_RENDER_PASS CSceneManager::getSceneNodeRenderPass() const
{
    return RENDER_PASS_NONE;
}

void CSceneManager::render(void*) {}

const core::aabbox3df& CSceneManager::getBoundingBox() const
{
    // Nothing asks for the root's box.
    static const core::aabbox3df empty(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return empty;
}

} // namespace scene
} // namespace vuz
