#include "states/CMenuStateMachine.h"

int g_isSlideBarDragging = 0;
