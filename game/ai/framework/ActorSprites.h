#pragma once

// Which sprite file each actor class (CLASS_ID of a level record) loads.

// The sprite id of a class, or -1 for a class without one (0, 15, and any
// id outside 0..147).
int GetClassSpriteID(int classId);
// The file of a sprite id, or null for an id that names none.
const char* GetSpriteName(int spriteId);
