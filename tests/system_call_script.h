// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system calls of Tikomar's own code, caught with the linker's --wrap (see tests/
// CMakeLists.txt) so that a test can stop a recording at any of them: the process killed there,
// or the call failing. Included by one source file of each such test.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the wrapped calls do while a rewrite runs.
struct Script {
    bool armed = false;
    bool refuseUnnamed = false; // as a network file system refuses O_TMPFILE
    int stopAt = 0;             // the step, counted from 1, that crashes or fails; 0 for none
    bool crash = false;         // kill the process there rather than fail the call
    std::vector<std::string> steps;
    int error = ENOSPC; // what the failing call says
    // Done at the step stopAt instead of crashing or failing, as another machine would meanwhile;
    // its own calls are not steps.
    std::function<void()> meanwhile;
};
Script script;

// Records a step; true when the call must fail with ENOSPC. A crash kills the process there.
bool stopsAt(const char* step)
{
    if (!script.armed)
        return false;
    script.steps.emplace_back(step);
    if (int(script.steps.size()) != script.stopAt)
        return false;
    if (script.meanwhile) {
        script.armed = false;
        std::exchange(script.meanwhile, {})();
        script.armed = true;
        return false;
    }
    if (script.crash)
        ::kill(::getpid(), SIGKILL);
    errno = script.error;
    return true;
}

bool isNextStop()
{
    return script.armed && int(script.steps.size()) + 1 == script.stopAt;
}

} // namespace

extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* buffer, size_t size);
int __real_fchmod(int fd, mode_t mode);
int __real_fsync(int fd);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);
ssize_t __real_read(int fd, void* buffer, size_t size);

int __wrap_open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = va_arg(arguments, mode_t);
    va_end(arguments);
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (script.armed && unnamed && script.refuseUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const char* step = unnamed                 ? "create unnamed"
                       : (flags & O_CREAT)     ? "create named"
                       : (flags & O_DIRECTORY) ? "open folder"
                                               : "open";
    return stopsAt(step) ? -1 : __real_open(path, flags, mode);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t size)
{
    // A crash while writing leaves half of the bytes written.
    if (isNextStop() && script.crash)
        __real_write(fd, buffer, size / 2);
    return stopsAt("write") ? -1 : __real_write(fd, buffer, size);
}

int __wrap_fchmod(int fd, mode_t mode)
{
    return stopsAt("chmod") ? -1 : __real_fchmod(fd, mode);
}

int __wrap_fsync(int fd)
{
    struct stat status = {};
    ::fstat(fd, &status);
    return stopsAt(S_ISDIR(status.st_mode) ? "sync folder" : "sync file") ? -1 : __real_fsync(fd);
}

int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    return stopsAt("link") ? -1 : __real_linkat(fromFolder, from, toFolder, to, flags);
}

// A failed close still closes, as the real one does.
int __wrap_close(int fd)
{
    struct stat status = {};
    ::fstat(fd, &status);
    const bool fails = stopsAt(S_ISDIR(status.st_mode) ? "close folder" : "close file");
    const int closed = __real_close(fd);
    if (!fails)
        return closed;
    errno = script.error;
    return -1;
}

int __wrap_rename(const char* from, const char* to)
{
    return stopsAt("rename") ? -1 : __real_rename(from, to);
}

int __wrap_unlink(const char* path)
{
    return stopsAt("unlink") ? -1 : __real_unlink(path);
}

ssize_t __wrap_read(int fd, void* buffer, size_t size)
{
    return stopsAt("read") ? -1 : __real_read(fd, buffer, size);
}
}
