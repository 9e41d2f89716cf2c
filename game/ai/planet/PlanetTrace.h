#pragma once

// In a level with the companion: a line on it and the planet's mechanisms
// and enemies.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddPlanetTrace();
