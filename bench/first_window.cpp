// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program and ends it as soon as it maps its first window on the X display, so that
// timing this from outside gives the time from exec to the first window a user sees.
//   first_window PROGRAM [ARGUMENT ...]     (on a display of its own: any window counts; an
//                                            Xvfb started with -noreset, which takes a new
//                                            client at once after the last one left)

#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT ...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* display = xcb_connect(nullptr, nullptr);
    if (const int error = xcb_connection_has_error(display)) {
        std::fprintf(stderr, "%s: no X display (xcb error %d)\n", argv[0], error);
        return 1;
    }
    // Top-level windows are children of the root: their mapping is told to whoever listens
    // to the root's substructure. Listening starts before the program does.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(display)).data;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display, screen->root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(display);

    const pid_t program = fork();
    if (program == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 1;
    while (const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{
        xcb_wait_for_event(display), &std::free}) {
        if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
            status = 0;
            break;
        }
    }
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    xcb_disconnect(display);
    return status;
}
