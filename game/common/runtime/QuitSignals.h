#pragma once

// SIGINT and SIGTERM end the game in order whatever it is doing. SDL's own
// handlers only post a quit event, which nothing reads while a level loads or
// a script runs; these note the request instead, and the frame loop and every
// Lua run look at the note (a script is stopped between its instructions).
// A second signal ends the process at once, and so does the first when the
// orderly end has not come a second after it (SIGALRM is taken for
// that); the saves are written through temporary files, so none is left half
// written.

// Replaces the handlers of both signals, SDL's among them, and of SIGALRM.
void InstallQuitSignalHandlers();

// Whether one of the signals has come.
bool IsQuitSignalled();

// The status the process ends with when it cannot end in order.
constexpr int QUIT_SIGNAL_STATUS = 0;
