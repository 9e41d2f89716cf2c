#pragma once

// Development switches that stay off in the shipped program: nothing sets them.

// Draws the game's own meshes as wireframes.
extern bool g_bWireMode;
// Outlines the collision boxes of what the level draws.
extern bool g_bDrawActorColBox;
