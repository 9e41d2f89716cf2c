#pragma once

class CFlyWorm;

// The end of the racing states' update: a hero at or past the finish has
// arrived, and won unless the rival arrived first (a race without a rival
// is won).
void CheckRaceFinish(CFlyWorm* hero);

// The steps (m_finishStep) that the win and the lose flight share; each
// numbers its own steps in between.
const int FINISH_STEP_WAIT = 0;
// Waiting for the other heroes of the race.
const int FINISH_STEP_WAIT_OTHERS = 4;
// The level's end is asked for once.
const int FINISH_STEP_ENDED = 5;

// The start of the win and lose flights: no flame, the finish delay, step 0.
void StartFinishFlight(CFlyWorm* hero, float delayMs);
// The end of either flight: the step FINISH_STEP_ENDED, then EndRace.
void EndFinishFlight(CFlyWorm* hero, bool won);
// Ends the level after the flight: toward the next level after a win or
// when another hero of the race won, otherwise toward the boss level
// "mindrook" (the next level when there is none), remembering the race.
void EndRace(CFlyWorm* hero, bool won);
// The flight's dive off the bottom right: 200 px/s along the screen's diagonal.
void StartDive(CFlyWorm* hero);
