/*
 * Builds a pool of swarms once and then recycles them. SizePool has to run before FillPool, which
 * puts a swarm in each slot it finds; from then on swarms are picked by IsDead and revived, not
 * allocated. The searching and counting functions read each slot through Entry, so a pool sized
 * but not filled stops at its first null.
 */
#include "ai/thorn/swarm/SwarmHatcher.h"

#include "ai/thorn/swarm/CSwarm.h"
#include "common/base/GameAssert.h"

namespace SwarmHatcher {

namespace {

CSwarm* Entry(CActor* entry)
{
    GAME_ASSERT_TEXT_AT(entry, "next", __LINE__);
    return static_cast<CSwarm*>(entry);
}

} // namespace

void SizePool(std::vector<CActor*>& pool, int count)
{
    pool.resize(count > 0 ? static_cast<size_t>(count) : 0u, nullptr);
}

bool FillPool(std::vector<CActor*>& pool, const short* record)
{
    for (CActor*& entry : pool) {
        CSwarm* swarm = new CSwarm();
        // Stored before Init runs, so that the loop below also deletes the swarm that failed.
        entry = swarm;
        if (!swarm->Init(record)) {
            // The hatcher is dropped: nobody else would delete them.
            for (CActor*& built : pool) {
                delete built;
                built = nullptr;
            }
            pool.clear();
            return false;
        }
        swarm->m_playing = true;
    }
    return true;
}

CSwarm* FirstFree(const std::vector<CActor*>& pool)
{
    for (CActor* entry : pool) {
        CSwarm* swarm = Entry(entry);
        if (swarm->IsDead())
            return swarm;
    }
    return nullptr;
}

void HatchAt(CSwarm* swarm, const vuz::core::vector2df& at)
{
    swarm->m_spawnPos = at;
    swarm->SetPosition(at.X, at.Y, 0.0f);
    swarm->Reborn();
}

// With entries living, free, free and `most` 1, the second is hatched and 1 returned; a `most` of
// 0 hatches none.
int HatchFree(const std::vector<CActor*>& pool, const vuz::core::vector2df& at, int most)
{
    int hatched = 0;
    for (CActor* entry : pool) {
        if (hatched >= most)
            break;
        CSwarm* swarm = Entry(entry);
        if (!swarm->IsDead())
            continue;
        HatchAt(swarm, at);
        ++hatched;
    }
    return hatched;
}

int CountLiving(const std::vector<CActor*>& pool)
{
    int living = 0;
    for (CActor* entry : pool)
        if (!Entry(entry)->IsDead())
            ++living;
    return living;
}

} // namespace SwarmHatcher
