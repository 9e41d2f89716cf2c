#pragma once

// In a level with the intestine's actors: a line on its fish, balls, wheels
// and boss.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddIntestineTrace();
