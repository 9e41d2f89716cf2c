// The game's nodes and the mesh node in a frame: how they register, what
// they do when the tree changes under the frame, and when they hold nothing.

#include "nodes/BC2DSceneNode.h"
#include "nodes/BCTextSceneNode.h"
#include "nodes/CSpaceLevelSceneNode.h"
#include "nodes/CThornLevelSceneNode.h"

#include "engine/scene/SceneDrawingFixture.h"
#include "engine/video/QuadMeshBuffer.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "scene/meshes/SMesh.h"
#include "scene/nodes/CMeshSceneNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vuz;
using namespace vuz::scene;
using test::QUAD_INDICES;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;

namespace {

// Registers for the solid pass and runs its action when drawn.
class ActionNode : public ISceneNode
{
public:
    // Starts with an empty Action, so a test can build the node first and fill in the action once
    // the nodes it must act on exist.
    explicit ActionNode(ISceneNode* parent, ISceneManager* manager) : ISceneNode(parent, manager) {}
    void OnRegisterSceneNode() override
    {
        // The node also works outside a scene manager, where there is no list to register with.
        if (SceneManager)
            SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SOLID, nullptr, 0x7FFFFFFF);
        ISceneNode::OnRegisterSceneNode();
    }
    void render(void*) override
    {
        // Calling an empty std::function throws, so a node without an action, such as the holder
        // in the move test, simply draws nothing.
        if (Action)
            Action();
    }
    const core::aabbox3df& getBoundingBox() const override { return Box; }

    // Runs inside the manager's render pass, so whatever it does to the tree happens while the
    // frame's entries are being worked through.
    std::function<void()> Action;
    core::aabbox3df Box;
};

// Each kind of node, made under the parent with something to draw.
struct NodeKind
{
    const char* name;
    // The returned pointer is borrowed: the parent holds the only reference, so removing the node
    // from its parent destroys it unless the caller has grabbed it.
    std::function<ISceneNode*(ISceneNode*, ISceneManager*, video::ITexture*)> make;
};

// A text node or background with one textured quad in it.
template <class Node>
ISceneNode* makePainted(ISceneNode* parent, ISceneManager* manager, video::ITexture* texture)
{
    // The constructor attaches the node to the parent, which takes its own reference. That is why
    // the creator's reference can be dropped on the next line and the pointer still used, and why
    // parent must not be null.
    Node* node = new Node(parent, manager, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    node->drop();
    video::SMaterial material;
    material.setTexture(0, texture);
    // The positions are left at their defaults, since the tests that use these nodes look at
    // recorded calls and not at pixels.
    video::S3DVertex quad[4];
    node->AppendQuad(material, quad, 4, QUAD_INDICES, 6);
    return node;
}

// The tests loop over this table, so a node kind added here is put through each of them. The name
// shows up in failure traces and also picks out the mesh for skipping.
const NodeKind KINDS[] = {
    {"mesh",
     [](ISceneNode* parent, ISceneManager*, video::ITexture*) -> ISceneNode* {
         // Ownership is handed up a chain: the mesh keeps the buffer, the node keeps the mesh and
         // the parent keeps the node. Each drop must come after the next owner has taken its
         // reference, or the object would be deleted too early.
         test::QuadMeshBuffer* buffer = new test::QuadMeshBuffer();
         SMesh* mesh = new SMesh();
         mesh->addMeshBuffer(buffer);
         buffer->drop();
         // This constructor takes neither parent nor manager, so the node enters the tree only
         // through addChild below.
         CMeshSceneNode* node =
             new CMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
         mesh->drop();
         parent->addChild(node);
         node->drop();
         return node;
     }},
    {"text", makePainted<BCTextSceneNode>},
    {"quad",
     [](ISceneNode* parent, ISceneManager* manager, video::ITexture*) -> ISceneNode* {
         // Needs no texture or appended quad: its size of 10 by 10 already gives it a rectangle to
         // draw.
         BC2DSceneNode* node = new BC2DSceneNode(parent, manager, -1, 10, 10, core::vector3df(), core::quaternion(),
                                                 core::vector3df(1, 1, 1));
         node->drop();
         return node;
     }},
    {"space", makePainted<CSpaceLevelSceneNode>},
    {"thorn", makePainted<CThornLevelSceneNode>},
};

// Pairs a scene manager with a driver that records calls, so that a test can ask what was
// registered and what was drawn without a window.
class NodesInAFrame : public testing::Test
{
protected:
    void TearDown() override
    {
        // The manager goes first, because it was built on the driver and its tree may still hold
        // nodes that use the texture.
        Manager->drop();
        Driver->drop();
        Texture->drop();
    }

    // Members are initialised in the order they are declared, so Driver must stay above Manager,
    // whose initialiser reads it.
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
    test::TestTexture* Texture = new test::TestTexture("picture");
};

} // namespace

TEST_F(NodesInAFrame, TheGameNodesRegisterForTheAutomaticPassWhenVisible)
{
    for (const NodeKind& kind : KINDS) {
        // The mesh node is the engine's own, and the registration expected below is that of the
        // game's nodes.
        if (std::string(kind.name) == "mesh")
            continue;
        SCOPED_TRACE(kind.name);
        ISceneNode* node = kind.make(Manager->getRootSceneNode(), Manager, Texture);
        Manager->drawFrame();
        const std::vector<test::Registration> entries = Manager->registrationsOf(node);
        // Fatal on purpose: the lines below read entries[0], which does not exist if the node
        // failed to register.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].pass, RENDER_PASS_AUTOMATIC);
        EXPECT_EQ(entries[0].material, nullptr);
        EXPECT_EQ(entries[0].userData, nullptr);
        EXPECT_EQ(entries[0].sortPosition, nullptr);
        EXPECT_EQ(entries[0].layer, 0x7FFFFFFF) << "the node's own layer";

        node->setVisible(false);
        Manager->drawFrame();
        // The whole list is checked, not just this node's entries. It can only be empty if each
        // frame starts a new list and no node from an earlier round is left in the tree.
        EXPECT_TRUE(Manager->Registrations.empty());
        // The parent held the last reference, so node is destroyed here and must not be used
        // again.
        node->remove();
    }
}

TEST_F(NodesInAFrame, ANodeTakenOutOfTheTreeBeforeItsTurnDrawsNothing)
{
    for (const NodeKind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        // The remover has to draw before the node does, so it is added to the root first and
        // registers for the solid pass.
        ActionNode* remover = new ActionNode(Manager->getRootSceneNode(), Manager);
        remover->drop();
        ISceneNode* node = kind.make(Manager->getRootSceneNode(), Manager, Texture);
        // The manager does not hold its entries: someone else keeps the node.
        node->grab();
        // The lambda captures a bare pointer. The grab above keeps it valid after the parent lets
        // go in the middle of the pass.
        remover->Action = [node] { node->remove(); };
        // Forgets what earlier rounds or the making of the node recorded, so that an empty list
        // below speaks for this frame alone.
        Driver->Calls.clear();

        Manager->drawFrame();
        // The node did get its entry before it was removed. The empty call list below therefore
        // shows that drawing itself was refused, not that the node was never registered.
        EXPECT_EQ(Manager->registrationsOf(node).size(), 1u);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_TRUE(Driver->Calls.empty()) << Driver->sequence();

        // Drawn again out of any tree, and registered by hand: still nothing.
        node->render(nullptr);
        node->OnRegisterSceneNode();
        EXPECT_TRUE(Driver->Calls.empty());
        // Gives back the test's own grab, the last reference now that the node has no parent.
        node->drop();
        remover->remove();
    }
}

TEST_F(NodesInAFrame, ANodeMovedToAnotherParentDuringThePassStillDraws)
{
    for (const NodeKind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        ActionNode* mover = new ActionNode(Manager->getRootSceneNode(), Manager);
        mover->drop();
        // The holder has no action of its own and only serves as the new parent.
        ActionNode* holder = new ActionNode(Manager->getRootSceneNode(), Manager);
        holder->drop();
        ISceneNode* node = kind.make(Manager->getRootSceneNode(), Manager, Texture);
        // The node still has the root as its parent at this point, so addChild has to move it
        // rather than just add it. No extra grab is needed in the test, as the node ends up owned
        // by the holder.
        mover->Action = [node, holder] { holder->addChild(node); };
        Driver->Calls.clear();

        Manager->drawFrame();
        EXPECT_EQ(node->getParent(), holder);
        EXPECT_FALSE(Driver->Calls.empty()) << "still in the manager's tree";
        mover->remove();
        // Takes the moved node along with it, which leaves the root empty for the next kind.
        holder->remove();
    }
}

namespace {

// Draws through the real driver, since a stray draw or a GL error would not show in a list of
// recorded calls.
class EmptyNodesDrawing : public test::SceneDrawingTest
{
};

} // namespace

TEST_F(EmptyNodesDrawing, NodesWithNothingInThemLeaveTheFrameAsItWas)
{
    // A mesh without buffers, one with an empty buffer, empty game nodes.
    SMesh* none = new SMesh();
    // The two meshes take different paths: one has no buffer to loop over, the other has a buffer
    // with no vertices or indices.
    SMesh* hollow = new SMesh();
    CMeshBuffer<video::S3DVertex>* empty = new CMeshBuffer<video::S3DVertex>();
    hollow->addMeshBuffer(empty);
    empty->drop();
    ISceneNode* root = Manager->getRootSceneNode();
    const core::vector3df at;
    const core::quaternion turn;
    const core::vector3df one(1, 1, 1);
    for (SMesh* mesh : {none, hollow}) {
        CMeshSceneNode* node = new CMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), one);
        root->addChild(node);
        node->drop();
        // The node keeps the mesh from here on, so the test's reference can go.
        mesh->drop();
    }
    BCTextSceneNode* text = new BCTextSceneNode(root, Manager, -1, at, turn, one);
    text->drop();
    // Batch mode is switched on before the empty quad is appended, so that the append goes through
    // with that mode set.
    text->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
    video::SMaterial material;
    // Null arrays are allowed here because both counts are 0. Clearing afterwards covers a node
    // that was emptied as well as one that never had content.
    text->AppendQuad(material, nullptr, 0, nullptr, 0);
    text->ClearMeshBuffers();
    (new CSpaceLevelSceneNode(root, Manager, -1, at, turn, one))->drop();
    (new CThornLevelSceneNode(root, Manager, -1, at, turn, one))->drop();
    (new BC2DSceneNode(root, Manager, -1, 0, 0, at, turn, one))->drop();

    // Green is the colour that must survive: any node that painted the centre would change the
    // pixel read below.
    clearTo(0, 1, 0);
    Manager->drawFrame();
    // Draws directly as well, outside the manager's pass, and the loop below does the same for
    // each child of the root.
    text->renderIMM();
    for (ISceneNode* node : root->getChildren())
        node->render(nullptr);
    const test::Pixel p = test::readPixel(160, 240);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
    // GL keeps an error until it is read, so this one check at the end covers all the drawing
    // above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
