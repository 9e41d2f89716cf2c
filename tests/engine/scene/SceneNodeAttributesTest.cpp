/*
 * Checks how a scene node writes its settings into an attribute list and takes them back from one.
 * The tests either serialize a node and inspect the keys, kinds and values it wrote, or fill the
 * list by hand and deserialize it into a node. One helper builds a node with non-default settings,
 * which serves as the source of the round trip and as both subject and reference for the bad keys.
 * The options passed along decide whether the two editor keys take part. Objects are reference
 * counted, so a test drops what it created with new.
 */
#include "SceneTestNodes.h"

#include "RecordingLogger.h"
#include "engine/io/AttributeTestSupport.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace vuz;
using namespace vuz::scene;
using test::ProbeNode;

namespace {

class SceneNodeAttributes : public testing::Test
{
protected:
    // Both members start with the single reference from their creation, so one drop each releases
    // them. A test that creates further nodes or lists has to drop those itself.
    ~SceneNodeAttributes() override
    {
        Node->drop();
        List->drop();
    }

    // Gives the key names in list order, so comparing the result checks the order and the absence
    // of extra keys as well as the names.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < List->getAttributeCount(); ++i)
            out.push_back(List->getAttributeName(static_cast<s32>(i)));
        return out;
    }

    // A node whose every attribute differs from a fresh node's.
    static ProbeNode* configuredNode()
    {
        // The caller owns the one reference of the returned node and has to drop it.
        ProbeNode* n = new ProbeNode();
        n->setName("Lamp");
        n->setID(42);
        n->setPosition(1.5f, -2.0f, 3.25f);
        // Already of unit length, since 0.36 + 0.64 = 1.
        n->setRotation(core::quaternion(0.0f, 0.6f, 0.0f, 0.8f));
        n->setScale(core::vector3df(2.0f, 0.5f, 1.0f));
        n->setVisible(false);
        n->setAutomaticCulling(EAC_FRUSTUM_SPHERE);
        n->setDebugDataVisible(0x21);
        n->setIsDebugObject(true);
        n->setCameraOffset(-12.5f);
        n->setRenderingLayer(7);
        return n;
    }

    io::CAttributes* List = new io::CAttributes(nullptr);
    // Stays at its default settings until a test changes it, so a value read into it can be told
    // from one it already had.
    ProbeNode* Node = new ProbeNode();
};

// In the order in which the node writes them. A new attribute has to be entered here at its place,
// and in the table of kinds further down, which runs parallel to this one.
const std::vector<std::string> BASE_KEYS = {"Name", "Id", "Position", "Rotation", "Scale", "Visible",
                                            "AutomaticCulling", "DebugDataVisible", "IsDebugObject"};

// Leaves out the camera offset and the rendering layer, which depend on the editor flags; callers
// check those two themselves.
void expectSameSettings(const ProbeNode* a, const ProbeNode* b)
{
    EXPECT_STREQ(a->getName(), b->getName());
    EXPECT_EQ(a->getID(), b->getID());
    EXPECT_EQ(a->getPosition(), b->getPosition());
    EXPECT_EQ(a->getRotation(), b->getRotation());
    EXPECT_EQ(a->getScale(), b->getScale());
    EXPECT_EQ(a->isVisible(), b->isVisible());
    EXPECT_EQ(a->getAutomaticCulling(), b->getAutomaticCulling());
    EXPECT_EQ(a->isDebugDataVisible(), b->isDebugDataVisible());
    EXPECT_EQ(a->isDebugObject(), b->isDebugObject());
}

// The last two keys are for the editor only: flags equal to 2, not any set bit 2.
TEST_F(SceneNodeAttributes, EditorKeysAreWrittenOnlyForFlagsExactlyTwo)
{
    // Without options the flags in the row are not used, as a null pointer is passed instead. The
    // row with 3 is the telling one: 3 & 2 is not zero, yet the editor keys must stay away.
    struct Case
    {
        bool withOptions;
        s32 flags;
        bool editorKeys;
    } const cases[] = {{false, 0, false}, {true, 0, false}, {true, 1, false}, {true, 2, true}, {true, 3, false}};

    for (const Case& c : cases) {
        // The first two rows both show 0 here; they differ only in whether options are passed.
        SCOPED_TRACE(c.flags);
        // The list outlives the loop pass, and keys left from the row before would spoil the
        // comparison of names.
        List->clear();
        io::SAttributeReadWriteOptions options;
        options.Flags = c.flags;
        Node->serializeAttributes(List, c.withOptions ? &options : nullptr);

        std::vector<std::string> expected = BASE_KEYS;
        if (c.editorKeys) {
            expected.push_back("Camera Offset");
            expected.push_back("Rendering Layer");
        }
        EXPECT_EQ(names(), expected);
    }
}

TEST_F(SceneNodeAttributes, KeysHaveTheirKinds)
{
    io::SAttributeReadWriteOptions editor;
    // Needed for the last two kinds. Without the editor keys the list would hold nine entries
    // instead of eleven.
    editor.Flags = io::ATTRIBUTE_FLAGS_EDITOR;
    ProbeNode* source = configuredNode();
    source->serializeAttributes(List, &editor);
    source->drop();

    // One kind per key in writing order: the nine base keys, then the float for the camera offset
    // and the integer for the rendering layer.
    const io::E_ATTRIBUTE_TYPE kinds[] = {io::EAT_STRING, io::EAT_INT,  io::EAT_VECTOR3D, io::EAT_QUATERNION,
                                          io::EAT_VECTOR3D, io::EAT_BOOL, io::EAT_ENUM,     io::EAT_INT,
                                          io::EAT_BOOL,   io::EAT_FLOAT, io::EAT_INT};
    // Has to stop the test on failure, because the loop runs to the list's count and a longer list
    // would index past the end of the kinds.
    ASSERT_EQ(List->getAttributeCount(), sizeof(kinds) / sizeof(kinds[0]));
    for (u32 i = 0; i < List->getAttributeCount(); ++i)
        EXPECT_EQ(List->getAttributeType(static_cast<s32>(i)), kinds[i]) << List->getAttributeName(static_cast<s32>(i));
    EXPECT_STREQ(List->getAttributeAsEnumeration("AutomaticCulling"), "frustum_sphere");
}

// The settings travel from the source into the list, from there to XML bytes, into a second list,
// and finally into the fixture's fresh node, which must then equal the source.
TEST_F(SceneNodeAttributes, SettingsComeBackThroughTheListAndTheFileForm)
{
    io::SAttributeReadWriteOptions editor;
    editor.Flags = io::ATTRIBUTE_FLAGS_EDITOR;
    ProbeNode* source = configuredNode();
    source->serializeAttributes(List, &editor);

    // Written as XML and read back, as scene files keep them.
    const std::string bytes =
        attrtest::writtenBytes([this](io::IXMLWriter* writer) { List->write(writer, true, nullptr); });
    // A separate, empty list, so that what the node receives can only come from the XML.
    io::CAttributes* read = new io::CAttributes(nullptr);
    xmltest::WideReader* reader = xmltest::wideReader(bytes);
    ASSERT_TRUE(read->read(reader, false, nullptr));
    reader->drop();

    // The same options as for writing; with others the two editor keys would be in the list but
    // not be read.
    Node->deserializeAttributes(read, &editor);
    read->drop();
    expectSameSettings(Node, source);
    EXPECT_EQ(Node->getCameraOffset(), -12.5f);
    EXPECT_EQ(Node->getRenderingLayer(), 7);
    // The test makes no update call of its own, so the deserialization has to bring the world
    // matrix up to date.
    EXPECT_FLOAT_EQ(Node->getAbsolutePosition().Z, 3.25f) << "the world transformation follows at once";
    source->drop();
}

TEST_F(SceneNodeAttributes, EditorKeysAreReadOnlyForFlagsExactlyTwo)
{
    List->addFloat("Camera Offset", 4.0f, false);
    List->addInt("Rendering Layer", 9, false);
    io::SAttributeReadWriteOptions options;
    // Tried before 2, while the node still has its defaults, so that a wrongly read key would show
    // as 4 or 9 instead of 0.
    options.Flags = 3;
    Node->deserializeAttributes(List, &options);
    EXPECT_EQ(Node->getCameraOffset(), 0.0f);
    EXPECT_EQ(Node->getRenderingLayer(), 0);

    // List and node are unchanged, so the flags alone account for the different outcome.
    options.Flags = 2;
    Node->deserializeAttributes(List, &options);
    EXPECT_EQ(Node->getCameraOffset(), 4.0f);
    EXPECT_EQ(Node->getRenderingLayer(), 9);
}

TEST_F(SceneNodeAttributes, RotationStoredAsDegreesIsAQuarterTurnAboutX)
{
    // The same key may hold a vector of angles in degrees instead of a quaternion. For 90 degrees
    // about X the half angle is 45, so X and W both become sin 45 = cos 45 = 0.7071.
    List->addVector3d("Rotation", core::vector3df(90.0f, 0.0f, 0.0f), false);
    Node->deserializeAttributes(List, nullptr);

    const core::quaternion& q = Node->getRotation();
    EXPECT_NEAR(q.X, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q.Y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.Z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.W, std::sqrt(0.5f), 1e-6f);
    // The Y axis turns into the Z axis.
    const core::matrix4& m = Node->getAbsoluteTransformation();
    // Elements 4 to 6 are the second row, the image of the Y axis. With X = W = 0.7071, element 6
    // is 2XW = 1 and element 5 is 1 - 2X^2 = 0.
    EXPECT_NEAR(m[4], 0.0f, 1e-6f);
    EXPECT_NEAR(m[5], 0.0f, 1e-6f);
    EXPECT_NEAR(m[6], 1.0f, 1e-6f);
}

TEST_F(SceneNodeAttributes, EveryCullingTypeSurvivesItsIndexForm)
{
    const E_CULLING_TYPE types[] = {EAC_OFF, EAC_BOX, EAC_FRUSTUM_BOX, EAC_FRUSTUM_SPHERE, EAC_FRUSTUM_BOX_3};
    const char* const literals[] = {"false", "box", "frustum_box", "frustum_sphere", "frustum_box_3"};
    for (u32 i = 0; i < 5; ++i) {
        List->clear();
        Node->setAutomaticCulling(types[i]);
        Node->serializeAttributes(List, nullptr);
        EXPECT_STREQ(List->getAttributeAsEnumeration("AutomaticCulling"), literals[i]);

        // Moves the node off the tested type, so that a read that did nothing is noticed. The row
        // for the box type itself cannot show this.
        Node->setAutomaticCulling(EAC_BOX);
        Node->deserializeAttributes(List, nullptr);
        EXPECT_EQ(Node->getAutomaticCulling(), types[i]) << literals[i];
    }

    List->clear();
    // The value 3 belongs to no culling type, although a literal stands at position 3 in the table
    // above. The node must therefore match the type to its literal and not use the number as an
    // index.
    Node->setAutomaticCulling(static_cast<E_CULLING_TYPE>(3));
    Node->serializeAttributes(List, nullptr);
    EXPECT_STREQ(List->getAttributeAsEnumeration("AutomaticCulling"), "box") << "no culling type: the default";
}

TEST_F(SceneNodeAttributes, NullListsAreIgnored)
{
    // Both calls have to return without using the list; the culling type then stands for the
    // untouched defaults.
    Node->serializeAttributes(nullptr, nullptr);
    Node->deserializeAttributes(nullptr, nullptr);
    EXPECT_EQ(Node->getAutomaticCulling(), EAC_BOX);
}

// One row of the table: a label for the failure trace, a function that puts the faulty key into an
// empty list, and the key the warning must name.
struct BadKey
{
    const char* what;
    std::function<void(io::IAttributes*)> store;
    // The key named in the warning, or null when the key is simply absent.
    const char* warnedKey;
};

// At namespace scope the lambdas of the table can use these constants without capturing them.
const f32 NaN = std::numeric_limits<f32>::quiet_NaN();
const f32 INF = std::numeric_limits<f32>::infinity();

// The node keeps every setting the list cannot give it properly, and says
// which key it ignored.
TEST_F(SceneNodeAttributes, MissingMistypedOrOutOfRangeKeysKeepTheNodesSettings)
{
    // The rows cover keys of the wrong kind and keys of the right kind with an unusable value,
    // such as a zero quaternion, which has no length to divide by. Rotation appears in both its
    // forms, as quaternion and as degrees. Where the stored value would read like the node's own
    // setting, as with 0 for an already invisible node, the warning is what shows that the key was
    // refused.
    const BadKey cases[] = {
        {"empty list", [](io::IAttributes*) {}, nullptr},
        {"name as int", [](io::IAttributes* l) { l->addInt("Name", 5, false); }, "Name"},
        {"id as text", [](io::IAttributes* l) { l->addString("Id", "seven", false); }, "Id"},
        {"position as text", [](io::IAttributes* l) { l->addString("Position", "1, 2, 3", false); }, "Position"},
        {"position not finite",
         [](io::IAttributes* l) { l->addVector3d("Position", core::vector3df(NaN, 0.0f, 0.0f), false); },
         "Position"},
        {"scale as int", [](io::IAttributes* l) { l->addInt("Scale", 2, false); }, "Scale"},
        {"scale infinite",
         [](io::IAttributes* l) { l->addVector3d("Scale", core::vector3df(1.0f, INF, 1.0f), false); }, "Scale"},
        {"rotation as text", [](io::IAttributes* l) { l->addString("Rotation", "90", false); }, "Rotation"},
        {"rotation of no direction",
         [](io::IAttributes* l) { l->addQuaternion("Rotation", core::quaternion(0.0f, 0.0f, 0.0f, 0.0f), false); },
         "Rotation"},
        {"rotation not finite",
         [](io::IAttributes* l) { l->addQuaternion("Rotation", core::quaternion(NaN, 0.0f, 0.0f, 1.0f), false); },
         "Rotation"},
        {"degrees not finite",
         [](io::IAttributes* l) { l->addVector3d("Rotation", core::vector3df(INF, 0.0f, 0.0f), false); },
         "Rotation"},
        {"visible as int", [](io::IAttributes* l) { l->addInt("Visible", 0, false); }, "Visible"},
        {"culling unknown literal",
         [](io::IAttributes* l) { l->addEnum("AutomaticCulling", "sometimes", AutomaticCullingNames, false); },
         "AutomaticCulling"},
        {"culling as int", [](io::IAttributes* l) { l->addInt("AutomaticCulling", 0, false); }, "AutomaticCulling"},
        {"debug bits as float", [](io::IAttributes* l) { l->addFloat("DebugDataVisible", 1.0f, false); },
         "DebugDataVisible"},
        {"debug object as text", [](io::IAttributes* l) { l->addString("IsDebugObject", "true", false); },
         "IsDebugObject"},
        {"camera offset not finite", [](io::IAttributes* l) { l->addFloat("Camera Offset", NaN, false); },
         "Camera Offset"},
        {"layer as float", [](io::IAttributes* l) { l->addFloat("Rendering Layer", 3.0f, false); },
         "Rendering Layer"},
    };

    // Without the editor flags the rows for camera offset and rendering layer would not be read,
    // and so give no warning.
    io::SAttributeReadWriteOptions editor;
    editor.Flags = io::ATTRIBUTE_FLAGS_EDITOR;
    for (const BadKey& c : cases) {
        SCOPED_TRACE(c.what);
        // Configured and not fresh, so that falling back to a default counts as a failure just
        // like taking the bad value.
        ProbeNode* node = configuredNode();
        // Brings the world matrix in line with the settings first; a recomputation during the read
        // must then arrive at the same matrix.
        node->updateAbsolutePosition(false);
        const core::matrix4 world = node->getAbsoluteTransformation();
        ProbeNode* reference = configuredNode();
        List->clear();
        c.store(List);

        // Created after the nodes are set up, so messages from their setup are not counted.
        test::AttachedLogger log;
        node->deserializeAttributes(List, &editor);

        expectSameSettings(node, reference);
        EXPECT_EQ(node->getCameraOffset(), reference->getCameraOffset());
        EXPECT_EQ(node->getRenderingLayer(), reference->getRenderingLayer());
        EXPECT_EQ(node->getAbsoluteTransformation(), world);
        if (c.warnedKey) {
            // Exactly one line: the other keys are absent from the list, and an absent key is
            // passed over in silence. The check has to stop the test, since the next lines read
            // the first entry.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].hint, c.warnedKey);
            EXPECT_EQ(log.lines()[0].level, ELL_WARNING);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        node->drop();
        reference->drop();
    }
}

} // namespace
