#pragma once

#include <cstddef>

class CState;

// A state as the play trace names it; the states themselves carry no name.
struct NamedState
{
    const CState* state;
    const char* name;
};

// The state's name in the list, or "none" for a state not in it (or null).
template <std::size_t N>
const char* NameOfState(const CState* state, const NamedState (&names)[N])
{
    for (const NamedState& n : names)
        if (state && n.state == state)
            return n.name;
    return "none";
}
