#pragma once

// The game's random numbers and a little 2D geometry. The generator is a
// 48-bit linear congruential one that is never seeded, so every run draws the
// same sequence.

#include "core/vector2d.h"

#include <cstdint>

class Math
{
public:
    // The next state's top `bits` bits (0 ... 48); the game always asks for 32.
    static unsigned NextRandom(int bits);

    // lo ... hi inclusive, whichever order a and b come in; the third argument is unused.
    static int Rand(int a, int b, int unused);
    // 0 ... INT32_MAX.
    static int Rand();
    // 0 ... n inclusive.
    static int Rand(int n);
    static void SetRandomSeed(std::int64_t value);

    // Draw without repetition: fills the table with lo ... hi (fewer than 256
    // values), then each draw takes one value out.
    static void InitRandomTable(int lo, int hi);
    static int GetRandFromTable(int unused);

    // x times a fraction in [0, 1) from a second, small generator; 0 for x = 0.
    static float RandFloat(float x);
    // a ... b (b excluded); a when a >= b.
    static float GetRandomFloat(float a, float b);

    // The cross product (a - c) x (b - c).
    static float multiply(const vuz::core::vector2d<float>& a, const vuz::core::vector2d<float>& b,
                          const vuz::core::vector2d<float>& c);
    // Whether the segments p1-p2 and p3-p4 meet; touching counts.
    static bool inter_SS(const vuz::core::vector2d<float>& p1, const vuz::core::vector2d<float>& p2,
                         const vuz::core::vector2d<float>& p3, const vuz::core::vector2d<float>& p4);

    // Puts both generators back to their state at program start.
    static void ResetRandom();

private:
    static std::uint64_t m_randomSeed;
    static int sRadomTable[256];
    static int sRandomTableSize;
    static int s_Random_k;
    static int s_RandTableIndexF;
    static const int s_RandTable[16];
};
