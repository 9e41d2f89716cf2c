// The in-process program tests start the game from this executable, so the
// game looks for its data folder beside it: it is linked here before any
// test runs.

#include "ProgramDataLink.h"

namespace {

struct ProgramDataBesideTests {
    ProgramDataBesideTests() { test::linkGameDataBesideThisProgram(GAME_EXECUTABLE); }
} s_programData;

} // namespace
