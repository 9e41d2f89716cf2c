#include "nodes/TVQMaterials.h"

bool InitVideoDriver(vuz::video::IVideoDriver* driver)
{
    if (!driver)
        return false;
    // The four renderers go only to GL drivers (types 10 to 12), and no
    // driver keeps a list of material renderers yet: there is nothing to
    // register them with, for any driver type.
    return true;
}
