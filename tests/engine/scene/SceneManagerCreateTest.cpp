/*
 * Checks what a scene manager creates, where the result is attached and who holds a reference to
 * it. The fixture makes a fresh file system, null driver and manager for each test, and a test
 * then calls the manager and looks at the tree, the mesh cache or the reference counts. A
 * recording mesh loader and a small node factory are registered with the manager to show in which
 * order such helpers are asked and what happens when one declines. The last test works on the
 * default factories directly, through a manager that has neither driver nor file system.
 */
#include "SceneTestNodes.h"

#include "DrivenClock.h"
#include "TempDir.h"
#include "io/CFileSystem.h"
#include "io/IAttributes.h"
#include "io/IReadFile.h"
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/CSceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/IMeshLoader.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/collision/ITriangleSelector.h"
#include "scene/meshes/SMesh.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// Reads files of one extension; logs "name:extension" and "name:create".
class ProbeLoader : public IMeshLoader
{
public:
    // The loaders of a test share one log, so its order shows which was tried first. The log is
    // not owned and must outlive them.
    ProbeLoader(const std::string& name, const char* extension, bool makesMesh, std::vector<std::string>* log)
        : Name(name), Extension(extension), MakesMesh(makesMesh), Log(log)
    {}
    bool isALoadableFileExtension(const c8* fileName) const override
    {
        // Keeps the latest name asked about, exactly as the manager passed it. The method is
        // const, hence the mutable member.
        SeenName = fileName;
        return hasFileExtension(fileName, Extension);
    }
    IAnimatedMesh* createMesh(io::IReadFile* file) override
    {
        // The position is part of the entry, so "reading:create@0" shows that a loader tried after
        // another still gets the file at its start.
        Log->push_back(Name + ":create@" + std::to_string(file->getPos()));
        // Null stands for a loader that accepts the extension but cannot read the file, which
        // makes the manager try the next one.
        return MakesMesh ? new SAnimatedMesh(nullptr) : nullptr;
    }

    std::string Name;
    const char* Extension;
    bool MakesMesh;
    std::vector<std::string>* Log;
    mutable std::string SeenName;
};

// Makes nodes of one type name and names one type code.
class GameFactory : public ISceneNodeFactory
{
public:
    explicit GameFactory(ISceneManager* manager) : Manager(manager) {}
    ISceneNode* addSceneNode(ESCENE_NODE_TYPE, ISceneNode*) override { return nullptr; }
    ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent) override
    {
        // It makes nodes for "mesh" but calls the type "gameMesh" when asked for a name. With two
        // different words a test can tell creating by name from looking up a type's name.
        if (!typeName || std::string(typeName) != "mesh")
            return nullptr;
        Made = new test::ProbeNode(parent ? parent : Manager->getRootSceneNode());
        // The parent keeps the node, so Made is a plain pointer that is good only while the node
        // stays in the tree.
        Made->drop();
        return Made;
    }
    u32 getCreatableSceneNodeTypeCount() const override { return 1; }
    ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return ESNT_MESH; }
    const c8* getCreateableSceneNodeTypeName(u32) const override { return "gameMesh"; }
    const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const override
    {
        return type == ESNT_MESH ? "gameMesh" : nullptr;
    }

    ISceneManager* Manager;
    ISceneNode* Made = nullptr;
};

class SceneCreation : public testing::Test
{
protected:
    void SetUp() override
    {
        FileSystem = new io::CFileSystem();
        Driver = video::createNullDriver(FileSystem, core::dimension2d<s32>(320, 480));
        Manager = new CSceneManager(Driver, FileSystem, nullptr);
        // The counters are program-wide: other tests may have left some.
        CSceneManager::Stats = CSceneManager::SStats{0, 0};
    }
    // Runs after each test, failed or not, and releases in the reverse order of SetUp because the
    // later objects were built from the earlier ones.
    void TearDown() override
    {
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    io::IFileSystem* FileSystem = nullptr;
    video::IVideoDriver* Driver = nullptr;
    ISceneManager* Manager = nullptr;
};

// A new camera takes the active slot from the one before, which then has just its parent's
// reference left. The orbit camera differs by the one animator it carries. Clearing must empty the
// slot too, or the manager would go on holding a camera that is no longer in the tree.
TEST_F(SceneCreation, NewCamerasJoinTheRootAndBecomeActive)
{
    ISceneNode* root = Manager->getRootSceneNode();
    ICameraSceneNode* first = Manager->addCameraSceneNode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), root);
    EXPECT_EQ(Manager->getActiveCamera(), first);
    EXPECT_EQ(first->getReferenceCount(), 2) << "the root and the active-camera slot";

    ICameraSceneNode* second = Manager->addCameraSceneNodeOrbit();
    EXPECT_EQ(Manager->getActiveCamera(), second);
    EXPECT_EQ(first->getReferenceCount(), 1) << "the old camera lost the manager's reference";
    EXPECT_EQ(second->getAnimators().size(), 1u);

    Manager->clear();
    EXPECT_EQ(Manager->getActiveCamera(), nullptr);
    EXPECT_TRUE(root->getChildren().empty());
}

TEST_F(SceneCreation, MeshNodesNeedAMeshUnlessAskedOtherwise)
{
    // Without a mesh the call is refused before the tree changes, so no half-made node is left
    // below the root.
    EXPECT_EQ(Manager->addMeshSceneNode(nullptr), nullptr);
    EXPECT_TRUE(Manager->getRootSceneNode()->getChildren().empty());

    // The last argument is what allows a node without a mesh; the arguments before it are there to
    // reach it.
    IMeshSceneNode* empty = Manager->addMeshSceneNode(nullptr, nullptr, 4, core::vector3df(0, 0, 0),
                                                      core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(empty->getMesh(), nullptr);
    EXPECT_EQ(empty->getReferenceCount(), 1) << "owned by its parent only";

    // An empty mesh and a node without one draw nothing and break nothing.
    SMesh* mesh = new SMesh();
    Manager->addMeshSceneNode(mesh);
    mesh->drop();
    Manager->addCameraSceneNode();
    Manager->drawAll();
    // Only the camera registered: from drawAll, then refused from the tree.
    EXPECT_EQ(Manager->getParameters()->getAttributeAsInt("calls"), 2);
    EXPECT_EQ(Manager->getParameters()->getAttributeAsInt("culled"), 1);
}

TEST_F(SceneCreation, MeshesComeFromTheNewestLoaderThatReadsThemAndAreCached)
{
    test::TempDir dir;
    const std::string path = dir.write("models/Card.PRB", "probe");
    std::vector<std::string> log;
    ProbeLoader* failing = new ProbeLoader("failing", ".prb", false, &log);
    ProbeLoader* reading = new ProbeLoader("reading", ".prb", true, &log);
    ProbeLoader* newest = new ProbeLoader("newest", ".other", true, &log);
    // Asked in reverse order of registration: "newest" declines the extension, "failing" accepts
    // it but makes nothing, and "reading" delivers. That is why the log below holds two entries
    // and not three.
    Manager->addExternalMeshLoader(reading);
    Manager->addExternalMeshLoader(failing);
    Manager->addExternalMeshLoader(newest);
    // A null loader must be passed over; the lookups that follow would otherwise run into it.
    Manager->addExternalMeshLoader(nullptr);

    IAnimatedMesh* mesh = Manager->getMesh(path.c_str());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"failing:create@0", "reading:create@0"}));
    // The file was written as "Card.PRB". The last nine characters are compared, which is the
    // length of "/card.prb", so the temporary folder's own path does not matter.
    EXPECT_EQ(newest->SeenName.substr(newest->SeenName.size() - 9), "/card.prb") << "loaders see small letters";
    EXPECT_EQ(Manager->getMeshCache()->getMeshByFilename(path.c_str()), mesh);
    // The one reference is the cache's. Callers of getMesh get a borrowed pointer and must not
    // drop it.
    EXPECT_EQ(mesh->getReferenceCount(), 1) << "the cache holds it";

    log.clear();
    EXPECT_EQ(Manager->getMesh(path.c_str()), mesh);
    EXPECT_TRUE(log.empty()) << "the second request is answered from the cache";

    EXPECT_EQ(Manager->getMesh(dir.path("missing.prb").c_str()), nullptr);
    EXPECT_EQ(Manager->getMesh(static_cast<const c8*>(nullptr)), nullptr);
    EXPECT_EQ(Manager->getMesh(static_cast<io::IReadFile*>(nullptr)), nullptr);
    const std::string unknown = dir.write("plain.txt", "text");
    EXPECT_EQ(Manager->getMesh(unknown.c_str()), nullptr) << "no loader reads it";

    for (ProbeLoader* loader : {failing, reading, newest}) {
        // One reference is the test's from new and one the manager's. Dropping here leaves the
        // loaders to the manager.
        EXPECT_EQ(loader->getReferenceCount(), 2);
        loader->drop();
    }
}

TEST_F(SceneCreation, ProceduralMeshesAreCachedUnderTheirName)
{
    IAnimatedMesh* plane =
        Manager->addHillPlaneMesh("plane", core::dimension2d<f32>(10.0f, 10.0f), core::dimension2d<u32>(2, 3));
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->getFrameCount(), 1u);
    // Two by three tiles need 3 * 4 = 12 vertices, and 6 tiles of two triangles need 6 * 6 = 36
    // indices. The plane is centred: 2 tiles of 10 reach from -10 to 10 along X, and 3 tiles from
    // -15 to 15 along Z.
    EXPECT_EQ(plane->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 12u);
    EXPECT_EQ(plane->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 36u);
    EXPECT_FLOAT_EQ(plane->getBoundingBox().MaxEdge.X, 10.0f);
    EXPECT_FLOAT_EQ(plane->getBoundingBox().MinEdge.Z, -15.0f);
    // The name alone decides: asked again with another size, the manager returns the first plane
    // and builds nothing new.
    EXPECT_EQ(Manager->addHillPlaneMesh("plane", core::dimension2d<f32>(1.0f, 1.0f), core::dimension2d<u32>(1, 1)),
              plane);
    EXPECT_EQ(Manager->getMesh("plane"), plane);

    EXPECT_EQ(Manager->addHillPlaneMesh(nullptr, core::dimension2d<f32>(1.0f, 1.0f), core::dimension2d<u32>(1, 1)),
              nullptr);
    // 1000 by 1000 tiles would take 1001 * 1001 = 1,002,001 vertices, so the request is refused.
    EXPECT_EQ(Manager->addHillPlaneMesh("huge", core::dimension2d<f32>(1.0f, 1.0f), core::dimension2d<u32>(1000, 1000)),
              nullptr)
        << "more vertices than a buffer can index";
}

TEST_F(SceneCreation, GameFactoriesAreAskedFirstForNodesAndLastForAnimators)
{
    ISceneNode* parent = Manager->addEmptySceneNode();
    // Asked before the game's factory is registered, to show that the same question gets another
    // answer afterwards.
    EXPECT_EQ(Manager->getSceneNodeTypeName(ESNT_MESH), std::string("mesh"));
    ISceneNode* mesh = Manager->addSceneNode("mesh", parent);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getType(), ESNT_MESH);
    EXPECT_EQ(mesh->getParent(), parent);

    GameFactory* game = new GameFactory(Manager);
    Manager->registerSceneNodeFactory(game);
    game->drop();
    EXPECT_EQ(Manager->getSceneNodeTypeName(ESNT_MESH), std::string("gameMesh"));
    // The name "mesh" is known to both factories, and getting the node noted in Made proves which
    // one was used. "cube" then falls through to the default, and a name that neither knows gives
    // null.
    EXPECT_EQ(Manager->addSceneNode("mesh"), game->Made);
    EXPECT_NE(Manager->addSceneNode("cube"), nullptr) << "what the game's factory cannot make, the default makes";
    EXPECT_EQ(Manager->addSceneNode("nothing"), nullptr);

    CSceneManager* manager = static_cast<CSceneManager*>(Manager);
    EXPECT_STREQ(manager->getAnimatorTypeName(ESNAT_ROTATION), "rotation");
    // No animator factory has a name for this value, so the answer is null and not some
    // placeholder text.
    EXPECT_EQ(manager->getAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(11)), nullptr);
}

TEST_F(SceneCreation, LookupsStartAtTheGivenNodeAndMatchNamesWithoutCase)
{
    ISceneNode* group = Manager->addEmptySceneNode(nullptr, 3);
    ISceneNode* light = Manager->addLightSceneNode(group, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1), 10.0f, 9);
    light->setName("Lamp");

    EXPECT_EQ(Manager->getSceneNodeFromId(9), light);
    // The empty node and the light were given the ids 3 and 9, so the root is the one node here
    // that still has -1.
    EXPECT_EQ(Manager->getSceneNodeFromId(-1), Manager->getRootSceneNode()) << "the root is tested first";
    EXPECT_EQ(Manager->getSceneNodeFromName("lAMP"), light);
    // Case is ignored, but the whole name has to match: the beginning of "Lamp" is not enough.
    EXPECT_EQ(Manager->getSceneNodeFromName("Lam"), nullptr);
    EXPECT_EQ(Manager->getSceneNodeFromName(nullptr), nullptr);
    // The search includes the node it starts from. With ESNT_ANY the group itself is the first
    // match, and collecting from it gives the group and its light, so two.
    EXPECT_EQ(Manager->getSceneNodeFromType(ESNT_ANY, group), group);
    EXPECT_EQ(Manager->getSceneNodeFromType(ESNT_LIGHT), light);
    core::array<ISceneNode*> all;
    Manager->getSceneNodesFromType(ESNT_ANY, all, group);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(SceneCreation, TerrainsWithoutAHeightMapNeedTheFlag)
{
    // Refused because the height map cannot be opened. The same call with the last argument set to
    // true keeps an empty terrain. The single child counted at the end shows that the refused
    // attempt left nothing behind.
    EXPECT_EQ(Manager->addTerrainSceneNode("no-such-file.bmp"), nullptr);
    ISceneNode* kept = Manager->addTerrainSceneNode("no-such-file.bmp", nullptr, -1, core::vector3df(0, 0, 0),
                                                    core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
                                                    video::SColor(0xffffffff), 5, ETPS_17, 0, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 1u);
}

TEST_F(SceneCreation, ANewManagerCanCopyTheScene)
{
    // Probe nodes can be copied.
    test::ProbeNode* original = new test::ProbeNode(Manager->getRootSceneNode());
    // The id is how the copy is found in the other manager, since the two nodes are different
    // objects.
    original->setID(12);
    original->drop();
    ISceneManager* copy = Manager->createNewSceneManager(true);
    ASSERT_NE(copy, nullptr);
    ISceneNode* copied = copy->getSceneNodeFromId(12);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original);
    EXPECT_EQ(copy->getMeshCache(), Manager->getMeshCache()) << "the mesh cache is shared";
    // The copies belong to the new manager: they register with it.
    test::ProbeNode* probe = new test::ProbeNode(copied);
    EXPECT_EQ(probe->manager(), copy);
    // The probe's parent still holds it after this. The new manager belongs to the caller and is
    // dropped last, with its tree.
    probe->drop();
    copy->drop();
}

TEST_F(SceneCreation, AnimatorsAndSelectorsGoToTheCaller)
{
    test::DrivenClock clock(0);
    // With the timer at 100, an animator of 50 finishes at 150. The update by 150 brings the scene
    // exactly there and the node stays; one more step of 1 passes it, and after the next draw the
    // node is gone.
    os::Timer::setTime(100);
    ISceneNode* node = Manager->addEmptySceneNode();
    ISceneNodeAnimator* deletion = Manager->createDeleteAnimator(50);
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->getType(), ESNAT_DELETION);
    node->addAnimator(deletion);
    deletion->drop();
    Manager->update(150.0f, false);
    Manager->drawAll();
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 1u) << "not at the finish time";
    Manager->update(1.0f, false);
    Manager->drawAll();
    EXPECT_TRUE(Manager->getRootSceneNode()->getChildren().empty()) << "the animator queued its node";

    EXPECT_EQ(Manager->createTriangleSelector(nullptr, nullptr), nullptr);
    EXPECT_EQ(Manager->createTriangleSelectorFromBoundingBox(nullptr), nullptr);
    ISceneNode* boxed = Manager->addEmptySceneNode();
    ITriangleSelector* selector = Manager->createTriangleSelectorFromBoundingBox(boxed);
    ASSERT_NE(selector, nullptr);
    // Six sides of a box with two triangles each.
    EXPECT_EQ(selector->getTriangleCount(), 12);
    selector->drop();
}

TEST(DefaultFactories, MakeTheirTypesThroughTheManager)
{
    ISceneManager* manager = new CSceneManager(nullptr, nullptr, nullptr);
    CDefaultSceneNodeFactory* nodes = static_cast<CDefaultSceneNodeFactory*>(manager->getDefaultSceneNodeFactory());
    EXPECT_EQ(nodes->getTypeFromName("mesh"), 0x6873656du);
    // Type names are matched with their case, unlike node names in a lookup: a capital letter
    // gives a different code.
    EXPECT_EQ(nodes->getTypeFromName("Mesh"), 0x6e6b6e75u);

    ISceneNode* parent = manager->addEmptySceneNode();
    ISceneNode* mesh = nodes->addSceneNode("mesh", parent);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getParent(), parent);
    EXPECT_EQ(static_cast<IMeshSceneNode*>(mesh)->getMesh(), nullptr);
    // This type is listed and has a name, yet the factory makes no node for it, so the loop below
    // has to leave it out.
    EXPECT_EQ(nodes->addSceneNode("shadowVolume", parent), nullptr);
    EXPECT_STREQ(nodes->getCreateableSceneNodeTypeName(ESNT_SHADOW_VOLUME), "shadowVolume");

    // Every other listed type is made under the parent, its own type: those
    // the manager makes only from a mesh, a font or a level's buffer empty,
    // so that a scene file can fill them.
    for (u32 i = 0; i < nodes->getCreatableSceneNodeTypeCount(); ++i) {
        const ESCENE_NODE_TYPE type = nodes->getCreateableSceneNodeType(i);
        if (type == ESNT_SHADOW_VOLUME)
            continue;
        ISceneNode* made = nodes->addSceneNode(type, parent);
        ASSERT_NE(made, nullptr) << nodes->getCreateableSceneNodeTypeName(i);
        EXPECT_EQ(made->getParent(), parent) << nodes->getCreateableSceneNodeTypeName(i);
        // Those two are plain cameras that an animator steers.
        if (type != ESNT_CAMERA_ORBIT && type != ESNT_CAMERA_FPS) {
            EXPECT_EQ(made->getType(), type) << nodes->getCreateableSceneNodeTypeName(i);
        }
    }
    auto* water = static_cast<IMeshSceneNode*>(nodes->addSceneNode("waterSurface", nullptr));
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getParent(), manager->getRootSceneNode()) << "no parent: the root";
    EXPECT_EQ(water->getMesh(), nullptr) << "no mesh until a file names one";

    CDefaultSceneNodeAnimatorFactory* animators =
        static_cast<CDefaultSceneNodeAnimatorFactory*>(manager->getDefaultSceneNodeAnimatorFactory());
    // Given a node, the factory attaches the animator and also hands a reference to the caller,
    // who still has to drop it.
    ISceneNodeAnimator* rotation = animators->createSceneNodeAnimator("rotation", parent);
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->getType(), ESNAT_ROTATION);
    EXPECT_EQ(rotation->getReferenceCount(), 2) << "the caller and the node";
    EXPECT_EQ(*parent->getAnimators().begin(), rotation);
    rotation->drop();
    // Goes through the type values 0 to 8. With no node to attach to, the caller's reference is
    // the only one, and dropping it destroys the animator.
    for (u32 type = 0; type < 9; ++type) {
        ISceneNodeAnimator* made =
            animators->createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(type), nullptr);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(made->getType(), static_cast<ESCENE_NODE_ANIMATOR_TYPE>(type));
        EXPECT_EQ(made->getReferenceCount(), 1) << "attached to nothing";
        made->drop();
    }
    EXPECT_EQ(animators->createSceneNodeAnimator("Rotation", parent), nullptr);
    EXPECT_EQ(animators->createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(9), parent), nullptr);
    // Still just the rotation from above: the two failed requests, a capital letter and the value
    // after the last type, must attach nothing to the parent.
    EXPECT_EQ(parent->getAnimators().size(), 1u);
    manager->drop();
}

} // namespace
