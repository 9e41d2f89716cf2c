/*
 * Passes the process arguments to GameMain and returns its result as the exit code.
 */
#include "app/GameMain.h"

int main(int argc, char** argv) { return GameMain(argc, argv); }
