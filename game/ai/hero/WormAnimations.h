#pragma once

// Animations of the hero's sprite that several states and the motion code
// play.
const int ANIM_RUN = 1;
const int ANIM_SLIDE = 64;
// The whip: the first lash, the pose it is drawn back to, and the lash
// that follows.
const int ANIM_FIRST_LASH = 14;
const int ANIM_WHIP_READY = 18;
const int ANIM_LASH = 23;
