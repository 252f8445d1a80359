// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Work that could hang for ever (a FIFO opened the blocking way) or fill the memory (a device
// read to its end), run where it cannot take the test down with it.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// The address sanitizer reserves terabytes of address space for its shadow memory at start: a
// cap on the address space leaves it no room. Under it, the time cap alone ends a read that runs
// away.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool addressSpaceCapped = false;
#else
inline constexpr bool addressSpaceCapped = true;
#endif

// Runs `work` in a child process with a gigabyte of address space, where it can be capped; true
// when it returned true within five seconds.
template <typename Work> bool endsInTime(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if constexpr (addressSpaceCapped) {
            const rlimit memory = {rlim_t(1) << 30, rlim_t(1) << 30};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        ::_exit(work() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
        ::usleep(50'000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return false;
}
