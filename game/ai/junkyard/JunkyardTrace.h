#pragma once

// In a level with the junk pile: a line on it and its props.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddJunkyardTrace();
