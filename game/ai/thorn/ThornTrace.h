#pragma once

// In a level with a maggot, the queen or the thorn forest's actors: a line on
// them.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddThornTrace();
