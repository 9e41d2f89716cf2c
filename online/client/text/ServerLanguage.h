#pragma once

// The player service names languages by code: the sign-in and registration
// send the client's, and a friend's tells in which language to write to him.

// The code per client language index 0..5.
extern const char* const LANG_FOR_SERVER[6];

// The client language index of a code: its first place in LANG_FOR_SERVER,
// 0 for a null or unknown code.
int getLangIndexFromServer(const char* code);
