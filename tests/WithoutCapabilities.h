#pragma once

// A question asked in a child process without capabilities: root reads a file
// of mode 000 by them (in the test command's user namespace too), so a file
// the player cannot read is met with the kernel's own refusal, not a
// stand-in's.

#include "ChildProcess.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace test {

// What `ask` returns in the child; a line in <> when the child could not
// tell (within half a minute, generous for a busy machine).
inline std::string askedWithoutCapabilities(const std::function<std::string()>& ask)
{
    return askedInAChild(
        [&ask] {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct none[2] = {};
            if (syscall(SYS_capset, &header, none) != 0)
                _exit(2);
            return ask();
        },
        std::chrono::seconds(30));
}

} // namespace test
