// The in-process program tests start the game from this executable, so the
// game looks for its data folder beside it. The build writes that folder
// beside the game: this links it here before any test runs.

#include <filesystem>
#include <system_error>

namespace {

struct ProgramDataBesideTests {
    ProgramDataBesideTests()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (error)
            return;
        const fs::path link = self.parent_path() / "data";
        const fs::path target = fs::path(GAME_EXECUTABLE).parent_path() / "data";
        if (fs::exists(fs::symlink_status(link, error)))
            return;
        // Another test process may have made it meanwhile; either link serves.
        fs::create_directory_symlink(target, link, error);
    }
} s_programData;

} // namespace
