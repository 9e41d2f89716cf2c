/*
 * Builds small scenes, writes them as XML and reads them back, then compares what was written and
 * what came back. The fixture owns a file system, a null driver and a scene manager, and that
 * manager is itself the root node of its tree. Its save() turns the tree into bytes and its load()
 * feeds bytes back, while the outline helpers shrink a file or a tree to a short string that one
 * comparison can check. Hand-written XML goes through the same load() to test damaged, foreign and
 * very deep input, and a logger shows what was reported. Other tests save to real files or to
 * files that lose bytes, and a save that loses data must return false.
 */
#include "SceneFileValues.h"
#include "SceneTestNodes.h"

#include "RecordingLogger.h"
#include "TempDir.h"
#include "engine/io/CurrentDirectory.h"
#include "engine/io/SaveTargets.h"
#include "engine/io/AttributeTestSupport.h"
#include "engine/video/QuadMeshBuffer.h"

#include "io/CAttributes.h"
#include "io/FileSizeLimit.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/ISceneUserDataSerializer.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The test that sets this parameter and the probe factory that reads it during a load must use the
// same key, so it stands here once.
const c8* const SCENE_INSTANCES = "COLLADA_CreateSceneInstances";

// The reader hands out wide text, while the tests compare narrow strings. The temporary stringc
// lives until the returned std::string has been built from it.
std::string narrow(const wchar_t* text)
{
    return core::stringc(text).c_str();
}

// The length comes from size(), so text with zero bytes in it, like the 16 bytes of the NotText
// case, goes in whole. The name "scene.xml" matters too: the NoScene log case expects it as the
// hint. The caller gets a reference and has to drop it.
io::IReadFile* memoryFile(const std::string& bytes)
{
    return io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), "scene.xml",
                                    false);
}

// The container elements of a scene file as "name(...)", a node element as
// "node:type(...)"; the value elements inside "attributes" are left out.
std::string fileOutline(const std::string& bytes)
{
    io::IReadFile* file = memoryFile(bytes);
    io::IXMLReader* reader = io::createIXMLReader(file);
    // The file is let go before the first read; from here on the reader alone is used, and it is
    // dropped at the end.
    file->drop();
    std::string out;
    bool inAttributes = false;
    while (reader->read()) {
        const std::string name = narrow(reader->getNodeName());
        // While the flag is on, opening tags are passed over and only the end of "attributes"
        // counts. So a list holding two values still gives just "attributes()", and the brackets
        // stay paired.
        if (reader->getNodeType() == io::XN_ELEMENT && !inAttributes) {
            inAttributes = name == "attributes";
            out += name;
            if (name == "node")
                out += ":" + narrow(reader->getAttributeValueSafe(L"type"));
            out += "(";
        } else if (reader->getNodeType() == io::XN_ELEMENT_END && (!inAttributes || name == "attributes")) {
            inAttributes = false;
            out += ")";
        }
    }
    reader->drop();
    return out;
}

// One "attributes" element of a file: its names in order and their values as text.
struct WrittenList
{
    // Kept beside the map because a map sorts its keys, and the tests also check the order in
    // which a list was written.
    std::vector<std::string> names;
    // Should a name occur twice, the later value replaces the earlier one here, while both entries
    // stay in the names.
    std::map<std::string, std::string> values;
};

std::vector<WrittenList> writtenLists(const std::string& bytes)
{
    io::IReadFile* file = memoryFile(bytes);
    io::IXMLReader* reader = io::createIXMLReader(file);
    file->drop();
    std::vector<WrittenList> lists;
    while (reader->read()) {
        if (reader->getNodeType() != io::XN_ELEMENT || narrow(reader->getNodeName()) != "attributes")
            continue;
        // The loop has already moved the reader onto the "attributes" element, so the list is
        // filled from there and the loop then goes on behind it. A fresh container per element
        // keeps the values of one list out of the next.
        io::CAttributes* read = new io::CAttributes(nullptr);
        read->read(reader, true);
        WrittenList list;
        for (u32 i = 0; i < read->getAttributeCount(); ++i) {
            list.names.push_back(read->getAttributeName(static_cast<s32>(i)));
            list.values[list.names.back()] = read->getAttributeAsString(static_cast<s32>(i)).c_str();
        }
        lists.push_back(list);
        read->drop();
    }
    reader->drop();
    return lists;
}

// The tree below a node as "name(child,child)".
std::string treeOutline(const ISceneNode* node)
{
    // A node without children gives its bare name, so "root" means nothing below it, while
    // "root()" means one child with no name and "root(first,)" a named child followed by a
    // nameless one. The function calls itself once per level, so deep chains are measured with
    // chainLength instead.
    std::string out = node->getName();
    const ISceneNode::ChildList& children = node->getChildren();
    if (children.empty())
        return out;
    out += "(";
    for (ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        out += (it == children.begin() ? "" : ",") + treeOutline(*it);
    return out + ")";
}

// Nodes in a chain below the node, following first children.
int chainLength(const ISceneNode* node)
{
    // Loops instead of recursing, since it is used on chains as deep as the loader lets them grow.
    // The starting node is not counted: a root with one child that has one child gives 2.
    int length = 0;
    while (!node->getChildren().empty()) {
        node = *node->getChildren().begin();
        ++length;
    }
    return length;
}

// Logs each call as "read:name" or "data:name:Note"; hands out a list with
// "Note" = the node's name for every node but those named in NoData.
class RecordingSerializer : public ISceneUserDataSerializer
{
public:
    // Both reading callbacks add to the same list, so a test sees how they interleave and not just
    // that they came.
    void OnNodeRead(ISceneNode* node) override { Calls.push_back(std::string("read:") + node->getName()); }
    void OnUserDataRead(ISceneNode* node, io::IAttributes* userData) override
    {
        // The first name is the node's own at that moment, the second comes out of the stored
        // list. "data:a1:a1" therefore shows both that the list reached its own node and that the
        // node's name had been restored before the call.
        Calls.push_back(std::string("data:") + node->getName() + ":" + userData->getAttributeAsString("Note").c_str());
    }
    io::IAttributes* createNodeUserData(ISceneNode* node) override
    {
        // Noted before the NoData test, so a node that gets no list still shows up as asked.
        Asked.push_back(node->getName());
        if (NoData.count(node->getName()))
            return nullptr;
        // The new list goes out with its first reference, and nothing in this class drops it.
        io::IAttributes* data = new io::CAttributes(nullptr);
        data->addString("Note", node->getName(), false);
        return data;
    }

    std::vector<std::string> Calls;
    std::vector<std::string> Asked;
    // Only the presence of a name counts; the bool stored with it is not looked at.
    std::map<std::string, bool> NoData;
};

// Makes probe nodes of the type "probe" and notes the scene-instance
// parameter each time it is asked.
class ParameterProbeFactory : public ISceneNodeFactory
{
public:
    explicit ParameterProbeFactory(ISceneManager* manager) : Manager(manager) {}
    ISceneNode* addSceneNode(ESCENE_NODE_TYPE, ISceneNode*) override { return nullptr; }
    ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent) override
    {
        if (std::string(typeName) != "probe")
            return nullptr;
        // Read at the moment a node is being made, which is in the middle of loadScene. Reading it
        // after the load would show the restored value instead.
        Seen.push_back(Manager->getParameters()->getAttributeAsBool(SCENE_INSTANCES));
        test::ProbeNode* node = new test::ProbeNode(parent);
        // The parent holds the node from here on, so the pointer returned stays good without a
        // reference of its own. This needs a parent that is not null.
        node->drop();
        return node;
    }
    u32 getCreatableSceneNodeTypeCount() const override { return 0; }
    ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return ESNT_UNKNOWN; }
    const c8* getCreateableSceneNodeTypeName(u32) const override { return nullptr; }
    const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE) const override { return nullptr; }

    // A plain pointer without a reference. The manager holds the factory once it is registered,
    // and a reference back would keep both alive for good.
    ISceneManager* Manager;
    std::vector<bool> Seen;
};

// Accepts a number of bytes, then writes nothing more, as a full disk does.
class ShortWriteFile : public attrtest::MemoryWriteFile
{
public:
    explicit ShortWriteFile(u32 room) : Room(room) {}
    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        // Room shrinks with each write. With 4 bytes left, a write of 10 passes 4 on and leaves 0,
        // and later writes pass on nothing. The result is the base class's answer for the
        // shortened write, so the caller can see that bytes are missing.
        const u32 taken = sizeToWrite < Room ? sizeToWrite : Room;
        Room -= taken;
        return MemoryWriteFile::write(buffer, taken);
    }
    u32 Room;
};

// Gives each test its own file system, driver and manager, so names, cached meshes and parameters
// set in one test do not reach the next.
class SceneFile : public testing::Test
{
protected:
    SceneFile()
        : Files(io::createFileSystem()), Driver(video::createNullDriver(Files, core::dimension2d<s32>(320, 480))),
          Manager(new CSceneManager(Driver, Files, nullptr))
    {
    }
    ~SceneFile() override
    {
        // Released in the reverse order of creation, as the driver was made from the file system
        // and the manager from both.
        Manager->drop();
        Driver->drop();
        Files->drop();
    }

    // Uses EXPECT_TRUE because the ASSERT macros need a function that returns void. After a failed
    // save the test goes on with whatever bytes arrived. They are copied out before the file is
    // dropped, since that may destroy it.
    std::string save(ISceneUserDataSerializer* serializer = nullptr)
    {
        attrtest::MemoryWriteFile* file = new attrtest::MemoryWriteFile;
        EXPECT_TRUE(Manager->saveScene(file, serializer));
        const std::string bytes = file->Bytes;
        file->drop();
        return bytes;
    }

    // Returns the result instead of checking it, because several tests expect a load to fail. The
    // file is dropped either way.
    bool load(const std::string& bytes, ISceneUserDataSerializer* serializer = nullptr)
    {
        io::IReadFile* file = memoryFile(bytes);
        const bool loaded = Manager->loadScene(file, serializer);
        file->drop();
        return loaded;
    }

    // A null parent puts the node directly below the root. The tree owns the node, so callers use
    // the pointer without dropping it.
    ISceneNode* addEmpty(ISceneNode* parent, const char* name)
    {
        ISceneNode* node = Manager->addEmptySceneNode(parent, -1);
        node->setName(name);
        return node;
    }

    // A mesh node over a cached two-buffer mesh; its second material is its own.
    ISceneNode* addMeshNode()
    {
        SMesh* mesh = new SMesh();
        for (int i = 0; i < 2; ++i) {
            test::QuadMeshBuffer* buffer = new test::QuadMeshBuffer();
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
        SAnimatedMesh* animated = new SAnimatedMesh(mesh);
        mesh->drop();
        // The mesh exists in the cache alone, not as a file. The name given here is what a save
        // writes as "Mesh", and it is how a later load finds the mesh again. The cache also keeps
        // the mesh alive after the drops around this line, so it can still be handed to the node
        // below.
        Manager->getMeshCache()->addMesh("quads.mesh", animated);
        animated->drop();

        ISceneNode* node = Manager->addMeshSceneNode(mesh, nullptr, 12, core::vector3df(1.0f, 2.0f, 3.0f),
                                                     core::vector3df(0.0f, 0.0f, 0.0f),
                                                     core::vector3df(1.0f, 1.0f, 1.0f), false);
        node->setName("quads");
        // Changing just the second material makes the two written lists differ, so a save or load
        // that mixed up the order of materials would be noticed.
        node->getMaterial(1).setFlag(video::EMF_WIREFRAME, true);
        node->getMaterial(1).setShininess(7.5f);
        return node;
    }

    // Members are initialised in the order they are declared here, whatever the constructor's list
    // says. Driver takes Files and Manager takes both, so moving these lines would hand over
    // pointers that are not set yet.
    io::IFileSystem* Files;
    video::IVideoDriver* Driver;
    CSceneManager* Manager;
};

// The four lists come in file order: the root, the node, then its two materials. The count is
// asserted first because the lines after it index into the vector.
TEST_F(SceneFile, RootAndMeshNodeAreWrittenWithAttributesAndOneListPerMaterial)
{
    Manager->setName("level");
    Manager->setID(7);
    Manager->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    addMeshNode();

    const std::string bytes = save();

    EXPECT_EQ(fileOutline(bytes),
              "vuz_scene(attributes()node:mesh(attributes()materials(attributes()attributes())))");
    const std::vector<WrittenList> lists = writtenLists(bytes);
    ASSERT_EQ(lists.size(), 4u);
    // The root writes these three and no more. Its position and visibility are not in the file,
    // which matters to the next test.
    EXPECT_EQ(lists[0].names, (std::vector<std::string>{"Name", "Id", "AmbientLight"}));
    EXPECT_EQ(lists[0].values.at("Name"), "level");
    EXPECT_EQ(lists[0].values.at("Id"), "7");
    EXPECT_EQ(lists[1].values.at("Name"), "quads");
    EXPECT_EQ(lists[1].values.at("Id"), "12");
    EXPECT_EQ(lists[1].values.at("Mesh"), "quads.mesh");
    EXPECT_EQ(lists[2].values.at("Wireframe"), "false");
    EXPECT_EQ(lists[3].values.at("Wireframe"), "true");
    EXPECT_EQ(lists[3].names.front(), "Type");
}

TEST_F(SceneFile, LoadingAddsTheNodesUnderTheReusedRootAndRestoresItsAttributes)
{
    Manager->setName("level");
    Manager->setID(7);
    Manager->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    ISceneNode* original = addMeshNode();
    ISceneNodeAnimator* rotation = Manager->createRotationAnimator(core::vector3df(0.0f, 1.0f, 0.0f));
    original->addAnimator(rotation);
    rotation->drop();
    const std::string bytes = save();

    // Everything on the root is changed after saving, so the old values can only return through
    // the load. Name, id and ambient light come from the file; position and visibility are not
    // stored there and must go back to zero and visible.
    Manager->setName("changed");
    Manager->setID(99);
    Manager->setAmbientLight(video::SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    Manager->setPosition(core::vector3df(5.0f, 5.0f, 5.0f));
    Manager->setVisible(false);
    ASSERT_TRUE(load(bytes));

    // Loading adds to what is there and does not replace it, so the original mesh node stays and
    // its copy becomes the second child.
    EXPECT_EQ(treeOutline(Manager), "level(quads,quads)");
    EXPECT_EQ(Manager->getID(), 7);
    const video::SColorf ambient = Manager->getAmbientLight();
    EXPECT_FLOAT_EQ(ambient.g, 0.5f);
    EXPECT_FLOAT_EQ(ambient.b, 0.75f);
    EXPECT_EQ(Manager->getPosition(), core::vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Manager->isVisible());

    ISceneNode* loaded = *(++Manager->getChildren().begin());
    ASSERT_NE(loaded, original);
    EXPECT_EQ(loaded->getType(), ESNT_MESH);
    EXPECT_EQ(loaded->getID(), 12);
    EXPECT_EQ(loaded->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(loaded->getMaterialCount(), 2u);
    EXPECT_FALSE(loaded->getMaterial(0).getFlag(video::EMF_WIREFRAME));
    EXPECT_TRUE(loaded->getMaterial(1).getFlag(video::EMF_WIREFRAME));
    EXPECT_FLOAT_EQ(loaded->getMaterial(1).getShininess(), 7.5f);
    ASSERT_EQ(loaded->getAnimators().size(), 1u);
    EXPECT_EQ((*loaded->getAnimators().begin())->getType(), ESNAT_ROTATION);
}

// "belowDebug" carries no debug mark of its own and is left out because its parent is. "sibling"
// comes after the skipped branch and must still be written. The empty first name belongs to the
// root, which was not named here.
TEST_F(SceneFile, DebugObjectsAreLeftOutWithTheirChildren)
{
    ISceneNode* shown = addEmpty(nullptr, "shown");
    ISceneNode* debug = addEmpty(shown, "debug");
    debug->setIsDebugObject(true);
    addEmpty(debug, "belowDebug");
    addEmpty(shown, "sibling");

    const std::string bytes = save();

    EXPECT_EQ(fileOutline(bytes), "vuz_scene(attributes()node:empty(attributes()node:empty(attributes())))");
    std::vector<std::string> names;
    for (const WrittenList& list : writtenLists(bytes))
        names.push_back(list.values.at("Name"));
    EXPECT_EQ(names, (std::vector<std::string>{"", "shown", "sibling"}));
}

// Writing asks parents before children. Reading hands over a node's data before its children are
// read, but reports the node as read once they are done, so "read:root" comes last. "a2" refused
// to give a list and therefore has a "read" call and no "data" call.
TEST_F(SceneFile, UserDataIsSavedPerNodeAndEachNodeIsReportedAfterItsChildren)
{
    Manager->setName("root");
    ISceneNode* a = addEmpty(nullptr, "a");
    addEmpty(a, "a1");
    addEmpty(a, "a2");
    addEmpty(nullptr, "b");
    RecordingSerializer writing;
    writing.NoData["a2"] = true;
    const std::string bytes = save(&writing);
    EXPECT_EQ(writing.Asked, (std::vector<std::string>{"root", "a", "a1", "a2", "b"}));

    // Loading into a second manager starts from an empty root, so the tree checked below comes
    // from the file alone.
    CSceneManager* other = new CSceneManager(Driver, Files, nullptr);
    io::IReadFile* file = memoryFile(bytes);
    RecordingSerializer reading;
    EXPECT_TRUE(other->loadScene(file, &reading));
    file->drop();

    EXPECT_EQ(reading.Calls, (std::vector<std::string>{"data:root:root", "data:a:a", "data:a1:a1", "read:a1", "read:a2",
                                                       "read:a", "data:b:b", "read:b", "read:root"}));
    EXPECT_EQ(treeOutline(other), "root(a(a1,a2),b)");
    other->drop();
}

TEST_F(SceneFile, SceneInstancesAreOffWhileLoadingAndRestoredAfter)
{
    ParameterProbeFactory* factory = new ParameterProbeFactory(Manager);
    Manager->registerSceneNodeFactory(factory);
    // The manager now holds the factory, so the pointer stays usable below for looking at Seen.
    factory->drop();
    const std::string scene = "<vuz_scene><node type=\"probe\"><node type=\"probe\"/></node></vuz_scene>";

    // Tried with both settings: a loader that simply switched the parameter on afterwards would
    // pass with true and fail with false. The scene nests one probe in another, so two entries
    // show it was still off for the inner node.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        factory->Seen.clear();
        Manager->getParameters()->setAttribute(SCENE_INSTANCES, before);
        EXPECT_TRUE(load(scene));
        EXPECT_EQ(factory->Seen, (std::vector<bool>{false, false}));
        EXPECT_EQ(Manager->getParameters()->getAttributeAsBool(SCENE_INSTANCES), before);
    }
}

// Hand-written files: what each one leaves below the root (named "root"
// before loading), and whether it counts as a scene.
struct LoadCase
{
    // Also serves as the test's name through the lambda at the instantiation, so it must be unique
    // and made of letters, digits or underscores.
    const char* label;
    // A std::string and not a char pointer, because one case holds zero bytes that would cut a
    // plain C string short.
    std::string text;
    bool loads;
    const char* tree;
};

// GoogleTest finds this through the type's namespace and prints the label in place of the struct's
// raw bytes. It has to stay in the same namespace as LoadCase.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.label;
}

// Puts the children after the attributes, as a node with its name already set. The name goes in
// unescaped, so it must not contain characters that XML reserves.
std::string named(const char* type, const char* name, const std::string& inside = "")
{
    return std::string("<node type=\"") + type + "\"><attributes><string name=\"Name\" value=\"" + name
           + "\"/></attributes>" + inside + "</node>";
}

class SceneFileBadInput : public SceneFile, public testing::WithParamInterface<LoadCase>
{
};

TEST_P(SceneFileBadInput, LoadsWhatItCanAndNeverMore)
{
    const LoadCase& c = GetParam();
    // Named before loading, so a case whose file gives no usable name must still show "root" in
    // its tree.
    Manager->setName("root");
    EXPECT_EQ(load(c.text), c.loads);
    EXPECT_EQ(treeOutline(Manager), c.tree);
}

// An unknown node type takes its children with it, while an unknown element loses just its own
// tag, so nodes inside a wrapper land below the root. A cut file still counts as loaded with what
// was read: cut inside a name value, the node already exists and stays nameless, giving
// "root(first,)"; cut inside the node's own tag, it was not made at all. The load fails where no
// vuz_scene element is found.
const LoadCase LOAD_CASES[] = {
    {"UnknownTypeSkippedWithChildren",
     "<vuz_scene>" + named("noSuchType", "lost", named("empty", "lostChild")) + named("empty", "kept")
         + "</vuz_scene>",
     true, "root(kept)"},
    {"MissingTypeSkipped", "<vuz_scene><node>" + named("empty", "lost") + "</node>" + named("empty", "kept")
                               + "</vuz_scene>",
     true, "root(kept)"},
    {"UnknownElementOnlyItsTagSkipped",
     "<vuz_scene><wrapper>" + named("empty", "inside") + "</wrapper>" + named("empty", "after") + "</vuz_scene>",
     true, "root(inside,after)"},
    {"DocumentInsideUnknownNodeMeansTheRoot",
     "<vuz_scene><node type=\"noSuchType\"><vuz_scene>" + named("empty", "again") + "</vuz_scene></node></vuz_scene>",
     true, "root(again)"},
    {"DocumentInsideNodeMakesNothing",
     "<vuz_scene>" + named("empty", "outer", "<vuz_scene>" + named("empty", "lost") + "</vuz_scene>")
         + "</vuz_scene>",
     true, "root(outer)"},
    {"RootAttributesMissingKeepTheName", "<vuz_scene><attributes><int name=\"Id\" value=\"3\"/></attributes>"
                                         "</vuz_scene>",
     true, "root"},
    {"RootNameOfTheWrongKindKept", "<vuz_scene><attributes><int name=\"Name\" value=\"3\"/></attributes></vuz_scene>",
     true, "root"},
    {"EmptyElements", "<vuz_scene><attributes/><materials/><animators/><userData/><node type=\"empty\"/></vuz_scene>",
     true, "root()"},
    {"MaterialsBeyondTheNodesAndUnknownAnimatorsPassedOver",
     "<vuz_scene><node type=\"empty\"><materials><attributes><bool name=\"Wireframe\" value=\"true\"/></attributes>"
     "</materials><animators><attributes><string name=\"Type\" value=\"noSuchAnimator\"/></attributes>"
     "<attributes/></animators></node></vuz_scene>",
     true, "root()"},
    {"TruncatedInsideANode", "<?xml version=\"1.0\"?><vuz_scene>" + named("empty", "first")
                                 + "<node type=\"empty\"><attributes><string name=\"Name\" value=\"cut",
     true, "root(first,)"},
    {"TruncatedInsideATag", "<vuz_scene>" + named("empty", "first") + "<node type=\"empt", true, "root(first)"},
    {"NoDocumentElement", "<scene>" + named("empty", "lost") + "</scene>", false, "root"},
    {"Empty", "", false, "root"},
    {"NotText", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, "root"},
};

INSTANTIATE_TEST_SUITE_P(SceneFiles, SceneFileBadInput, testing::ValuesIn(LOAD_CASES),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.label; });

// At exactly the limit the whole chain is kept and nothing is logged; 50 levels more are cut back
// to the limit and a warning appears. The node "after" sits at the top level behind the deep part,
// so finding it as second child shows that the closing tags of the left-out nodes were matched
// correctly.
TEST_F(SceneFile, NodesNestedBeyondTheLimitAreLeftOutAndReadingGoesOn)
{
    const int limit = CSceneManager::MAX_SCENE_FILE_DEPTH;
    for (int depth : {limit, limit + 50, 100000}) {
        SCOPED_TRACE(depth);
        Manager->removeAll();
        std::string text = "<vuz_scene>";
        for (int i = 0; i < depth; ++i)
            text += "<node type=\"empty\">";
        for (int i = 0; i < depth; ++i)
            text += "</node>";
        text += named("empty", "after") + "</vuz_scene>";

        // One logger per round, so a warning from one depth is not found again in the lines of
        // another.
        test::AttachedLogger log;
        EXPECT_TRUE(load(text));

        ASSERT_EQ(Manager->getChildren().size(), 2u);
        EXPECT_EQ(chainLength(Manager), depth < limit ? depth : limit);
        EXPECT_STREQ((*(++Manager->getChildren().begin()))->getName(), "after");
        bool warned = false;
        for (const auto& line : log.lines())
            warned = warned || (line.text == "Scene file nodes nested too deeply were left out" && line.level == ELL_WARNING);
        EXPECT_EQ(warned, depth > limit);
    }
}

// No node is closed here, so the text ends at its deepest point. As with other cut files the load
// succeeds, and the chain stops at the limit. Without end tags, whatever the loader does for open
// nodes must happen at the end of the text.
TEST_F(SceneFile, AFileEndingDeepInsideNestedNodesLoadsWithoutRunningOutOfStack)
{
    std::string text = "<vuz_scene>";
    for (int i = 0; i < 200000; ++i)
        text += "<node type=\"empty\">";
    EXPECT_TRUE(load(text));
    EXPECT_EQ(chainLength(Manager), CSceneManager::MAX_SCENE_FILE_DEPTH);
}

struct LogCase
{
    const char* label;
    std::string text; // a file to load; empty: load a file that does not exist
    const char* message;
    // For the missing file the path is known only at run time, so the table leaves this blank and
    // the test compares that hint itself.
    const char* hint;
    ELOG_LEVEL level;
};

void PrintTo(const LogCase& c, std::ostream* os)
{
    *os << c.label;
}

class SceneFileLog : public SceneFile, public testing::WithParamInterface<LogCase>
{
};

TEST_P(SceneFileLog, ExplainsWhatWasPassedOver)
{
    const LogCase& c = GetParam();
    test::AttachedLogger log;
    if (c.text.empty()) {
        test::TempDir dir;
        EXPECT_FALSE(Manager->loadScene(dir.path("missing.xml").c_str()));
        const std::string expectedHint = dir.path("missing.xml");
        // Stops here if nothing was logged, because back() on an empty list is undefined.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back().hint, expectedHint);
    } else {
        // The result is not looked at: the cases differ in it, as an unknown type still loads and
        // a file without a scene does not.
        load(c.text);
    }
    // Searches through the lines instead of taking the last one, since a load may log more than
    // the message in question. Text, hint and level have to match on the same line.
    bool found = false;
    for (const auto& line : log.lines())
        found = found || (line.text == c.message && (c.text.empty() || line.hint == c.hint) && line.level == c.level);
    EXPECT_TRUE(found) << c.message;
}

const LogCase LOG_CASES[] = {
    {"MissingFile", "", "Unable to open scene file", "", ELL_ERROR},
    {"UnknownType", "<vuz_scene><node type=\"noSuchType\"/></vuz_scene>",
     "Could not create scene node of unknown type", "noSuchType", ELL_INFORMATION},
    {"UnknownElement", "<vuz_scene><wrapper/></vuz_scene>", "Found unknown element in scene file", "wrapper",
     ELL_INFORMATION},
    {"NoScene", "<scene/>", "Scene file holds no vuz_scene element", "scene.xml", ELL_ERROR},
};

INSTANTIATE_TEST_SUITE_P(SceneFiles, SceneFileLog, testing::ValuesIn(LOG_CASES),
                         [](const testing::TestParamInfo<LogCase>& info) { return info.param.label; });

TEST_F(SceneFile, NullFilesAndUnwritableFilesAreRefused)
{
    test::TempDir dir;
    // The casts choose between the overload for an open file and the one for a path; a bare
    // nullptr would fit both and not compile.
    EXPECT_FALSE(Manager->loadScene(static_cast<io::IReadFile*>(nullptr)));
    EXPECT_FALSE(Manager->loadScene(static_cast<const c8*>(nullptr)));
    EXPECT_FALSE(Manager->saveScene(static_cast<io::IWriteFile*>(nullptr)));
    EXPECT_FALSE(Manager->saveScene(dir.path("no/such/folder/scene.xml").c_str()));
    // An opened file on a full disk takes the empty scene into its buffer;
    // its flush finds it lost.
    io::IWriteFile* full = Files->createAndWriteFile("/dev/full", false);
    // This device exists on Linux and fails writes for lack of space. On a system without it the
    // test stops here.
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(Manager->saveScene(full));
    full->drop();
}

// Saved by name, a scene lands in the file its name leads to, or is refused
// with why, whatever stands at the name or beside it, and nothing else in
// its folder changes.
TEST_F(SceneFile, ASaveByNameLandsWhereItsNameLeadsOrIsRefusedWithWhy)
{
    test::TempDir dir;
    // Makes the bare name "scene.xml" lead into the temporary folder. Declared after dir, so it is
    // destroyed first, while the folder still exists.
    const test::CurrentDirectory here(dir.root());
    addEmpty(nullptr, "a");
    test::checkSavesBesideWhatStands({"scene.xml", "<vuz_scene/>",
                                      [this] {
                                          test::AttachedLogger log;
                                          // An empty answer means saved; otherwise the last logged
                                          // text is the reason. The "?" marks a refusal that
                                          // logged nothing, which an empty string would pass off
                                          // as a success.
                                          if (Manager->saveScene("scene.xml"))
                                              return std::string();
                                          return log.lines().empty() ? std::string("?") : log.lines().back().text;
                                      },
                                      false});
}

TEST_F(SceneFile, ASaveThatLosesBytesIsNotReportedAsSaved)
{
    addMeshNode();
    const std::string whole = save();
    // Fails at the first byte, shortly after it, halfway and with just the last byte missing. The
    // full size is then tried as well, so the refusals are shown to come from lost bytes and not
    // from this kind of file.
    for (u32 room : {0u, 4u, static_cast<u32>(whole.size() / 2), static_cast<u32>(whole.size() - 1)}) {
        SCOPED_TRACE(room);
        ShortWriteFile* file = new ShortWriteFile(room);
        EXPECT_FALSE(Manager->saveScene(file));
        file->drop();
    }
    ShortWriteFile* roomy = new ShortWriteFile(static_cast<u32>(whole.size()));
    EXPECT_TRUE(Manager->saveScene(roomy));
    EXPECT_EQ(roomy->Bytes, whole);
    roomy->drop();
}

TEST_F(SceneFile, SavedByNameAndLoadedByNameInAnotherManager)
{
    test::TempDir dir;
    const std::string path = dir.path("scene.xml");
    Manager->setName("level");
    ISceneNode* a = addEmpty(nullptr, "a");
    addEmpty(a, "a1");
    // A file that would pass the most an XML file holds leaves the old one.
    dir.write("scene.xml", "old");
    // The limit is set by a free function and is not tied to this manager, so it must be put back
    // before the real save below. The check in between is an EXPECT, because a failed ASSERT would
    // leave the test with the small limit still set.
    io::setXMLFileLimit(100);
    EXPECT_FALSE(Manager->saveScene(path.c_str()));
    io::setXMLFileLimit(-1);
    EXPECT_EQ(test::TempDir::contents(path), "old");

    ASSERT_TRUE(Manager->saveScene(path.c_str()));

    CSceneManager* other = new CSceneManager(Driver, Files, nullptr);
    EXPECT_TRUE(other->loadScene(path.c_str()));
    EXPECT_EQ(treeOutline(other), "level(a(a1))");
    other->drop();
}

// Odd names a scene file can give for a mesh and its texture that cannot be
// had: none, 100,000 bytes, climbing out with "..", bytes that are no UTF-8,
// XML's own characters, extensions in capitals. Each scene loads, the next
// save writes it as it was, and nothing is written but the files asked for.
TEST_F(SceneFile, OddNamesOfFilesThatCannotBeHadComeBackAsGiven)
{
    const std::string names[] = {
        "", std::string(100000, 'n') + ".obj", "../../../outside/m.obj", "maps/\xC3\x28\xFF\x80.Obj",
        "a&b<c>\"d'\t.X", "models/M.B3D",
    };
    test::TempDir dir;
    int row = 0;
    for (const std::string& name : names) {
        // Shortened, because the long name would otherwise fill the output of a failure.
        SCOPED_TRACE(name.substr(0, 40));
        CSceneManager* first = new CSceneManager(Driver, Files, nullptr);
        ISceneNode* node = first->addSceneNode("mesh", first);
        ASSERT_NE(node, nullptr);
        // Gives the node a mesh name without loading a mesh, the state a node is in after its file
        // could not be had.
        node->getKeptNames().keep("Mesh", name.c_str());
        if (!name.empty()) {
            io::CAttributes* material = new io::CAttributes(Driver);
            material->addMissingTexture("Texture1", name.c_str(), false);
            node->getKeptNames().keepList(material);
            material->drop();
        }
        const std::string firstPath = dir.path("first" + std::to_string(row) + ".xml");
        // The number is raised here and not in the line before, so both files of a round carry the
        // same one.
        const std::string againPath = dir.path("again" + std::to_string(row++) + ".xml");
        ASSERT_TRUE(first->saveScene(firstPath.c_str()));
        first->drop();

        CSceneManager* loaded = new CSceneManager(Driver, Files, nullptr);
        ASSERT_TRUE(loaded->loadScene(firstPath.c_str()));
        ASSERT_TRUE(loaded->saveScene(againPath.c_str()));
        loaded->drop();
        const std::string written = test::TempDir::contents(firstPath);
        // Compared inside EXPECT_TRUE, so a mismatch does not print both long texts as EXPECT_EQ
        // would.
        EXPECT_TRUE(test::TempDir::contents(againPath) == written);
        EXPECT_TRUE(test::valuesNamed(written, "Mesh") == std::vector<std::string>{name});
        EXPECT_TRUE(test::valuesNamed(written, "Texture1")
                    == (name.empty() ? std::vector<std::string>() : std::vector<std::string>{name}));
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.root())) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    // Two files for each of the six names make 12. A stray file left in the folder by a save or
    // load would raise the count.
    EXPECT_EQ(files, 2 * sizeof(names) / sizeof(names[0]));
    EXPECT_FALSE(std::filesystem::exists("../../../outside"));
}

// Takes its types from the factory's own list, so a type added there is covered without a change
// here.
TEST_F(SceneFile, EveryNodeTypeOfTheDefaultFactoryComesBackAsItself)
{
    ISceneNodeFactory* factory = Manager->getDefaultSceneNodeFactory();
    std::vector<std::string> saved;
    for (u32 i = 0; i < factory->getCreatableSceneNodeTypeCount(); ++i) {
        // The type is asked of the node made, not taken from the name requested, because some
        // names make a node of another type, such as the cameras steered by an animator. Names for
        // which nothing is made are passed over.
        if (ISceneNode* node = factory->addSceneNode(factory->getCreateableSceneNodeTypeName(i), Manager))
            saved.push_back(Manager->getSceneNodeTypeName(node->getType()));
    }
    // Guards against a factory that makes little or nothing, with which the comparisons below
    // would pass without testing much.
    ASSERT_GE(saved.size(), 10u);
    const std::string bytes = save();

    CSceneManager* other = new CSceneManager(Driver, Files, nullptr);
    io::IReadFile* file = memoryFile(bytes);
    EXPECT_TRUE(other->loadScene(file));
    file->drop();
    std::vector<std::string> loaded;
    const ISceneNode::ChildList& children = other->getChildren();
    for (ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        loaded.push_back(other->getSceneNodeTypeName((*it)->getType()));
    EXPECT_EQ(loaded, saved);

    attrtest::MemoryWriteFile* again = new attrtest::MemoryWriteFile;
    EXPECT_TRUE(other->saveScene(again));
    // Matching types alone would not show a lost value. Saving the loaded scene again and getting
    // the same bytes covers the attributes that are written as well.
    EXPECT_EQ(again->Bytes, bytes);
    again->drop();
    other->drop();
}

} // namespace
