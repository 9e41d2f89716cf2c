/*
 * Test doubles that stand in for real scene objects, so a test can check the order of callbacks,
 * count calls and make cloning fail on demand. The objects append strings to an event log owned by
 * the test, and one log shared by several of them gives a single ordered trace across nodes and
 * animators. Public fields steer behaviour before a call or hold what was seen after it. Logs,
 * flags and budgets are held as raw pointers, so they must outlive the objects using them.
 */
#pragma once

// Scene nodes and animators for tests: they record what happens to them.

#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

typedef std::vector<std::string> EventLog;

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
        // Destructors of the base run after this body, so "destroyed" comes before anything they
        // cause to be logged.
        if (Destroyed)
            *Destroyed = true;
        record("destroyed");
    }

    // Walk events go to the log as "label:event" once a log is given.
    ProbeNode* logTo(EventLog* log, const std::string& label)
    {
        Log = log;
        Label = label;
        setName(label.c_str());
        return this;
    }

    void render(void*) override {}
    const vuz::core::aabbox3df& getBoundingBox() const override { return Box; }
    void onChangedSceneManager() override { ++ManagerChanges; }

    void OnRegisterSceneNode() override
    {
        // Logged before the base call, whereas OnAnimate logs after it. Entries written during the
        // base call therefore follow "register" but precede "animated".
        record("register");
        ISceneNode::OnRegisterSceneNode();
    }
    void OnAnimate(vuz::u32 timeMs) override
    {
        ISceneNode::OnAnimate(timeMs);
        record("animated");
    }

    const vuz::core::matrix4& getRelativeTransformation() const override
    {
        ++RelativeRequests;
        return ISceneNode::getRelativeTransformation();
    }

    vuz::u32 getMaterialCount() const override { return static_cast<vuz::u32>(Materials.size()); }
    vuz::video::SMaterial& getMaterial(vuz::u32 i) override
    {
        // With no Materials the base answers; otherwise i must be below getMaterialCount(), as the
        // index is not checked.
        return Materials.empty() ? ISceneNode::getMaterial(i) : Materials[i];
    }

    // A copy made through cloneMembers, or null when CloneGivesNull or the
    // shared budget of copies is spent.
    ISceneNode* clone() override
    {
        // A null CloneBudget means no limit. With a budget of 2, two calls succeed and the third
        // returns null, leaving the counter at -1. CloneGivesNull is tested first, so refusing
        // that way spends nothing.
        if (CloneGivesNull || (CloneBudget && (*CloneBudget)-- <= 0))
            return nullptr;
        ProbeNode* copy = new ProbeNode();
        // The pointer is shared, not the number, so copies of the copy draw on the same counter.
        // Log, Destroyed and Materials are not carried over, which keeps the copy silent until
        // logTo is called on it.
        copy->CloneBudget = CloneBudget;
        copy->cloneMembers(this);
        return copy;
    }

    vuz::scene::ISceneManager* manager() const { return SceneManager; }
    vuz::s32 flags() const { return NodeFlags; }
    void setFlags(vuz::s32 flags) { NodeFlags = flags; }
    vuz::core::stringc lineOfLogTree(vuz::s32 depth) const { return logTreeLine(depth); }

    bool* Destroyed;
    int ManagerChanges = 0;
    mutable int RelativeRequests = 0;
    bool CloneGivesNull = false;
    int* CloneBudget = nullptr;
    vuz::core::aabbox3df Box;
    std::vector<vuz::video::SMaterial> Materials;

private:
    void record(const char* event)
    {
        if (Log)
            Log->push_back(Label + ":" + event);
    }

    EventLog* Log = nullptr;
    std::string Label;
};

// Appends "bind", "unbind" and "destroyed" to a shared log; with a label, also
// "label:animate" and "label:time", and every entry gets the label in front.
class ProbeAnimator : public vuz::scene::ISceneNodeAnimator
{
public:
    // The log must not be null: record uses it unchecked, even from the destructor.
    explicit ProbeAnimator(EventLog* log, const std::string& label = std::string()) : Log(log), Label(label) {}
    ~ProbeAnimator() override { record("destroyed"); }

    void animateNode(vuz::scene::ISceneNode* node, vuz::u32 timeMs) override
    {
        record("animate");
        if (OnAnimateNode)
            OnAnimateNode(node, timeMs);
    }
    void updateTime(vuz::u32 timeMs) override
    {
        record("time");
        // Set before the callback runs, so OnUpdateTime already sees the new LastTime.
        LastTime = timeMs;
        if (OnUpdateTime)
            OnUpdateTime(timeMs);
    }
    // A copy when Clonable and the shared budget of copies allows, otherwise null.
    vuz::scene::ISceneNodeAnimator* createClone() override
    {
        if (!Clonable || (CloneBudget && (*CloneBudget)-- <= 0))
            return nullptr;
        // Each generation adds a mark: "a" gives "a'", then "a''". An unlabelled animator's copy
        // is labelled "'", so it does log animate and time. The callbacks are not copied.
        ProbeAnimator* copy = new ProbeAnimator(Log, Label + "'");
        copy->Clonable = true;
        copy->CloneBudget = CloneBudget;
        return copy;
    }
    void onBind(vuz::scene::ISceneNode*) override { record("bind"); }
    void onUnbind(vuz::scene::ISceneNode*) override { record("unbind"); }

    EventLog* Log;
    std::string Label;
    bool Clonable = false;
    int* CloneBudget = nullptr;
    vuz::u32 LastTime = 0;
    std::function<void(vuz::scene::ISceneNode*, vuz::u32)> OnAnimateNode;
    std::function<void(vuz::u32)> OnUpdateTime;

private:
    void record(const char* event)
    {
        if (Label.empty()) {
            // Compared as std::string because comparing the char pointers would test addresses,
            // not text.
            if (std::string(event) != "animate" && std::string(event) != "time")
                Log->push_back(event);
        } else {
            Log->push_back(Label + ":" + event);
        }
    }
};

// Registers itself as told and writes "label" into the log when drawn.
class PassNode : public vuz::scene::ISceneNode
{
public:
    PassNode(vuz::scene::ISceneNode* parent, const std::string& label, EventLog* log,
             vuz::scene::E_SCENE_NODE_RENDER_PASS pass)
        : ISceneNode(parent, nullptr), Label(label), Log(log), Pass(pass)
    {}

    void OnRegisterSceneNode() override
    {
        // A hidden node leaves Registered at its earlier value and skips the base call too.
        if (!isVisible())
            return;
        // SceneManager must be set by now, although the constructor passes null for it.
        Registered = SceneManager->registerNodeForRendering(this, Material, UserData, Pass, SortPosition, Layer);
        ISceneNode::OnRegisterSceneNode();
    }
    void render(void* userData) override
    {
        Log->push_back(Label);
        // The pass and user data are captured before OnRender, so the callback can inspect them.
        SeenPass = SceneManager ? SceneManager->getSceneNodeRenderPass() : vuz::scene::RENDER_PASS_NONE;
        SeenUserData = userData;
        if (OnRender)
            OnRender();
    }
    const vuz::core::aabbox3df& getBoundingBox() const override { return Box; }

    std::string Label;
    EventLog* Log;
    vuz::scene::E_SCENE_NODE_RENDER_PASS Pass;
    const vuz::video::SMaterial* Material = nullptr;
    void* UserData = nullptr;
    const vuz::core::vector3df* SortPosition = nullptr;
    vuz::s32 Layer = vuz::scene::SCENE_NODE_OWN_LAYER;
    bool Registered = false;
    vuz::scene::E_SCENE_NODE_RENDER_PASS SeenPass = vuz::scene::RENDER_PASS_NONE;
    void* SeenUserData = nullptr;
    vuz::core::aabbox3df Box;
    std::function<void()> OnRender;
};

} // namespace test
