#pragma once

// Scene nodes and animators for tests: they record what happens to them.

#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"

#include <string>
#include <vector>

namespace test {

class ProbeNode : public vuz::scene::ISceneNode
{
public:
    explicit ProbeNode(vuz::scene::ISceneNode* parent = nullptr, vuz::scene::ISceneManager* manager = nullptr,
                       const vuz::core::vector3df& position = vuz::core::vector3df(0.0f, 0.0f, 0.0f),
                       bool* destroyed = nullptr)
        : ISceneNode(parent, manager, -1, position), Destroyed(destroyed)
    {
    }
    ~ProbeNode() override
    {
        if (Destroyed)
            *Destroyed = true;
    }

    void render(void*) override {}
    const vuz::core::aabbox3df& getBoundingBox() const override { return Box; }
    void onChangedSceneManager() override { ++ManagerChanges; }

    vuz::scene::ISceneManager* manager() const { return SceneManager; }
    vuz::s32 flags() const { return NodeFlags; }
    void setFlags(vuz::s32 flags) { NodeFlags = flags; }

    bool* Destroyed;
    int ManagerChanges = 0;
    vuz::core::aabbox3df Box;
};

// Appends "bind", "unbind" and "destroyed" to a shared log.
class ProbeAnimator : public vuz::scene::ISceneNodeAnimator
{
public:
    explicit ProbeAnimator(std::vector<std::string>* log) : Log(log) {}
    ~ProbeAnimator() override { Log->push_back("destroyed"); }

    void animateNode(vuz::scene::ISceneNode*, vuz::u32) override {}
    vuz::scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    void onBind(vuz::scene::ISceneNode*) override { Log->push_back("bind"); }
    void onUnbind(vuz::scene::ISceneNode*) override { Log->push_back("unbind"); }

    std::vector<std::string>* Log;
};

} // namespace test
