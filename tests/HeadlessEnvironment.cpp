// Linked into every test executable: without a display or a sound card SDL
// must use its headless drivers, unless the caller chose others. Mesa keeps
// the shaders it compiles in a cache under the build tree, shared by the test
// processes (and the games they start), instead of in the user's home.
// Many tests draw at once, so the software rasterizer draws on the calling
// thread rather than starting a thread per core in every process.
// VUZ_TEST_NICE lowers the priority of a test (and of the games it starts)
// that would take a whole core, in favour of the tests that keep a server's
// pace (cmake/VuzTargets.cmake).

#include <cstdlib>

#include <unistd.h>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_SHADER_CACHE_DIR", VUZ_TEST_OUTPUT_DIR "/mesa_shader_cache", 0);
        setenv("LP_NUM_THREADS", "0", 0);
        if (const char* nice = std::getenv("VUZ_TEST_NICE"))
            (void)::nice(std::atoi(nice));
    }
} s_headlessEnvironment;

} // namespace
