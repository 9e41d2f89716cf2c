#pragma once

#include <cstddef>
#include <vector>

class AnimObject2D;

// A kind of short visual effect: a small pool of sprites that gameplay fires
// at a position and forgets. The manager updates and draws the active ones.
class CEffect
{
public:
    enum TQ_EFFECT_TYPE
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

    explicit CEffect(TQ_EFFECT_TYPE type) : m_type(type), m_bActive(false) {}
    virtual ~CEffect() {}

    // False when a sprite file fails to load.
    virtual bool LoadEffect() = 0;
    virtual void UnloadEffect() = 0;
    virtual void Update(float ms) = 0;
    virtual void Draw() = 0;
    virtual void Play(float, float, float, int) {}
    virtual void SetScale(float, float) {}
    virtual void ClearAll() {}

    // One request to play: where, and the flags (bit 0 mirrors).
    struct PlayRequest
    {
        float x;
        float y;
        float z;
        int flags;
    };
    // The latest requests fired at a ring pool, tyres or sparks, dropped or
    // not, so that what gameplay fired can be seen.
    const std::vector<PlayRequest>& GetRequests() const { return m_requests; }

    TQ_EFFECT_TYPE m_type;
    // Some of its sprites are playing.
    bool m_bActive;

protected:
    static constexpr std::size_t MAX_KEPT_REQUESTS = 16;
    // Only the latest requests are kept, so a long level does not grow the list.
    void KeepRequest(float x, float y, float z, int flags)
    {
        if (m_requests.size() >= MAX_KEPT_REQUESTS)
            m_requests.erase(m_requests.begin());
        m_requests.push_back({x, y, z, flags});
    }

    // A sprite object of the file, idle and invisible; null when the file
    // is missing or does not load (the sprite object's own loading of such
    // a file is fatal, so the sprite is made first).
    static AnimObject2D* LoadSprite(const char* file);
    // One frame of a pooled slot: its animation advances, and when it has
    // ended the slot turns idle and invisible, rewound for its next play.
    // True while the slot is still busy.
    static bool UpdateSlot(AnimObject2D* slot, int anim, float ms);
    // Every slot of the ring updated as above; true while one is busy.
    static bool UpdateRing(AnimObject2D* const* slots, int count, int anim, float ms);
    // Every slot a sprite object of the file, set to the animation with that
    // many passes; false, with every slot deleted, when one fails.
    static bool LoadRing(AnimObject2D** slots, int count, const char* file, int anim, int loops);
    // The slots from `first` round once, so the oldest request is drawn first.
    static void DrawRing(AnimObject2D* const* slots, int count, int first);
    // The slot becomes busy and visible there.
    static void StartSlot(AnimObject2D* slot, float x, float y, float z);
    static void DeleteSprites(AnimObject2D** slots, int count);

    std::vector<PlayRequest> m_requests;
};
