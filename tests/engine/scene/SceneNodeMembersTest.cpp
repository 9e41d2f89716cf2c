/*
 * Checks what a scene node offers besides its transformation and its handling of children:
 * searches by type, name and identifier, material helpers, copying, and the lines of its tree log,
 * along with the answers of the animator base class. The search and copy tests use fixtures that
 * build a small tree first. There a child is created with its parent, which takes a reference, and
 * the creator's reference is dropped at once, so dropping the root releases the whole tree.
 */
#include "SceneTestNodes.h"

#include "engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vuz;
using namespace vuz::scene;
using test::EventLog;
using test::ProbeAnimator;
using test::ProbeNode;

namespace {

// Only what every node class must supply.
class BareNode : public ISceneNode
{
public:
    // Overrides neither the material functions nor clone, so calls to them on this class reach the
    // base versions.
    BareNode() : ISceneNode(nullptr, nullptr) {}
    void render(void*) override {}
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    core::aabbox3df Box;
};

// Takes its type as an argument, so one class can stand for several node types. The searches see
// it through the virtual getType.
class TypedNode : public ProbeNode
{
public:
    TypedNode(ISceneNode* parent, ESCENE_NODE_TYPE type) : ProbeNode(parent), Type(type) {}
    ESCENE_NODE_TYPE getType() const override { return Type; }
    ESCENE_NODE_TYPE Type;
};

// The two codes differ in the last character only, so a search comparing less than the whole code
// would mix them up.
const ESCENE_NODE_TYPE TYPE_A = static_cast<ESCENE_NODE_TYPE>(makeSceneNodeTypeCode('t', 'y', 'p', 'a'));
const ESCENE_NODE_TYPE TYPE_B = static_cast<ESCENE_NODE_TYPE>(makeSceneNodeTypeCode('t', 'y', 'p', 'b'));

// root(A) -> one(B) -> two(A); root -> three(B)
class SceneNodeLookup : public testing::Test
{
protected:
    SceneNodeLookup()
    {
        Root->setName("root");
        One->setName("TEXT_NODE_LAYER_00");
        // The last two bytes are the UTF-8 form of an accented small e, which lies outside ASCII.
        Two->setName("caf\xc3\xa9");
        Three->setName("three");
        // After these drops a child is held by its parent alone; the pointers stay valid as long
        // as the root lives.
        One->drop();
        Two->drop();
        Three->drop();
    }
    ~SceneNodeLookup() override { Root->drop(); }

    // The order of these members matters: they are initialised as declared, so a parent has to
    // come before its children, and One before Three fixes the order of the root's children.
    TypedNode* Root = new TypedNode(nullptr, TYPE_A);
    TypedNode* One = new TypedNode(Root, TYPE_B);
    TypedNode* Two = new TypedNode(One, TYPE_A);
    TypedNode* Three = new TypedNode(Root, TYPE_B);
};

TEST_F(SceneNodeLookup, TypesAreFoundDepthFirstInPreOrder)
{
    // One and Three are both of type B; One is the earlier child and is found first.
    EXPECT_EQ(Root->getSceneNodeFromType(TYPE_B), One);
    EXPECT_EQ(One->getSceneNodeFromType(TYPE_A), Two) << "the search starts at the node it is asked of";
    EXPECT_EQ(Three->getSceneNodeFromType(TYPE_A), nullptr);
    EXPECT_EQ(Two->getSceneNodeFromType(ESNT_ANY), Two);

    core::array<ISceneNode*> found;
    // Sorted while still empty, to check that the results nevertheless stay in the order of the
    // visit and are not arranged by address.
    found.sort();
    Root->getSceneNodesFromType(TYPE_A, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], Root);
    EXPECT_EQ(found[1], Two);

    Root->getSceneNodesFromType(ESNT_ANY, found);
    // Two entries from the first search plus all four nodes; the search does not clear the array.
    ASSERT_EQ(found.size(), 6u) << "appended to what the array held";
    EXPECT_EQ(found[2], Root);
    EXPECT_EQ(found[3], One);
    EXPECT_EQ(found[4], Two);
    EXPECT_EQ(found[5], Three);
}

// Only A-Z fold; other bytes, and lengths, must be equal.
TEST_F(SceneNodeLookup, NamesMatchAfterFoldingAsciiCapitalsOnly)
{
    // Both sides are folded: a small query finds the name in capitals, and "THREE" finds "three".
    // One character less or more is no match. The capital accented e ends in byte 89 where the
    // small one has a9, and since bytes outside A-Z are compared as they are, it finds nothing.
    const struct
    {
        const char* query;
        ISceneNode* expected;
    } cases[] = {
        {"TEXT_NODE_LAYER_00", One},
        {"text_node_layer_00", One},
        {"Text_Node_Layer_00", One},
        {"text_node_layer_0", nullptr},
        {"text_node_layer_000", nullptr},
        {"caf\xc3\xa9", Two},
        {"CAF\xc3\xa9", Two},
        {"caf\xc3\x89", nullptr},
        {"THREE", Three},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The trace needs a real string, as one of the queries is null.
        SCOPED_TRACE(c.query ? c.query : "(null)");
        EXPECT_EQ(Root->getSceneNodeFromName(c.query), c.expected);
        // Selects the const overload, which has to give the same answers.
        const ISceneNode* constRoot = Root;
        EXPECT_EQ(constRoot->getSceneNodeFromName(c.query), c.expected);
    }
}

TEST_F(SceneNodeLookup, UidAndScopeIdAreAlwaysEmpty)
{
    EXPECT_STREQ(Two->getUID(), "");
    EXPECT_STREQ(Two->getScopeID(), "");
    // Asked for the identifier it reports itself, a node finds itself, so these searches begin at
    // the receiver as the type search does. A node's name does not count as an identifier.
    EXPECT_EQ(Root->getSceneNodeFromUID(""), Root);
    EXPECT_EQ(One->getSceneNodeFromScopeID(""), One);
    EXPECT_EQ(Root->getSceneNodeFromUID("root"), nullptr);
    const ISceneNode* constRoot = Root;
    EXPECT_EQ(constRoot->getSceneNodeFromScopeID("x"), nullptr);
    EXPECT_EQ(constRoot->getSceneNodeFromUID(""), Root);
}

TEST(SceneNodeMaterials, HelpersReachEveryMaterial)
{
    ProbeNode* node = new ProbeNode();
    node->Materials.resize(2);
    node->Materials[1].setFlag(video::EMF_LIGHTING, false);

    node->setMaterialFlag(video::EMF_WIREFRAME, true);
    EXPECT_TRUE(node->Materials[0].getFlag(video::EMF_WIREFRAME));
    EXPECT_TRUE(node->Materials[1].getFlag(video::EMF_WIREFRAME));

    node->setMaterialType(video::EMT_TRANS_ALPHACH);
    EXPECT_EQ(node->Materials[0].getMaterialType(), video::EMT_TRANS_ALPHACH);
    EXPECT_EQ(node->Materials[1].getMaterialType(), video::EMT_TRANS_ALPHACH);

    test::TestTexture* texture = new test::TestTexture("t");
    // Layers 0 to 3 exist. The reference count stays at 1, which shows that neither material took
    // the texture.
    node->setMaterialTexture(4, texture);
    EXPECT_EQ(texture->getReferenceCount(), 1) << "layers above 3 are ignored";
    node->setMaterialTexture(3, texture);
    EXPECT_EQ(node->Materials[0].getTexture(3), texture);
    EXPECT_EQ(node->Materials[1].getTexture(3), texture);
    // One reference from the creation above and one for each of the two materials.
    EXPECT_EQ(texture->getReferenceCount(), 3) << "each material holds it";
    EXPECT_NE(node->Materials[0].getChangeBits() & video::EMC_TEXTURE, 0u);

    // Null clears the layer in both materials, and with it their two references: 3 - 2 = 1.
    node->setMaterialTexture(3, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1);
    texture->drop();
    node->drop();
}

// A node without materials must still answer, and what a caller writes there
// reaches nobody else.
TEST(SceneNodeMaterials, NodeWithoutMaterialsAnswersAFreshDefault)
{
    BareNode* node = new BareNode();
    EXPECT_EQ(node->getMaterialCount(), 0u);
    // The write goes to the material returned by this one call; the next call has to answer with a
    // default material again.
    node->getMaterial(0).setMaterialType(video::EMT_TRANS_ADD);
    node->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_SOLID);
    EXPECT_FALSE(node->getMaterial(0).getFlag(video::EMF_WIREFRAME));
    // An index past the count is answered as well, here 5 with a count of 0.
    EXPECT_EQ(node->getMaterial(5).getFlags(), video::MATERIAL_DEFAULT_FLAGS);

    // With no materials to loop over, the call has to do nothing.
    node->setMaterialFlag(video::EMF_LIGHTING, false);
    EXPECT_EQ(node->clone(), nullptr) << "the base cannot be copied";
    node->drop();
}

// A source node with two copyable children (one of them refusing copies) and
// three animators, one of which cannot be copied.
class SceneNodeClone : public testing::Test
{
protected:
    // Gives the source non-default values both for what a copy takes over and for what it leaves
    // behind, so that either outcome can be seen.
    SceneNodeClone()
    {
        Source->setName("source");
        Source->setID(3);
        Source->setPosition(1.0f, 2.0f, 3.0f);
        Source->setScale(core::vector3df(2.0f, 2.0f, 2.0f));
        // Position and scale were set after construction, so the world matrix has to be brought up
        // to date before a copy of it can be compared.
        Source->updateAbsolutePosition(false);
        Source->setVisible(false);
        Source->setAutomaticCulling(EAC_FRUSTUM_BOX);
        Source->setDebugDataVisible(1);
        Source->SetOption(ESNO_NOT_ANIMATED, true);
        // Any address other than null would do; the test only checks that the copy does not
        // receive it.
        Source->setGameData(this);
        Source->setCameraOffset(5.0f);
        Source->setRenderingLayer(2);

        ProbeNode* copyable = new ProbeNode(Source);
        copyable->setName("copyable");
        // The same counter is handed to the copyable children and to the animators, so they share
        // one budget.
        copyable->CloneBudget = &CloneBudget;
        copyable->drop();
        ProbeNode* refusing = new ProbeNode(Source);
        refusing->setName("refusing");
        // Makes clone return null for this child; the copying parent has to pass over it and go on
        // with the next.
        refusing->CloneGivesNull = true;
        refusing->drop();
        ProbeNode* alsoCopyable = new ProbeNode(Source);
        alsoCopyable->setName("also copyable");
        alsoCopyable->CloneBudget = &CloneBudget;
        alsoCopyable->drop();

        for (const char* label : {"a", "b", "c"}) {
            ProbeAnimator* animator = new ProbeAnimator(&Log, label);
            // Only "b" compares equal, so "a" and "c" can be copied and the refusal sits between
            // them.
            animator->Clonable = std::strcmp(label, "b") != 0;
            animator->CloneBudget = &CloneBudget;
            Source->addAnimator(animator);
            animator->drop();
        }
        Binded = new ProbeAnimator(&Log, "binded");
        // Copyable on purpose: if it is missing from the copy, that is because binded animators
        // are not carried over and not because it refused.
        Binded->Clonable = true;
        Source->addBindedAnimator(Binded);
        Binded->drop();
    }
    // The drop destroys the animators, which write to the log. The log is still alive here, since
    // members go only after the destructor's body.
    ~SceneNodeClone() override { Source->drop(); }

    static std::vector<std::string> childNames(const ISceneNode* node)
    {
        std::vector<std::string> names;
        for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
            names.push_back((*it)->getName());
        return names;
    }

    // Bounds a runaway copy.
    int CloneBudget = 100;
    EventLog Log;
    // The manager is a made-up address that serves only for comparison; nothing may read through
    // it.
    ProbeNode* Source = new ProbeNode(nullptr, reinterpret_cast<ISceneManager*>(0x1000));
    ProbeAnimator* Binded;
};

TEST_F(SceneNodeClone, CopiesSettingsChildrenAndAnimatorsThatCanBeCopied)
{
    ProbeNode* copy = static_cast<ProbeNode*>(Source->clone());
    ASSERT_NE(copy, nullptr);
    // The caller receives the only reference and drops it at the end.
    EXPECT_EQ(copy->getReferenceCount(), 1);

    EXPECT_STREQ(copy->getName(), "source");
    EXPECT_EQ(copy->getID(), 3);
    EXPECT_EQ(copy->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->getScale(), core::vector3df(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(copy->getAbsoluteTransformation(), Source->getAbsoluteTransformation());
    EXPECT_EQ(copy->getRelativeTransformation(), Source->getRelativeTransformation());
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getAutomaticCulling(), EAC_FRUSTUM_BOX);
    EXPECT_EQ(copy->isDebugDataVisible(), 1);
    EXPECT_EQ(copy->flags(), Source->flags());
    // The source has a manager, but the copy belongs to no scene until it is added to one.
    EXPECT_EQ(copy->manager(), nullptr);

    // Not carried over.
    EXPECT_FALSE(copy->GetOption(ESNO_NOT_ANIMATED));
    EXPECT_EQ(copy->getGameData(), nullptr);
    EXPECT_EQ(copy->getCameraOffset(), 0.0f);
    EXPECT_EQ(copy->getRenderingLayer(), 0);
    EXPECT_TRUE(copy->getBindedAnimators().empty());

    // The refusing child is left out and the other two keep their order.
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"copyable", "also copyable"}));
    ASSERT_EQ(copy->getAnimators().size(), 2u);
    // The mark behind the letter tells a copied animator from the original, so sharing the
    // source's animators would fail here.
    EXPECT_EQ(static_cast<ProbeAnimator*>(*copy->getAnimators().begin())->Label, "a'");
    EXPECT_EQ(static_cast<ProbeAnimator*>(*copy->getAnimators().getLast())->Label, "c'");
    // Once the copy holds an animator, the reference from its creation must have been given up.
    EXPECT_EQ((*copy->getAnimators().begin())->getReferenceCount(), 1) << "held by the copy only";
    copy->drop();
}

// The lists are fixed before the first copy joins, so a node copied onto
// itself gains one copy of each child and animator instead of copying forever.
TEST_F(SceneNodeClone, NodeCopiedOntoItselfDuplicatesEachChildOnce)
{
    Source->cloneMembers(Source);
    EXPECT_STREQ(Source->getName(), "source");
    // Three children plus copies of the two that allow it make five; in the same way animators a,
    // b and c gain copies of a and c.
    EXPECT_EQ(childNames(Source),
              (std::vector<std::string>{"copyable", "refusing", "also copyable", "copyable", "also copyable"}));
    EXPECT_EQ(Source->getAnimators().size(), 5u);

    // A null source has to leave the node as it is, so the count stays at five.
    Source->cloneMembers(nullptr);
    EXPECT_EQ(Source->getChildren().size(), 5u);
}

TEST(SceneNodeLogTree, LinesAreIndentedByDepthAndStayWithinTheLine)
{
    ProbeNode* node = new ProbeNode();
    node->setName("lamp");
    // A line is depth + 1 blanks, the name and one more blank; a negative depth counts as 0.
    EXPECT_EQ(std::string(node->lineOfLogTree(0).c_str()), " lamp ");
    EXPECT_EQ(std::string(node->lineOfLogTree(3).c_str()), "    lamp ");
    EXPECT_EQ(std::string(node->lineOfLogTree(-4).c_str()), " lamp ");

    const std::string longName(200, 'n');
    node->setName(longName.c_str());
    // At most 79 characters: 11 blanks for depth 10 leave room for 68 of the 200 letters.
    EXPECT_EQ(node->lineOfLogTree(10).size(), 79u) << "the text is cut at the line's end";
    // Depth 77 gives 78 blanks, which leaves the last column for a single letter. From depth 79 on
    // the blanks fill the line and no letter fits.
    EXPECT_EQ(std::string(node->lineOfLogTree(77).c_str()), std::string(78, ' ') + "n");
    for (s32 depth : {79, 80, 200, 100000})
        EXPECT_EQ(std::string(node->lineOfLogTree(depth).c_str()), std::string(79, ' ')) << "starts at the last column";

    // A chain deeper than a line is wide.
    ISceneNode* parent = node;
    // The chain ends at depth 120, past the 79 columns, so logging it has to cope with
    // indentations wider than the line. Dropping each child at once leaves it to its parent, and
    // the one drop of the top node releases them all.
    for (int i = 0; i < 120; ++i) {
        ProbeNode* child = new ProbeNode(parent);
        child->drop();
        parent = child;
    }
    node->LogTree(0);
    node->drop();
}

TEST(SceneNodeAnimator, BaseAnswersForEveryAnimator)
{
    EventLog log;
    ProbeAnimator* animator = new ProbeAnimator(&log);
    EXPECT_EQ(animator->getType(), ESNAT_UNKNOWN);
    // Pins the number behind the enumerator, so that inserting another one before it does not go
    // unnoticed.
    EXPECT_EQ(static_cast<s32>(animator->getType()), 10);
    EXPECT_FALSE(animator->isEventReceiverEnabled());
    SEvent event;
    std::memset(&event, 0, sizeof event);
    // Called through the event receiver interface, the way an event source would reach the
    // animator.
    IEventReceiver* receiver = animator;
    EXPECT_FALSE(receiver->OnEvent(event)) << "the event was not taken";
    EXPECT_EQ(animator->getLength(), 0u);
    EXPECT_EQ(animator->getTimelineCtrl(), nullptr);
    animator->drop();
}

} // namespace
