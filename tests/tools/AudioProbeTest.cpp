#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// The probe's exit status with SDL told to use the given sound driver.
int probeWith(const std::string& driver)
{
    const std::string command = "SDL_AUDIODRIVER=" + driver + " '" AUDIO_PROBE_EXECUTABLE "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AudioProbe, ExitStatusTellsWhetherADeviceOpens)
{
    const struct
    {
        const char* driver;
        int status;
    } cases[] = {{"dummy", 0}, {"no-such-driver", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(probeWith(c.driver), c.status) << c.driver;
}

} // namespace
