#pragma once

// In a level with the lab's monkeys, windows, cage, launchers, volts, birds,
// organs, brains or electric balls: a line on each group of them.
// Adds the trace to the run trace's list; adding again changes nothing.
void AddLabTrace();
