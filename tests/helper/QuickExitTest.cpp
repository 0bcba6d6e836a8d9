// A verb's quick exit: everything written reaches the reader, the reader sees
// the end of the output, and the exit status is the process's own.
#include "QuickExit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

TEST(QuickExit, OutputReachesTheReaderWhole)
{
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        std::fflush(stdout);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // More than a pipe holds: the end is written while the reader reads,
            // and the last part sits in the stream's buffer until the exit.
            for (int line = 0; line < 20000; ++line)
                std::printf("line %05d of the answer\n", line);
            std::printf("last");
            exitLeavingMemory(status);
        }
        close(out[1]);
        std::string read;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{out[0], POLLIN, 0};
            if (poll(&entry, 1, 1000) <= 0)
                continue;
            char buffer[65536];
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got > 0)
                read.append(buffer, std::size_t(got));
            else
                ended = got == 0;
        }
        close(out[0]);
        EXPECT_TRUE(ended);
        int waited = 0;
        ASSERT_EQ(waitpid(child, &waited, 0), child);
        ASSERT_TRUE(WIFEXITED(waited));
        EXPECT_EQ(WEXITSTATUS(waited), status);
        EXPECT_EQ(read.size(), std::size_t(20000 * 25 + 4));
        EXPECT_EQ(read.substr(0, 24), "line 00000 of the answer");
        EXPECT_EQ(read.substr(read.size() - 29), "line 19999 of the answer\nlast");
    }
}
