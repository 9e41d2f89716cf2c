#include "app/GameMain.h"

int main() { return GameMain(); }
