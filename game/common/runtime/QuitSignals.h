#pragma once

// SIGINT and SIGTERM end the game in order whatever it is doing. SDL's own
// handlers only post a quit event, which nothing reads while a level loads or
// a script runs; these note the request instead, and the frame loop and every
// Lua run look at the note (a script is stopped between its instructions).
// A second signal ends the process at once; the saves are written through
// temporary files, so none is left half written.

// Replaces the handlers of both signals, SDL's among them.
void InstallQuitSignalHandlers();

// Whether one of the signals has come.
bool IsQuitSignalled();

// The status the process ends with when a second signal comes.
constexpr int QUIT_SIGNAL_STATUS = 0;
