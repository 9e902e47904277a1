/*
 * Answers a check from a forked child without root, by its exit status.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "temp_dir.hpp"

namespace blockshift::testing {

bool asUnprivileged(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    // The group goes first: after setuid the child could no longer change it. _exit skips the exit
    // handlers copied from the parent.
    if (child == 0) {
        // 65534: the account and group "nobody" on Debian.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace blockshift::testing
