#pragma once

// Element types for the container tests.

#include <string>

namespace vuz_test {

// Counts live objects and keeps its value on the heap, so an element that was
// never constructed, destroyed twice or read after its block was freed shows
// up as a wrong count, a crash or a sanitizer report.
struct Tracked
{
    inline static int live = 0;

    Tracked(int v = 0) : box(new int(v)) { ++live; }
    Tracked(const Tracked& other) : box(new int(*other.box)) { ++live; }
    Tracked& operator=(const Tracked& other)
    {
        *box = *other.box;
        return *this;
    }
    ~Tracked()
    {
        delete box;
        --live;
    }

    int value() const { return *box; }
    bool operator<(const Tracked& other) const { return *box < *other.box; }
    bool operator==(const Tracked& other) const { return *box == *other.box; }

    int* box;
};

// Ordered by key only, so that equal keys with different tags show where the
// sort put each of them.
struct Tagged
{
    int key;
    char tag;

    bool operator<(const Tagged& other) const { return key < other.key; }
    bool operator==(const Tagged& other) const { return key == other.key && tag == other.tag; }
};

} // namespace vuz_test
