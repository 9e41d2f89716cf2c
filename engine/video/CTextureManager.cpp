#include "video/CTextureManager.h"

namespace vuz {
namespace video {

CTextureManager::CTextureManager(CNullDriver* driver) : Driver(driver), FullPathMode(true) {}

} // namespace video
} // namespace vuz
