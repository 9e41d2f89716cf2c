#pragma once

class IActorLevel;

// In a level with the rival bird on foot: one "mindrook:" line on stderr
// with its state, animation, place, speed, hit points, target, flight
// clocks, drawing scale and removal, and its hooks with the newest one's
// phase and place.
void TraceMindrook(IActorLevel& level, int frame);
