#pragma once

// In a space race: lines on the rockets, objects, HUD, rival and scenery; in
// the boss level after a lost race, a line on the boss.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddSpaceTrace();
