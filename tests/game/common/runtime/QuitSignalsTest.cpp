#include "common/runtime/QuitSignals.h"

#include "io/IReadFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The first signal is only noted, for the game to end in order; a second
// ends the process at once, whichever of the two each is.
TEST(QuitSignals, TheFirstSignalIsNotedAndASecondEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int NOT_NOTED = 10;
    const int NOT_ENDED = 11;
    for (int first : {SIGTERM, SIGINT}) {
        for (int second : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(testing::Message() << first << " then " << second);
            EXPECT_EXIT(
                {
                    InstallQuitSignalHandlers();
                    if (IsQuitSignalled())
                        _exit(NOT_NOTED);
                    raise(first);
                    if (!IsQuitSignalled())
                        _exit(NOT_NOTED);
                    raise(second);
                    _exit(NOT_ENDED);
                },
                testing::ExitedWithCode(QUIT_SIGNAL_STATUS), "");
        }
    }
}

// A signal during one large read of a regular file: the kernel takes it only
// once the read has ended, so a read of 256 MiB in one call held the quit for
// as long as the disk took (2 GiB: 13.6 s and more). The engine reads in
// pieces: the signal is taken within one, and the process ends as the quit
// path ends it, status 0 within its two seconds, the rest unread.
TEST(QuitSignals, ASignalDuringALargeReadEndsTheProcessWithinTwoSeconds)
{
    const std::size_t SIZE = std::size_t(256) << 20;
    const int UNREAD = 10;
    const int NOT_NOTED = 11;
    test::TempDir dir;
    const std::string path = dir.write("large.bin", "");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(SIZE)), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        InstallQuitSignalHandlers();
        vuz::io::IReadFile* file = vuz::io::createReadFile(path.c_str());
        std::vector<char> bytes(SIZE);
        if (!file || write(ready[1], "r", 1) != 1)
            _exit(UNREAD);
        file->read(bytes.data(), static_cast<vuz::u32>(SIZE));
        _exit(IsQuitSignalled() ? QUIT_SIGNAL_STATUS : NOT_NOTED);
    }
    close(ready[1]);
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    ASSERT_GE(ended, 0);
    // The child says when it starts to read; a deadline in case it never does.
    pollfd readyToRead = {ready[0], POLLIN, 0};
    char said = 0;
    ASSERT_EQ(poll(&readyToRead, 1, 30000), 1) << "the child never began to read";
    ASSERT_EQ(read(ready[0], &said, 1), 1) << "the child could not open the file";
    ASSERT_EQ(kill(child, SIGTERM), 0);
    const auto signalled = std::chrono::steady_clock::now();
    pollfd exited = {ended, POLLIN, 0};
    const int polled = poll(&exited, 1, 30000);
    const auto took = std::chrono::steady_clock::now() - signalled;
    int status = 0;
    if (polled != 1)
        kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ended);
    close(ready[0]);
    ASSERT_EQ(polled, 1) << "the child did not end within 30 s of the signal";
    EXPECT_LT(took, std::chrono::seconds(2));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), QUIT_SIGNAL_STATUS);
}
