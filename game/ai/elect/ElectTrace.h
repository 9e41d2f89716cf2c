#pragma once

// In a level with the electric world's actors: a line on them.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddElectTrace();
