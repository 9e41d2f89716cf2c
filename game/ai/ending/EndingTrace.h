#pragma once

// In the ending: a line on its figure, princess, rock and credits.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddEndingTrace();
