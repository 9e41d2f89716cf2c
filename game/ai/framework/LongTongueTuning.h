#pragma once

// How far the long tongue's lick throws the hero. Its own tuning read sets
// them; until a long tongue has read it they are 0 and a lick throws nowhere.
extern int LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X;
extern int LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y;
extern float LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE;
