#pragma once

// Bits of a sprite's m_drawFlags that the actors set.
// Drawn upside down; such an actor hurts nobody by touch.
const int FLIP_VERTICAL = 2;
