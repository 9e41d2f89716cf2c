/*
 * Keeps a sequence of elements in separately allocated nodes that are linked both ways. Insertions
 * and removals only relink neighbours, so elements stay at their address, and iterators at other
 * nodes remain usable. First, Last and Size describe the same chain and must be updated together:
 * First has no Prev, Last has no Next, and both are null when the list is empty. Iterators are
 * bare node pointers, so one becomes unusable once its node is erased or the list is cleared or
 * assigned to.
 */
#pragma once

#include "core/vuzAllocator.h"
#include "core/vuzTypes.h"

#include <new>

namespace vuz {
namespace core {

// Doubly linked list owning its nodes. end() is the null position: it sits
// after the last node and before the first one.
template <class T>
class list
{
private:
    struct SKListNode
    {
        explicit SKListNode(const T& e) : Next(nullptr), Prev(nullptr), Element(e) {}

        SKListNode* Next;
        SKListNode* Prev;
        T Element;
    };

public:
    // Declared early because Iterator's comparisons take a ConstIterator; the two classes befriend
    // each other to read Current.
    class ConstIterator;

    class Iterator
    {
    public:
        Iterator() : Current(nullptr) {}

        Iterator& operator++()
        {
            // Stepping past the last node gives null, which equals end(). A position already at
            // end() must not be stepped or dereferenced, as there is no node to read.
            Current = Current->Next;
            return *this;
        }
        Iterator& operator--()
        {
            Current = Current->Prev;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator tmp = *this;
            Current = Current->Next;
            return tmp;
        }
        Iterator operator--(int)
        {
            Iterator tmp = *this;
            Current = Current->Prev;
            return tmp;
        }

        bool operator==(const Iterator& other) const { return Current == other.Current; }
        bool operator!=(const Iterator& other) const { return Current != other.Current; }
        bool operator==(const ConstIterator& other) const { return Current == other.Current; }
        bool operator!=(const ConstIterator& other) const { return Current != other.Current; }

        T& operator*() { return Current->Element; }
        T* operator->() { return &Current->Element; }

    private:
        explicit Iterator(SKListNode* begin) : Current(begin) {}

        SKListNode* Current;

        friend class list<T>;
        friend class ConstIterator;
    };

    class ConstIterator
    {
    public:
        ConstIterator() : Current(nullptr) {}
        // Conversion goes one way only: an Iterator becomes a ConstIterator, so a read-only
        // position cannot be turned back into a writable one.
        ConstIterator(const Iterator& iter) : Current(iter.Current) {}

        ConstIterator& operator++()
        {
            Current = Current->Next;
            return *this;
        }
        ConstIterator& operator--()
        {
            Current = Current->Prev;
            return *this;
        }
        ConstIterator operator++(int)
        {
            ConstIterator tmp = *this;
            Current = Current->Next;
            return tmp;
        }
        ConstIterator operator--(int)
        {
            ConstIterator tmp = *this;
            Current = Current->Prev;
            return tmp;
        }

        bool operator==(const ConstIterator& other) const { return Current == other.Current; }
        bool operator!=(const ConstIterator& other) const { return Current != other.Current; }
        bool operator==(const Iterator& other) const { return Current == other.Current; }
        bool operator!=(const Iterator& other) const { return Current != other.Current; }

        const T& operator*() const { return Current->Element; }
        const T* operator->() const { return &Current->Element; }

    private:
        explicit ConstIterator(SKListNode* begin) : Current(begin) {}

        SKListNode* Current;

        friend class list<T>;
        friend class Iterator;
    };

    list() : First(nullptr), Last(nullptr), Size(0) {}

    list(const list<T>& other) : list() { copyFrom(other); }

    ~list() { clear(); }

    list<T>& operator=(const list<T>& other)
    {
        // Clearing first would destroy the elements that are about to be copied.
        if (this == &other)
            return *this;
        clear();
        copyFrom(other);
        return *this;
    }

    u32 size() const { return Size; }
    bool empty() const { return First == nullptr; }

    // Walks from the first node; the pointers are reset only at the end.
    void clear()
    {
        while (First) {
            // Next has to be read before the node holding it is released.
            SKListNode* next = First->Next;
            destroyNode(First);
            First = next;
        }
        Last = nullptr;
        Size = 0;
    }

    void push_back(const T& element)
    {
        // The element is copied into its node before any link changes, so it may be a reference to
        // an element of this same list.
        SKListNode* node = newNode(element);

        ++Size;
        if (First == nullptr)
            First = node;

        // Also right for an empty list: Last is null then, and so is the first node's Prev.
        node->Prev = Last;
        if (Last != nullptr)
            Last->Next = node;
        Last = node;
    }

    void push_front(const T& element)
    {
        SKListNode* node = newNode(element);

        ++Size;
        if (First == nullptr) {
            Last = node;
            First = node;
        } else {
            node->Next = First;
            First->Prev = node;
            First = node;
        }
    }

    Iterator begin() { return Iterator(First); }
    ConstIterator begin() const { return ConstIterator(First); }
    Iterator end() { return Iterator(nullptr); }
    ConstIterator end() const { return ConstIterator(nullptr); }

    // The last node's position (end() when the list is empty); lets callers
    // walk backwards, which end() cannot do.
    Iterator getLast() { return Iterator(Last); }
    ConstIterator getLast() const { return ConstIterator(Last); }

    // After end() means at the front.
    void insert_after(const Iterator& it, const T& element)
    {
        if (it.Current == nullptr) {
            push_front(element);
            return;
        }

        SKListNode* node = newNode(element);
        // The new node takes over the old Next before it.Current->Next is overwritten; the other
        // way round, the rest of the chain would be lost. Inserting X after A in A, B gives X the
        // neighbours A and B, then points both of them at X.
        node->Next = it.Current->Next;
        if (it.Current->Next)
            it.Current->Next->Prev = node;
        node->Prev = it.Current;
        it.Current->Next = node;
        ++Size;

        // A node placed after the last one has no successor whose Prev needs changing, but it
        // becomes the new Last.
        if (it.Current == Last)
            Last = node;
    }

    // Before end() means at the back.
    void insert_before(const Iterator& it, const T& element)
    {
        if (it.Current == nullptr) {
            push_back(element);
            return;
        }

        SKListNode* node = newNode(element);
        node->Prev = it.Current->Prev;
        if (it.Current->Prev)
            it.Current->Prev->Next = node;
        node->Next = it.Current;
        it.Current->Prev = node;
        ++Size;

        if (it.Current == First)
            First = node;
    }

    // Returns the position after the erased node. Erasing end() does nothing.
    Iterator erase(Iterator it)
    {
        if (it.Current == nullptr)
            return it;

        // The following position is taken while the node still exists. A loop that erases must go
        // on from the returned iterator, since the one passed in then refers to a released node.
        Iterator returnIterator(it);
        ++returnIterator;

        // At either end there is no neighbour to relink, so First or Last moves instead. Erasing B
        // from A, B, C joins A and C and returns C; erasing a sole node leaves both pointers null
        // and returns end().
        if (it.Current == First)
            First = it.Current->Next;
        else
            it.Current->Prev->Next = it.Current->Next;

        if (it.Current == Last)
            Last = it.Current->Prev;
        else
            it.Current->Next->Prev = it.Current->Prev;

        destroyNode(it.Current);
        --Size;

        return returnIterator;
    }

private:
    static vuzAllocator<SKListNode> allocator() { return vuzAllocator<SKListNode>(); }

    static SKListNode* newNode(const T& element)
    {
        // The allocator gives raw memory for one node; placement new then runs the constructor in
        // it. Such a node must be released through destroyNode, which runs the destructor before
        // freeing the block.
        SKListNode* node = allocator().allocate(1);
        return new (static_cast<void*>(node)) SKListNode(element);
    }

    static void destroyNode(SKListNode* node)
    {
        allocator().destruct(node);
        allocator().deallocate(node);
    }

    void copyFrom(const list<T>& other)
    {
        // Appends to what is already here, so callers start from an empty list; the order of the
        // source is kept.
        for (SKListNode* node = other.First; node; node = node->Next)
            push_back(node->Element);
    }

    SKListNode* First;
    SKListNode* Last;
    u32 Size;
};

} // namespace core
} // namespace vuz
