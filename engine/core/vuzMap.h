/*
 * Stores key and value pairs in a binary search tree that recolours and rotates itself to keep
 * lookups short. Insertion walks down from Root, hangs a red node at the free spot and repairs the
 * colours upwards; removal finds the node, unlinks it and repairs if a black one was lost. Two
 * rules hold between calls: a red node has no red child, and each path from the root down to a
 * missing child passes the same number of black nodes. Iteration follows parent links in ascending
 * key order and needs no stack. Root and Size change together, and the map owns its nodes.
 */
#pragma once

#include "core/vuzAllocator.h"
#include "core/vuzTypes.h"

#include <new>

namespace vuz {
namespace core {

// Ordered map as a red-black tree. Keys are ordered by < and matched by ==, so
// a pointer key orders and matches by address, never by what it points to.
template <class KeyType, class ValueType>
class map
{
public:
    // Outside code can change a node's value but not its key, links or colour, because the order
    // of the tree depends on them.
    class Node
    {
    public:
        const KeyType& getKey() const { return Key; }
        ValueType& getValue() { return Value; }
        const ValueType& getValue() const { return Value; }
        void setValue(const ValueType& value) { Value = value; }

        Node* getLeftChild() const { return LeftChild; }
        Node* getRightChild() const { return RightChild; }
        Node* getParent() const { return Parent; }
        bool isRed() const { return IsRed; }

    private:
        friend class map;

        // A new node starts red: that leaves the black count of its path unchanged, so the only
        // rule it can break is the one against two reds in a row.
        Node(const KeyType& key, const ValueType& value)
            : LeftChild(nullptr), RightChild(nullptr), Parent(nullptr), Key(key), Value(value), IsRed(true)
        {
        }

        // Sets the link in both directions. The former child keeps its old Parent, and p's former
        // parent still points to p, so callers must relink those themselves.
        void setLeftChild(Node* p)
        {
            LeftChild = p;
            if (p)
                p->Parent = this;
        }

        void setRightChild(Node* p)
        {
            RightChild = p;
            if (p)
                p->Parent = this;
        }

        // The root has no parent and is neither a left nor a right child; the rotations rely on
        // this to recognise it.
        bool isLeftChild() const { return Parent != nullptr && Parent->LeftChild == this; }
        bool isRightChild() const { return Parent != nullptr && Parent->RightChild == this; }

        Node* LeftChild;
        Node* RightChild;
        Node* Parent;
        KeyType Key;
        ValueType Value;
        bool IsRed;
    };

    // In-order walk; removing the current node invalidates only iterators at it.
    class Iterator
    {
    public:
        Iterator() : Cur(nullptr) {}

        Node& operator*() const { return *Cur; }
        Node* operator->() const { return Cur; }
        Node* getNode() const { return Cur; }

        Iterator& operator++()
        {
            // Needs a current node: an iterator equal to end() must not be advanced. To remove
            // while walking, advance first and then remove the node just left.
            Cur = successor(Cur);
            return *this;
        }

        bool operator==(const Iterator& other) const { return Cur == other.Cur; }
        bool operator!=(const Iterator& other) const { return Cur != other.Cur; }

    private:
        explicit Iterator(Node* n) : Cur(n) {}

        Node* Cur;

        friend class map;
    };

    class ConstIterator
    {
    public:
        ConstIterator() : Cur(nullptr) {}
        ConstIterator(const Iterator& it) : Cur(it.Cur) {}

        const Node& operator*() const { return *Cur; }
        const Node* operator->() const { return Cur; }
        const Node* getNode() const { return Cur; }

        ConstIterator& operator++()
        {
            Cur = successor(Cur);
            return *this;
        }

        bool operator==(const ConstIterator& other) const { return Cur == other.Cur; }
        bool operator!=(const ConstIterator& other) const { return Cur != other.Cur; }

    private:
        explicit ConstIterator(const Node* n) : Cur(n) {}

        const Node* Cur;

        friend class map;
    };

    // What map[key] yields: assigning inserts or updates; reading an absent
    // key gives a value-initialised ValueType and inserts nothing.
    class AccessClass
    {
    public:
        AccessClass& operator=(const ValueType& value)
        {
            Tree.set(Key, value);
            return *this;
        }

        // map[a] = map[b] copies the value, not the access object.
        AccessClass& operator=(const AccessClass& other) { return *this = static_cast<ValueType>(other); }

        operator ValueType() const
        {
            // Looks the key up at each read and returns a copy, so changing the result does not
            // change the map.
            const Node* node = Tree.find(Key);
            return node ? node->getValue() : ValueType();
        }

    private:
        friend class map;

        AccessClass(map& tree, const KeyType& key) : Tree(tree), Key(key) {}

        // Refers to the map but holds its own copy of the key, so the access object must not
        // outlive the map, while the key passed to operator[] may.
        map& Tree;
        KeyType Key;
    };

    map() : Root(nullptr), Size(0) {}

    map(const map& other) : map() { copyFrom(other); }

    ~map() { clear(); }

    map& operator=(const map& other)
    {
        if (this == &other)
            return *this;
        clear();
        copyFrom(other);
        return *this;
    }

    // Fails (and changes nothing) when the key is present.
    bool insert(const KeyType& keyNew, const ValueType& v)
    {
        Node* parent = nullptr;
        bool asLeft = false;
        for (Node* cur = Root; cur;) {
            // Equality is tested first at every node, so < and == on KeyType must agree; otherwise
            // a key could be stored twice or not be found again.
            if (keyNew == cur->Key)
                return false;
            parent = cur;
            // Remembers the side of the last step, because the loop ends at a null child that no
            // longer tells where it hung.
            asLeft = keyNew < cur->Key;
            cur = asLeft ? cur->LeftChild : cur->RightChild;
        }

        // Allocated only after the search has failed, so a rejected duplicate costs no memory.
        Node* newNode = createNode(keyNew, v);
        if (parent == nullptr)
            setRoot(newNode);
        else if (asLeft)
            parent->setLeftChild(newNode);
        else
            parent->setRightChild(newNode);
        ++Size;

        rebalanceAfterInsert(newNode);
        return true;
    }

    // Inserts, or overwrites the value of a present key.
    void set(const KeyType& k, const ValueType& v)
    {
        // An absent key is searched for twice, here and again in insert; a present one keeps its
        // node, so iterators at it stay usable.
        Node* p = find(k);
        if (p)
            p->setValue(v);
        else
            insert(k, v);
    }

    AccessClass operator[](const KeyType& k) { return AccessClass(*this, k); }

    Node* find(const KeyType& keyToFind) const
    {
        Node* pNode = Root;
        while (pNode) {
            if (keyToFind == pNode->Key)
                return pNode;
            pNode = keyToFind < pNode->Key ? pNode->LeftChild : pNode->RightChild;
        }
        return nullptr;
    }

    bool remove(const KeyType& k)
    {
        Node* p = find(k);
        if (!p)
            return false;
        removeNode(p);
        return true;
    }

    bool delRoot()
    {
        // Takes out whichever node is at the top, not the smallest key. Calling it until it
        // returns false empties the map, with the tree repaired after each removal.
        if (!Root)
            return false;
        removeNode(Root);
        return true;
    }

    // Releases a node only after both of its sub-trees.
    void clear()
    {
        Node* n = Root;
        while (n) {
            // Goes down to a leaf, cuts it from its parent, frees it and continues at the parent,
            // without recursion or repairs. For 2 with children 1 and 3 the order is 1, 3, 2.
            // Without the cut, the parent would lead back to freed memory.
            if (n->LeftChild) {
                n = n->LeftChild;
            } else if (n->RightChild) {
                n = n->RightChild;
            } else {
                Node* parent = n->Parent;
                if (parent) {
                    if (parent->LeftChild == n)
                        parent->LeftChild = nullptr;
                    else
                        parent->RightChild = nullptr;
                }
                destroyNode(n);
                n = parent;
            }
        }
        Root = nullptr;
        Size = 0;
    }

    bool empty() const { return Root == nullptr; }
    u32 size() const { return Size; }
    Node* getRoot() const { return Root; }

    Iterator begin() { return Iterator(minimum(Root)); }
    Iterator end() { return Iterator(nullptr); }
    ConstIterator begin() const { return ConstIterator(minimum(Root)); }
    ConstIterator end() const { return ConstIterator(nullptr); }

private:
    static vuzAllocator<Node> allocator() { return vuzAllocator<Node>(); }

    static Node* createNode(const KeyType& k, const ValueType& v)
    {
        Node* node = allocator().allocate(1);
        return new (static_cast<void*>(node)) Node(k, v);
    }

    static void destroyNode(Node* node)
    {
        allocator().destruct(node);
        allocator().deallocate(node);
    }

    static Node* minimum(Node* n)
    {
        // An empty tree passes null through, which makes begin() equal end().
        if (n)
            while (n->LeftChild)
                n = n->LeftChild;
        return n;
    }

    // Templated on the node type so that both iterators can use it. The next key is the leftmost
    // node of the right sub-tree; without one, it is the first ancestor reached from its left
    // side. With 2 above 1 and 3, node 1 leads to 2, 2 leads to 3, and 3 climbs past the root to
    // null, which is end().
    template <class N>
    static N* successor(N* n)
    {
        if (n->RightChild) {
            n = n->RightChild;
            while (n->LeftChild)
                n = n->LeftChild;
            return n;
        }
        while (n->Parent && n->Parent->RightChild == n)
            n = n->Parent;
        return n->Parent;
    }

    // A missing child counts as black.
    static bool isRedNode(const Node* n) { return n != nullptr && n->IsRed; }

    // A node made root loses its parent and turns black.
    void setRoot(Node* newRoot)
    {
        Root = newRoot;
        if (newRoot) {
            newRoot->Parent = nullptr;
            newRoot->IsRed = false;
        }
    }

    void rotateLeft(Node* p)
    {
        // The right child must exist: it rises into p's place, p becomes its left child, and its
        // old left sub-tree moves under p. Key order is unchanged, since that sub-tree lies
        // between the two.
        Node* right = p->RightChild;

        p->setRightChild(right->LeftChild);

        if (p->isLeftChild())
            p->Parent->setLeftChild(right);
        else if (p->isRightChild())
            p->Parent->setRightChild(right);
        else
            setRoot(right);

        // Must come last: it overwrites p->Parent, which the branches above still need to find
        // where p hung. The same goes for the last step of rotateRight.
        right->setLeftChild(p);
    }

    void rotateRight(Node* p)
    {
        Node* left = p->LeftChild;

        p->setLeftChild(left->RightChild);

        if (p->isLeftChild())
            p->Parent->setLeftChild(left);
        else if (p->isRightChild())
            p->Parent->setRightChild(left);
        else
            setRoot(left);

        left->setRightChild(p);
    }

    void rebalanceAfterInsert(Node* n)
    {
        // A red parent is never the root, so the grandparent exists.
        while (n != Root && n->Parent->IsRed) {
            Node* parent = n->Parent;
            Node* grandparent = parent->Parent;
            if (parent->isLeftChild()) {
                Node* uncle = grandparent->RightChild;
                // With a red uncle, the grandparent hands its black to both children. Black counts
                // stay equal, but the grandparent is now red and may clash with its own parent, so
                // the check moves two levels up.
                if (isRedNode(uncle)) {
                    parent->IsRed = false;
                    uncle->IsRed = false;
                    grandparent->IsRed = true;
                    n = grandparent;
                } else {
                    // A node on the inner side is first rotated outwards, so that the single
                    // rotation below can lift the middle key. For 1, 3, 2 this puts 2 above 3, and
                    // then 2 rises over 1.
                    if (n->isRightChild()) {
                        n = parent;
                        rotateLeft(n);
                    }
                    // The parent takes over the grandparent's place and its black, which ends the
                    // loop. Inserting 1, 2, 3 turns 2 black and 1 red, then rotates left at 1,
                    // leaving 2 above two red children.
                    n->Parent->IsRed = false;
                    n->Parent->Parent->IsRed = true;
                    rotateRight(n->Parent->Parent);
                }
            } else {
                // Mirror image of the branch above, with left and right exchanged.
                Node* uncle = grandparent->LeftChild;
                if (isRedNode(uncle)) {
                    parent->IsRed = false;
                    uncle->IsRed = false;
                    grandparent->IsRed = true;
                    n = grandparent;
                } else {
                    if (n->isLeftChild()) {
                        n = parent;
                        rotateRight(n);
                    }
                    n->Parent->IsRed = false;
                    n->Parent->Parent->IsRed = true;
                    rotateLeft(n->Parent->Parent);
                }
            }
        }
        // Recolouring may have reached the root and made it red. Turning it black adds one to
        // every path alike.
        Root->IsRed = false;
    }

    // Puts v (possibly null) where u hangs; colours are left alone.
    void transplant(Node* u, Node* v)
    {
        // Leaves u's own links untouched, so removeNode can still read z's children after z has
        // been replaced.
        if (u->Parent == nullptr)
            Root = v;
        else if (u->Parent->LeftChild == u)
            u->Parent->LeftChild = v;
        else
            u->Parent->RightChild = v;
        if (v)
            v->Parent = u->Parent;
    }

    // Relinks nodes instead of moving keys and values between them, so no
    // other node (or iterator at it) is disturbed.
    void removeNode(Node* z)
    {
        bool removedBlack = !z->IsRed;
        Node* x;
        Node* xParent;

        if (z->LeftChild == nullptr) {
            x = z->RightChild;
            xParent = z->Parent;
            transplant(z, z->RightChild);
        } else if (z->RightChild == nullptr) {
            x = z->LeftChild;
            xParent = z->Parent;
            transplant(z, z->LeftChild);
        } else {
            // With two children, z is replaced by y, the next key in order, which has no left
            // child. Removing 2 from 2 with children 1 and 4, where 4 has a left child 3, lifts 3
            // into the place of 2 and keeps 1 and 4 below it.
            Node* y = minimum(z->RightChild);
            removedBlack = !y->IsRed;
            x = y->RightChild;
            if (y->Parent == z) {
                // Here y moves up together with its right sub-tree, so x stays below y itself. In
                // the other case y's old parent must be noted before y is relinked.
                xParent = y;
            } else {
                xParent = y->Parent;
                transplant(y, y->RightChild);
                y->setRightChild(z->RightChild);
            }
            transplant(z, y);
            y->setLeftChild(z->LeftChild);
            // With z's colour on y, nothing changes in z's old place; a black can only be missing
            // where y was taken out, which is why removedBlack was set from y.
            y->IsRed = z->IsRed;
        }

        destroyNode(z);
        --Size;

        // Losing a red node shortens no path's black count, so no repair is needed.
        if (removedBlack)
            rebalanceAfterRemove(x, xParent);
    }

    // x carries an extra black; xParent is its parent (x itself may be null).
    void rebalanceAfterRemove(Node* x, Node* xParent)
    {
        // The paths through x are one black short. A red x ends the loop and is simply blackened
        // below; at the root the shortage applies to all paths equally and vanishes. An emptied
        // tree stops here as well, with x and Root both null.
        while (x != Root && !isRedNode(x)) {
            if (x == xParent->LeftChild) {
                // The sibling cannot be null: its side holds at least one more black node than the
                // side of x.
                Node* w = xParent->RightChild;
                // A red sibling is rotated above the parent. This repairs nothing yet, but it
                // gives x a black sibling, which the cases below expect, so w is read again.
                if (w->IsRed) {
                    w->IsRed = false;
                    xParent->IsRed = true;
                    rotateLeft(xParent);
                    w = xParent->RightChild;
                }
                if (!isRedNode(w->LeftChild) && !isRedNode(w->RightChild)) {
                    // Reddening the sibling takes one black from its side too. Both sides now
                    // match, and the shortage moves up to the parent.
                    w->IsRed = true;
                    x = xParent;
                    xParent = x->Parent;
                } else {
                    // If the outer child is black, the inner one must be red. Rotating at w brings
                    // a red node to the outer side, where the last rotation needs it.
                    if (!isRedNode(w->RightChild)) {
                        w->LeftChild->IsRed = false;
                        w->IsRed = true;
                        rotateRight(w);
                        w = xParent->RightChild;
                    }
                    // The sibling takes the parent's place and colour, the parent moves down as an
                    // extra black on the short side, and the blackened outer child makes up for w.
                    // Setting x to Root then ends the loop.
                    w->IsRed = xParent->IsRed;
                    xParent->IsRed = false;
                    w->RightChild->IsRed = false;
                    rotateLeft(xParent);
                    x = Root;
                }
            } else {
                // Same cases as above for an x on the right, with left and right exchanged.
                Node* w = xParent->LeftChild;
                if (w->IsRed) {
                    w->IsRed = false;
                    xParent->IsRed = true;
                    rotateRight(xParent);
                    w = xParent->LeftChild;
                }
                if (!isRedNode(w->LeftChild) && !isRedNode(w->RightChild)) {
                    w->IsRed = true;
                    x = xParent;
                    xParent = x->Parent;
                } else {
                    if (!isRedNode(w->LeftChild)) {
                        w->RightChild->IsRed = false;
                        w->IsRed = true;
                        rotateLeft(w);
                        w = xParent->LeftChild;
                    }
                    w->IsRed = xParent->IsRed;
                    xParent->IsRed = false;
                    w->LeftChild->IsRed = false;
                    rotateRight(xParent);
                    x = Root;
                }
            }
        }
        if (x)
            x->IsRed = false;
    }

    static Node* cloneTree(const Node* src, Node* parent)
    {
        if (!src)
            return nullptr;
        // Copying the shape and colours directly needs no comparisons or repairs. The recursion
        // goes only as deep as the tree is high, which the colour rules keep small.
        Node* n = createNode(src->Key, src->Value);
        n->IsRed = src->IsRed;
        n->Parent = parent;
        n->LeftChild = cloneTree(src->LeftChild, n);
        n->RightChild = cloneTree(src->RightChild, n);
        return n;
    }

    // Same shape and colours as the source.
    void copyFrom(const map& other)
    {
        // Overwrites Root without freeing anything, so the map must be empty; the copy constructor
        // starts from an empty map and the assignment clears it first.
        Root = cloneTree(other.Root, nullptr);
        Size = other.Size;
    }

    Node* Root;
    u32 Size;
};

} // namespace core
} // namespace vuz
