/*
 * Tests the life of a counted object: it starts with one reference, grab adds one, and the drop
 * that removes the last one deletes it and returns true. The test classes write to a log from
 * onDelete and their destructors, so the tests can check both whether and in which order an object
 * went away. The last test covers replaceHeld, which swaps the object a pointer holds and adjusts
 * both counts.
 */
#include "core/IReferenceCounted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Keeps a reference to the log and writes to it while being destroyed, so the log must outlive the
// node.
class Node : public virtual vuz::IReferenceCounted
{
public:
    explicit Node(Log& log) : log(log) {}
    ~Node() override { log.push_back("~Node"); }

    virtual const char* kind() const { return "Node"; }

protected:
    // Calls kind() to record which type the object still has at this moment.
    void onDelete() override { log.push_back(std::string("onDelete sees ") + kind()); }

    Log& log;
};

class MeshNode : public Node
{
public:
    explicit MeshNode(Log& log) : Node(log) {}
    ~MeshNode() override { log.push_back("~MeshNode"); }

    const char* kind() const override { return "MeshNode"; }
};

// Two interfaces over one virtual base share a single counter.
class IFirst : public virtual vuz::IReferenceCounted
{
};

class ISecond : public virtual vuz::IReferenceCounted
{
};

// Has no onDelete of its own, so its deletion logs only the destructor.
class Both : public IFirst, public ISecond
{
public:
    explicit Both(Log& log) : log(log) {}
    ~Both() override { log.push_back("~Both"); }

private:
    Log& log;
};

TEST(ReferenceCounted, StartsWithOneReferenceOwnedByCreator)
{
    Log log;
    Node* node = new Node(log);
    EXPECT_EQ(node->getReferenceCount(), 1);
    EXPECT_TRUE(node->drop());
    EXPECT_EQ(log, (Log{"onDelete sees Node", "~Node"}));
}

TEST(ReferenceCounted, OnlyTheLastDropDeletes)
{
    Log log;
    Node* node = new Node(log);
    node->grab();
    node->grab();
    EXPECT_EQ(node->getReferenceCount(), 3);

    EXPECT_FALSE(node->drop());
    EXPECT_FALSE(node->drop());
    EXPECT_EQ(node->getReferenceCount(), 1);
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(node->drop());
    EXPECT_EQ(log.size(), 2u);
}

TEST(ReferenceCounted, OnDeleteRunsFirstAndDispatchesToMostDerived)
{
    Log log;
    vuz::IReferenceCounted* object = new MeshNode(log);
    object->grab();
    EXPECT_FALSE(object->drop());
    EXPECT_TRUE(object->drop());
    // onDelete sees MeshNode because it runs before any destructor. Called from ~Node, kind()
    // would already resolve to Node.
    EXPECT_EQ(log, (Log{"onDelete sees MeshNode", "~MeshNode", "~Node"}));
}

TEST(ReferenceCounted, InterfacesShareOneCounter)
{
    Log log;
    Both* both = new Both(log);
    IFirst* first = both;
    ISecond* second = both;

    // Grabs through one interface and drops through the other; separate counters would leave
    // second at 1 here.
    first->grab();
    EXPECT_EQ(second->getReferenceCount(), 2);
    EXPECT_FALSE(second->drop());
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(first->drop());
    EXPECT_EQ(log, (Log{"~Both"}));
}

} // namespace

// The held object survives being set again; the one replaced is released.
TEST(ReferenceCounted, ReplaceHeldKeepsOneReference)
{
    Log log;
    Node* first = new Node(log);
    Node* second = new Node(log);
    Node* held = nullptr;

    vuz::replaceHeld(held, first);
    vuz::replaceHeld(held, first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    first->drop();
    // held now owns the only reference. Releasing the old object before grabbing the new one would
    // delete it here, as both are the same.
    vuz::replaceHeld(held, first);
    EXPECT_TRUE(log.empty());

    vuz::replaceHeld(held, second);
    EXPECT_EQ(log, (Log{"onDelete sees Node", "~Node"}));
    EXPECT_EQ(second->getReferenceCount(), 2);
    // Setting null releases second from 2 to 1, which leaves the creator's reference for the drop
    // below.
    vuz::replaceHeld(held, static_cast<Node*>(nullptr));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1);
    second->drop();
}
