#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

class CNullDriver;

// The video driver's registry of live textures; one per driver, destroyed by
// the driver as a plain object.
class CTextureManager
{
public:
    explicit CTextureManager(CNullDriver* driver);

    // When on, texture names are turned into absolute paths before lookup.
    void setFullPathMode(bool mode) { FullPathMode = mode; }
    bool getFullPathMode() const { return FullPathMode; }

    CNullDriver* getDriver() const { return Driver; }

private:
    // Not referenced: the driver owns the manager.
    CNullDriver* Driver;
    bool FullPathMode;
};

} // namespace video
} // namespace vuz
