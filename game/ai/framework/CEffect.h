#pragma once

#include <vector>

// One kind of short visual effect, fired by gameplay at a position and
// forgotten. Until the kinds get their sprite pools, an effect keeps the
// requests it was given, so that what gameplay fired can be seen.
class CEffect
{
public:
    typedef int TQ_EFFECT_TYPE;

    enum
    {
        TQ_EFFECT_WHIP = 1,
        TQ_EFFECT_SMOKE = 2,
        TQ_EFFECT_SHOOT = 3,
        TQ_EFFECT_PICKUP = 4,
        TQ_EFFECT_BIG_SHOOT = 5,
        TQ_EFFECT_DOG_HP_BONUS = 6,
        TQ_EFFECT_TYRE = 7,
        TQ_EFFECT_SNOWMAN_SHOOT = 8,
        TQ_EFFECT_SNOWMAN_WHIP = 9,
        TQ_EFFECT_DIE = 11,
        TQ_EFFECT_DUST = 13,
        TQ_EFFECT_BOMB = 14,
        TQ_EFFECT_BUBBLES = 15,
        TQ_EFFECT_STONE = 16,
        TQ_EFFECT_MAGGOT_SHOOT = 17,
        TQ_EFFECT_DUST_2 = 18,
    };

    // One request: where, and the flags (bit 0 mirrors).
    struct PlayRequest
    {
        float x;
        float y;
        float z;
        int flags;
    };

    explicit CEffect(TQ_EFFECT_TYPE type) : m_type(type), m_bActive(false) {}
    virtual ~CEffect() {}

    virtual void Update(float) {}
    virtual void Draw() {}
    virtual void Play(float x, float y, float z, int flags) { m_requests.push_back({x, y, z, flags}); }
    virtual void ClearAll() {}

    const std::vector<PlayRequest>& GetRequests() const { return m_requests; }

    TQ_EFFECT_TYPE m_type;
    // Some of its sprites are playing.
    bool m_bActive;

protected:
    std::vector<PlayRequest> m_requests;
};
