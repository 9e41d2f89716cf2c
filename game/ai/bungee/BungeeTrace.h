#pragma once

// In a bungee level: a line on the bungee hero's rope, the opponent and the
// water monster.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddBungeeTrace();
