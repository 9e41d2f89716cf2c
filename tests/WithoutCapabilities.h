#pragma once

// A question asked in a child process without capabilities: root reads a file
// of mode 000 by them (in the test command's user namespace too), so a file
// the player cannot read is met with the kernel's own refusal, not a
// stand-in's.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace test {

// What `ask` returns in the child; "<no pipe>" or "<child failed>" when the
// child could not tell.
inline std::string askedWithoutCapabilities(const std::function<std::string()>& ask)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[2] = {};
        if (syscall(SYS_capset, &header, none) != 0)
            _exit(2);
        const std::string answer = ask();
        const ssize_t written = write(ends[1], answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 3);
    }
    close(ends[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "<child failed>";
}

} // namespace test
