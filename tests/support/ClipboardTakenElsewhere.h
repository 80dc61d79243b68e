#pragma once
// The clipboard refused to this program, as a user meets it under X: another
// program copied after this one last heard from the server. Qt then only
// warns ("Cannot set X11 selection owner"); a copy must be said refused.
// Needs an X server and xcb (link PkgConfig xcb).

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Another program on the display that copied and then closed: the selection
// has no owner, so nothing waits on one to answer, yet the server keeps the
// time of that copy and refuses an owner older than it.
struct ClipboardTakenElsewhere
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0;

    // The X time this program last saw: Qt takes the clipboard with it.
    static xcb_timestamp_t appTime(QWindow* window)
    {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        return xcb_timestamp_t(quintptr(native->nativeResourceForScreen("apptime", window->screen())));
    }

    ~ClipboardTakenElsewhere()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    xcb_timestamp_t serverTime()
    {
        const xcb_atom_t name = XCB_ATOM_WM_NAME;
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, name, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection);
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_wait_for_event(connection), &free);
            if (!event)
                return 0;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
        }
    }

    // Taken at a server time later than `after`, as a user's copy in the
    // other program would be.
    bool take(xcb_timestamp_t after)
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr), &free);
        if (!atom)
            return false;
        clipboard = atom->atom;
        // The server counts milliseconds: a few round trips pass the next one.
        xcb_timestamp_t now = serverTime();
        for (int i = 0; i < 100000 && now != 0 && now <= after; ++i)
            now = serverTime();
        if (now <= after)
            return false;
        xcb_set_selection_owner(connection, window, clipboard, now);
        if (ownerNow() != window)
            return false;
        // Gone by the time the answer comes, before this process asks.
        xcb_destroy_window(connection, window);
        return ownerNow() == XCB_NONE;
    }

    xcb_window_t ownerNow()
    {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr), &free);
        return owner ? owner->owner : xcb_window_t(~0u);
    }
};

