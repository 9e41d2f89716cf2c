#include "ai/framework/CAttachActorManager.h"

CAttachActorManager::CAttachActorManager() {}

CAttachActorManager::~CAttachActorManager() {}
