#include "client/math/Math.h"

#include <cstdlib>

namespace lumora {

int Math::Random(int n)
{
    if (n < 0)
        return 0;
    // rand() never passes RAND_MAX, and n + 1 must not overflow.
    if (n >= RAND_MAX)
        return std::rand();
    return std::rand() % (n + 1);
}

int Math::Random(int a, int b)
{
    if (a == b)
        return a;
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    return lo + Random(hi - lo);
}

} // namespace lumora
