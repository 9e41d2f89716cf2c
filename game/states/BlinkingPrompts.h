#pragma once

// Prompts and icons that blink show in the second half of every second.
const unsigned BLINK_PERIOD_MS = 1000;
const unsigned BLINK_HIDDEN_MS = 500;

// The prompt to tap the screen, under its middle.
const int TAP_PROMPT_STRING = 35;
const int TAP_PROMPT_BELOW_CENTRE = 200;
