// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Asks the window manager to close a window, as a taskbar or a window's close button does:
// _NET_CLOSE_WINDOW to the root window, which the manager turns into WM_DELETE_WINDOW for the
// program, as wmctrl -c does. xdotool's windowclose and windowkill destroy the window instead.
//   close_request WINDOW

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// Sent by a pager or a taskbar, in the words of the EWMH.
constexpr std::uint32_t sourceIndication = 2;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: close_request WINDOW\n", stderr);
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get())) {
        std::fputs("close_request: no X display\n", stderr);
        return 1;
    }
    constexpr char atomName[] = "_NET_CLOSE_WINDOW";
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 0, std::strlen(atomName), atomName),
        nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!atom || !screens.rem) {
        std::fputs("close_request: the display answers no atom or has no screen\n", stderr);
        return 1;
    }

    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom->atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = sourceIndication;
    xcb_send_event(connection.get(), 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    return xcb_flush(connection.get()) > 0 ? 0 : 1;
}
