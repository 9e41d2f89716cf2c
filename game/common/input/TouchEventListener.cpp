#include "common/input/TouchEventListener.h"

namespace {
// Used before the increment: the first listener gets id 0.
int s_nextListenerId = 0;
} // namespace

TouchEventListener::TouchEventListener() : m_listenerId(s_nextListenerId++) {}

TouchEventListener::~TouchEventListener() {}

void TouchEventListener::TouchBegan(float, float, double) {}
void TouchEventListener::TouchMoved(float, float, double) {}
void TouchEventListener::TouchEnded(float, float, double) {}
void TouchEventListener::TouchCancelled(float, float, double) {}
