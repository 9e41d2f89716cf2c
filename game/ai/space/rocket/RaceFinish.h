#pragma once

class CFlyWorm;

// The end of the racing states' update: a hero at or past the finish has
// arrived, and won unless the rival arrived first (a race without a rival
// is won).
void CheckRaceFinish(CFlyWorm* hero);

// The start of the win and lose flights: no flame, the finish delay, step 0.
void StartFinishFlight(CFlyWorm* hero, float delayMs);
// Ends the level after the flight: toward the next level after a win or
// when another hero of the race won, otherwise toward the boss level
// "mindrook" (the next level when there is none), remembering the race.
void EndRace(CFlyWorm* hero, bool won);
// The flight's dive off the bottom right: 200 px/s along the screen's diagonal.
void StartDive(CFlyWorm* hero);
