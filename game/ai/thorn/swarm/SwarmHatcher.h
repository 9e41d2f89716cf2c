#pragma once

#include "core/vector2d.h"

#include <vector>

class CActor;
class CSwarm;

// What every hatcher of swarms (honeycomb, wound, queen) does with its pool,
// the actor's child list: the level files the children as ordinary actors
// after the hatcher loads and deletes them when the level ends; the hatcher
// only revives them. A swarm is free while it is dead (CSwarm::IsDead).
namespace SwarmHatcher {

// The most swarms a hatcher keeps, whatever its tuning asks: each is an
// actor of the level, updated and drawn every frame.
constexpr int MOST_SWARMS = 16;

// The pool resized to `count` entries (cut, or filled with nulls); a negative
// count gives an empty pool.
void SizePool(std::vector<CActor*>& pool, int count);

// Every entry a new swarm initialised from `record` (ChildRecord of CLASS_ID
// 65), its sprite playing. When one fails to load, the swarms built are
// deleted, the pool emptied and false returned: the hatcher's load fails.
bool FillPool(std::vector<CActor*>& pool, const short* record);

// The first free swarm in pool order, null when every one lives. A null
// entry is a programming error: the program stops with "next".
CSwarm* FirstFree(const std::vector<CActor*>& pool);

// The swarm's spawn point and position set to `at`, then revived; the
// level activates it in its next activation pass.
void HatchAt(CSwarm* swarm, const vuz::core::vector2df& at);

// Up to `most` free swarms hatched at `at`, in pool order; how many.
int HatchFree(const std::vector<CActor*>& pool, const vuz::core::vector2df& at, int most);

// Swarms of the pool that are alive. A null entry stops with "next".
int CountLiving(const std::vector<CActor*>& pool);

} // namespace SwarmHatcher
