#pragma once

#include <vector>

class IActorLevel;

// The play trace's lines on the actors of each world, on standard error.
// Each world's library adds its own trace; the run trace calls them in the
// order added, after its line on the hero, and so names no world itself.
class LevelTraces
{
public:
    // Prints the world's line(s) for that frame; nothing in a level without
    // the world's actors.
    using Trace = void (*)(IActorLevel& level, int frame);

    // A trace added again keeps its first place.
    static void Add(Trace trace);
    static void TraceAll(IActorLevel& level, int frame);

private:
    static std::vector<Trace>& List();
};
