// Kills a writer at a random moment: a child process runs a loop of writes and is killed with SIGKILL
// some microseconds after its first whole write, as a phone that loses power would.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace Plinthra::Test {

// Runs `write(first)`, `write(first + 1)`, ... in a child until it is killed, at most `delayMicros` after
// the first write returned. `write` answers false when a write failed, which ends the child with a
// failure. Returns how many writes the child reported as finished (at least 1), or -1 on a failure
// (already reported to gtest).
inline int KillMidLoop(const std::function<bool(int)>& write, int first, int delayMicros) {
    int done[2];
    if (pipe(done) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "no fork";
        return -1;
    }
    if (child == 0) {
        close(done[0]);
        for (int i = first;; ++i) {
            if (!write(i)) {
                _exit(3);
            }
            (void)!::write(done[1], "x", 1);
        }
    }
    close(done[1]);
    // The first whole write, or the child's end; never wait for ever on a child that hangs.
    pollfd ready{done[0], POLLIN, 0};
    char byte = 0;
    const bool started = poll(&ready, 1, 10'000) == 1 && read(done[0], &byte, 1) == 1;
    usleep(static_cast<useconds_t>(delayMicros));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    int finished = started ? 1 : 0;
    char buffer[4096];
    for (ssize_t n; (n = read(done[0], buffer, sizeof buffer)) > 0;) {
        finished += static_cast<int>(n);
    }
    close(done[0]);
    if (!started) {
        ADD_FAILURE() << "the writer never finished a first write";
        return -1;
    }
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the writer ended on its own with " << WEXITSTATUS(status);
        return -1;
    }
    return finished;
}

} // namespace Plinthra::Test
