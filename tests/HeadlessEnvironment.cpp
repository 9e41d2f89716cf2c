// Linked into every test executable: without a display or a sound card SDL
// must use its headless drivers, unless the caller chose others.

#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} s_headlessEnvironment;

} // namespace
