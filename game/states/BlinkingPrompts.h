#pragma once

// Prompts and icons that blink show in the second half of every second.
const unsigned BLINK_PERIOD_MS = 1000;
const unsigned BLINK_HIDDEN_MS = 500;

// The prompt to tap the screen, under its middle.
const int TAP_PROMPT_STRING = 35;
const int TAP_PROMPT_BELOW_CENTRE = 200;

// The row of the 480 x 320 landscape screen, top and bottom, in which that
// prompt blinks over a tutorial picture in every language; the pictures keep
// their own text out of it.
const int TUTORIAL_PROMPT_ROW_TOP = 244;
const int TUTORIAL_PROMPT_ROW_BOTTOM = 274;
