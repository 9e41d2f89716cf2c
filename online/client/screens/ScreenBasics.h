#pragma once

// What most screens look up the same way: the client's languages, a text in
// the client's language, the player's own name, and whether a point lies in
// a rectangle.

// The language index texts are shown in.
int language();
// The language the pictures with words on them are drawn in.
int artLanguage();
// The string table's text `id` in the client's language.
const char* text(int id);
// The signed-in player's name, "" before the user component exists.
const char* ownName();
bool inside(int x, int y, int left, int top, int width, int height);
