#pragma once

// The client's random helpers over the C library's rand().

namespace lumora {

class Math
{
public:
    // A value from 0 to n; 0 for a negative n.
    static int Random(int n);
    // A value between a and b, both included, in either order.
    static int Random(int a, int b);
};

} // namespace lumora
