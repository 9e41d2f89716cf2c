#include "common/draw2d/ASpriteManager.h"

// No sprite can be loaded yet, so the manager holds none.
ASpriteManager::ASpriteManager()
{
}

ASpriteManager::~ASpriteManager()
{
}
