#include "ai/framework/IActorLevel.h"

IActorLevel* IActorLevel::s_current = nullptr;
