#pragma once

#include "core/vector2d.h"
#include "core/vuzArray.h"

class CExudant;
class CVulnus;

// The blobs of one thrower (maggot, wound, queen): it owns them, throws
// them, activates each thrown one once its launch delay has passed, takes
// out those done, updates and draws them before the thrower itself, and
// deletes them.
class CExudantThrower
{
public:
    // The maggot's and the queen's launch delays, ms after the throw.
    static constexpr int LAUNCH_DELAY_COUNT = 8;
    static const int LAUNCH_DELAYS[LAUNCH_DELAY_COUNT];

    CExudantThrower() {}
    ~CExudantThrower() { Release(); }
    CExudantThrower(const CExudantThrower&) = delete;
    CExudantThrower& operator=(const CExudantThrower&) = delete;

    // A new blob from `record` (ChildRecord of CLASS_ID 71), out of play,
    // of `kind`, with `launchDelay` ms and owned by `wound` (or none),
    // appended. False, adding nothing, when it cannot load its sprite.
    bool Add(const short* record, int kind, int launchDelay, CVulnus* wound = nullptr);

    // One throw of a blob: its spawn point and position `from` (depth 0),
    // velocity (vx, vy), acceleration (0, ay), in play. `show` also makes
    // its sprite visible and playing (maggot, queen). A blob in flight goes
    // on from there with the new velocity.
    static void Throw(CExudant* blob, const vuz::core::vector2df& from, float vx, float vy, float ay, bool show);
    // A whole random step from 0 to span - 1, for a throw's speed; a span of 0
    // or less, from equal or crossed speed bounds, gives 0 instead of a
    // division by zero.
    static int RandomOffset(int span);

    // In the thrower's CheckActivate: every thrown blob not yet active whose
    // launch delay is at most `elapsedMs` since the throw gets its default
    // box, is activated and gets its body.
    void ActivateDue(float cx, float cy, int elapsedMs);
    // In the thrower's CheckInActivate: every blob that is done (its own
    // CheckInActivate) and active is deactivated and loses its body. True
    // when every blob answered done.
    bool InActivateDone(float cx, float cy);

    // Each blob's Update / Draw in order.
    void Update();
    void Draw();
    // Deletes every blob.
    void Release();

    int Count() const { return static_cast<int>(m_blobs.size()); }
    CExudant* At(int i) const { return m_blobs[i]; }
    // The first blob of `kind`, null without one.
    CExudant* FirstOfKind(int kind) const;

private:
    vuz::core::array<CExudant*> m_blobs;
};
