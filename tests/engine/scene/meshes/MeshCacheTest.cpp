/*
 * Checks how the mesh cache names, orders, finds and releases its entries. The fixture gives each
 * test an empty cache; the tests fill it through addMesh and then ask by name, by index or by mesh
 * pointer. Indices shift, since a lookup by name or a rename sorts the entries, so the order of
 * the checks inside a test matters. Ownership shows in reference counts and in probe meshes that
 * raise a flag when they are destroyed.
 */
#include "MeshProbes.h"

#include "scene/meshes/CMeshCache.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"

#include <gtest/gtest.h>

#include <string>

using namespace vuz;
using namespace vuz::scene;
using test::ProbeAnimatedMesh;

namespace {

class MeshCache : public testing::Test
{
protected:
    // Releases the fixture's own reference, so a test that drops the cache itself has to put a new
    // one in its place.
    void TearDown() override { Cache->drop(); }

    // A new animated mesh entered under the name, held by the cache only.
    SAnimatedMesh* add(const c8* name)
    {
        SAnimatedMesh* mesh = new SAnimatedMesh();
        Cache->addMesh(name, mesh);
        // Gives up the creating reference. The returned pointer is therefore borrowed and dangles
        // once its entry is removed or cleared.
        mesh->drop();
        return mesh;
    }

    std::string nameAt(u32 index) const
    {
        const c8* name = Cache->getMeshFilename(index);
        // An index past the end yields null, and a std::string must not be built from null.
        return name ? name : "(none)";
    }

    CMeshCache* Cache = new CMeshCache();
};

TEST_F(MeshCache, FindsANameInAnyMixOfLetterCases)
{
    SAnimatedMesh* mesh = new SAnimatedMesh();
    Cache->addMesh("Meshes/A.X", mesh);
    // One reference from new and one taken by the cache.
    EXPECT_EQ(mesh->getReferenceCount(), 2);

    for (const c8* asked : {"meshes/a.x", "MESHES/A.X", "mEsHeS/a.X", "Meshes/A.X"}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(Cache->getMeshByFilename(asked), mesh);
        EXPECT_TRUE(Cache->isMeshLoaded(asked));
    }
    EXPECT_STREQ(Cache->getMeshFilename(mesh), "meshes/a.x");
    EXPECT_EQ(Cache->getMeshByFilename("meshes/b.x"), nullptr);
    EXPECT_FALSE(Cache->isMeshLoaded("meshes/b.x"));

    // The name as given stays beside the key, for the files that name the
    // mesh: a disk that tells case apart finds it by no other.
    EXPECT_STREQ(Cache->getMeshSourceName(mesh), "Meshes/A.X");
    // The u suffix picks the index overload: a plain 0 is also a null pointer constant and would
    // fit the pointer overloads equally well.
    EXPECT_STREQ(Cache->getMeshSourceName(0u), "Meshes/A.X");
    EXPECT_EQ(Cache->getMeshSourceName(1u), nullptr);
    EXPECT_STREQ(cachedMeshName(Cache, mesh).c_str(), "Meshes/A.X");
    // A rename names the file anew, key and all.
    EXPECT_TRUE(Cache->setMeshFilename(mesh, "meshes/b.x"));
    EXPECT_STREQ(Cache->getMeshSourceName(mesh), "meshes/b.x");
    mesh->drop();
}

TEST_F(MeshCache, SortsByNameOnlyWhenLookingUpByName)
{
    SAnimatedMesh* b = add("b");
    SAnimatedMesh* a = add("a");
    // These two checks must come before the first lookup by name, which moves "a" ahead of "b".
    EXPECT_EQ(Cache->getMeshByIndex(0), b) << "additions go to the end";
    EXPECT_EQ(Cache->getMeshIndex(a), 1);

    EXPECT_EQ(Cache->getMeshByFilename("b"), b);
    EXPECT_EQ(Cache->getMeshByIndex(0), a);
    EXPECT_EQ(Cache->getMeshByIndex(1), b);

    // "0" sorts before "a", yet the entry stays at index 2 until the next lookup by name.
    SAnimatedMesh* c = add("0");
    EXPECT_EQ(Cache->getMeshIndex(c), 2);
    EXPECT_TRUE(Cache->isMeshLoaded("a"));
    EXPECT_EQ(Cache->getMeshIndex(c), 0) << "isMeshLoaded sorts too";
}

TEST_F(MeshCache, FindsAMeshThroughItsAnimatedMeshOrItsFrameZero)
{
    SMesh* frame0 = new SMesh();
    SMesh* frame1 = new SMesh();
    SAnimatedMesh* animated = new SAnimatedMesh(frame0);
    animated->addMesh(frame1);
    // Takes index 0, so that the index 1 found below cannot be a default answer.
    add("other");
    Cache->addMesh("walker", animated);
    animated->drop();

    EXPECT_EQ(Cache->getMeshIndex(static_cast<const IMesh*>(frame0)), 1);
    EXPECT_EQ(Cache->getMeshIndex(static_cast<const IMesh*>(frame1)), -1) << "only frame 0 stands for it";
    EXPECT_STREQ(Cache->getMeshFilename(static_cast<const IMesh*>(frame0)), "walker");
    EXPECT_EQ(Cache->getMeshFilename(static_cast<const IMesh*>(frame1)), nullptr);
    EXPECT_TRUE(Cache->setMeshFilename(static_cast<const IMesh*>(frame0), "runner"));
    EXPECT_EQ(Cache->getMeshByFilename("runner"), animated);

    Cache->removeMesh(static_cast<const IMesh*>(frame0));
    EXPECT_EQ(Cache->getMeshCount(), 1u);
    // While the animated mesh lived it held frame0 as well; the one reference left is the test's
    // own.
    EXPECT_EQ(frame0->getReferenceCount(), 1) << "the animated mesh went with its entry";
    frame0->drop();
    frame1->drop();
}

TEST_F(MeshCache, AnswersNothingForUnknownMeshesAndIndices)
{
    add("a");
    // Both live on the stack and are never entered, so the cache must not come to hold them.
    SAnimatedMesh stranger;
    SMesh plain;

    EXPECT_EQ(Cache->getMeshIndex(&stranger), -1);
    EXPECT_EQ(Cache->getMeshIndex(&plain), -1);
    EXPECT_EQ(Cache->getMeshByIndex(1), nullptr);
    EXPECT_EQ(Cache->getMeshFilename(1u), nullptr);
    EXPECT_EQ(Cache->getMeshFilename(&stranger), nullptr);
    EXPECT_FALSE(Cache->setMeshFilename(1u, "x"));
    EXPECT_FALSE(Cache->setMeshFilename(&stranger, "x"));
    EXPECT_FALSE(Cache->setMeshFilename(&plain, "x"));

    Cache->removeMesh(&stranger);
    Cache->removeMesh(static_cast<const IAnimatedMesh*>(nullptr));
    Cache->removeMesh(static_cast<const IMesh*>(nullptr));
    EXPECT_EQ(Cache->getMeshCount(), 1u);
}

TEST_F(MeshCache, RenamingSortsAgain)
{
    SAnimatedMesh* a = add("a");
    SAnimatedMesh* b = add("b");
    // Sorts the entries first, so the new order below can only come from the rename. The names are
    // then read by index, with no lookup by name between, which shows that the rename itself
    // sorts.
    ASSERT_TRUE(Cache->isMeshLoaded("a"));

    EXPECT_TRUE(Cache->setMeshFilename(a, "zzz"));
    EXPECT_EQ(nameAt(0), "b");
    EXPECT_EQ(nameAt(1), "zzz");
    EXPECT_EQ(Cache->getMeshByFilename("b"), b);
    EXPECT_EQ(Cache->getMeshByFilename("zzz"), a);

    // Index 0 is now the mesh entered as "b"; as "c" it still comes before "zzz".
    EXPECT_TRUE(Cache->setMeshFilename(0u, "c"));
    EXPECT_EQ(nameAt(0), "c");
    EXPECT_EQ(Cache->getMeshByFilename("c"), b);
}

TEST_F(MeshCache, ARenameKeepsCapitalsSoTheNameIsNotFound)
{
    SAnimatedMesh* mesh = add("a");
    // A rename stores the key as given, while a lookup lowers the name asked for. "Big.X" is
    // sought as "big.x" and never equals the stored "Big.X".
    EXPECT_TRUE(Cache->setMeshFilename(mesh, "Big.X"));
    EXPECT_STREQ(Cache->getMeshFilename(mesh), "Big.X");
    EXPECT_EQ(Cache->getMeshByFilename("Big.X"), nullptr);
    EXPECT_EQ(Cache->getMeshByFilename("big.x"), nullptr);

    EXPECT_TRUE(Cache->setMeshFilename(mesh, nullptr));
    EXPECT_STREQ(Cache->getMeshFilename(mesh), "");
}

TEST_F(MeshCache, ClearingUnusedMeshesKeepsOnlyThoseHeldElsewhere)
{
    bool destroyed[3] = {false, false, false};
    const c8* names[3] = {"first", "second", "third"};
    ProbeAnimatedMesh* meshes[3];
    for (u32 i = 0; i < 3; ++i) {
        meshes[i] = new ProbeAnimatedMesh(&destroyed[i]);
        Cache->addMesh(names[i], meshes[i]);
    }
    // Leaves the first and third mesh to the cache alone. The one still held sits between them, so
    // the clearing has to remove entries on both sides of it.
    meshes[0]->drop();
    meshes[2]->drop();

    Cache->clearUnusedMeshes();
    EXPECT_TRUE(destroyed[0]);
    EXPECT_FALSE(destroyed[1]);
    EXPECT_TRUE(destroyed[2]);
    ASSERT_EQ(Cache->getMeshCount(), 1u);
    EXPECT_EQ(Cache->getMeshByIndex(0), meshes[1]);
    EXPECT_EQ(meshes[1]->getReferenceCount(), 2);

    meshes[1]->drop();
    Cache->clearUnusedMeshes();
    EXPECT_TRUE(destroyed[1]);
    EXPECT_EQ(Cache->getMeshCount(), 0u);
}

TEST_F(MeshCache, RemovingAMeshEnteredTwiceRemovesTheFirstEntryOnly)
{
    bool destroyed = false;
    ProbeAnimatedMesh* mesh = new ProbeAnimatedMesh(&destroyed);
    Cache->addMesh("one", mesh);
    add("middle");
    Cache->addMesh("two", mesh);
    // The two entries hold one reference each from here on: the first removal leaves one, and the
    // second destroys the mesh.
    mesh->drop();

    Cache->removeMesh(mesh);
    EXPECT_FALSE(destroyed);
    ASSERT_EQ(Cache->getMeshCount(), 2u);
    EXPECT_EQ(nameAt(0), "middle");
    EXPECT_EQ(nameAt(1), "two");

    Cache->removeMesh(mesh);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Cache->getMeshCount(), 1u);
}

TEST_F(MeshCache, ClearDropsEveryMeshAndTheCacheDropsWhatItHolds)
{
    // Clearing an empty cache is allowed.
    Cache->clear();
    EXPECT_EQ(Cache->getMeshCount(), 0u);

    bool destroyed[2] = {false, false};
    for (bool& flag : destroyed) {
        ProbeAnimatedMesh* mesh = new ProbeAnimatedMesh(&flag);
        // Both meshes go in under the same name, and clearing has to release the two alike.
        Cache->addMesh("m", mesh);
        mesh->drop();
    }
    Cache->clear();
    EXPECT_TRUE(destroyed[0] && destroyed[1]);
    EXPECT_EQ(Cache->getMeshCount(), 0u);

    bool last = false;
    ProbeAnimatedMesh* mesh = new ProbeAnimatedMesh(&last);
    Cache->addMesh("kept", mesh);
    mesh->drop();
    Cache->drop();
    // TearDown drops whatever Cache points to, so the pointer must not be left on the destroyed
    // cache.
    Cache = new CMeshCache();
    EXPECT_TRUE(last);
}

TEST_F(MeshCache, ANullNameIsTheEmptyName)
{
    SAnimatedMesh* mesh = add(nullptr);
    EXPECT_STREQ(Cache->getMeshFilename(mesh), "");
    EXPECT_EQ(Cache->getMeshByFilename(nullptr), mesh);
    EXPECT_EQ(Cache->getMeshByFilename(""), mesh);
}

// Entering nothing would leave an entry that every walk over meshes trips on.
TEST_F(MeshCache, ANullMeshIsNotEntered)
{
    Cache->addMesh("ghost", nullptr);
    EXPECT_EQ(Cache->getMeshCount(), 0u);
    EXPECT_FALSE(Cache->isMeshLoaded("ghost"));
    // With no entry made, this walk has no null mesh to meet.
    Cache->clearUnusedMeshes();
}

} // namespace
