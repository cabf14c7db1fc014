#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up notification on X11, as a launcher sees it: the desktop entry says
StartupNotify=true, so the launcher shows its busy feedback and hands the program a
DESKTOP_STARTUP_ID; the feedback ends when the program sends "remove: ID=..." to the root
window, which Qt's X11 plugin does when it maps the first window. Read here as a launcher's
monitor reads it, from the messages on the root window."""

import ctypes
import ctypes.util

import harness
from harness import State, has_state

STARTUP_ID = "e2e-launcher/calcolatrice/4242-0-test_TIME0"

_PROPERTY_CHANGE_MASK = 1 << 22
_CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class StartupMonitor:
    """Collects the start-up messages sent to the root window of an X display: a message comes
    in 20-byte pieces, the first of type _NET_STARTUP_INFO_BEGIN, up to a closing NUL."""

    def __init__(self, display_name):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XInternAtom.restype = ctypes.c_ulong
        self._x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self._x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self._x.XPending.argtypes = [ctypes.c_void_p]
        self._x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._display = self._x.XOpenDisplay(display_name.encode())
        if not self._display:
            raise AssertionError(f"cannot open the X display {display_name}")
        self._begin = self._x.XInternAtom(self._display, b"_NET_STARTUP_INFO_BEGIN", False)
        self._more = self._x.XInternAtom(self._display, b"_NET_STARTUP_INFO", False)
        self._x.XSelectInput(self._display, self._x.XDefaultRootWindow(self._display),
                             _PROPERTY_CHANGE_MASK)
        self._x.XSync(self._display, False)
        self._pending = {}
        self.messages = []

    def close(self):
        self._x.XCloseDisplay(self._display)

    def poll(self):
        """Reads what has arrived; the complete messages so far."""
        # A round trip first: every event the server made before it is then here to read.
        self._x.XSync(self._display, False)
        event = _Event()
        while self._x.XPending(self._display):
            self._x.XNextEvent(self._display, ctypes.byref(event))
            message = event.xclient
            if event.type != _CLIENT_MESSAGE or message.format != 8:
                continue
            if message.message_type == self._begin:
                self._pending[message.window] = b""
            elif message.message_type != self._more or message.window not in self._pending:
                continue
            piece = bytes(message.data)[:20]
            text = self._pending[message.window] + piece.split(b"\0", 1)[0]
            if b"\0" in piece:
                self.messages.append(text.decode(errors="replace"))
                del self._pending[message.window]
            else:
                self._pending[message.window] = text
        return self.messages


class StartupNotificationTest(harness.DesktopTestCase):
    def test_window_map_ends_the_launch_feedback(self):
        monitor = StartupMonitor(self.desktop.env["DISPLAY"])
        self.addCleanup(monitor.close)
        app = self.desktop.start_app(env={"DESKTOP_STARTUP_ID": STARTUP_ID})
        self.addCleanup(app.process.stop)
        self.assertTrue(has_state(app.window, State.SHOWING))

        def removed():
            return [m for m in monitor.poll() if m.startswith("remove:")]
        messages = harness.wait_for(removed, "the start-up notification's end")
        # The id as the launcher gave it, quoted or not (both are valid).
        self.assertEqual(messages[0].split("ID=", 1)[1].strip('"'), STARTUP_ID)
        # It is ended once, not again for the error box or any later window.
        app.set_field("Edit1", "x")
        app.press("Addiz")
        app.error_box().click_ok()
        self.assertEqual(len(removed()), 1, monitor.messages)



if __name__ == "__main__":
    harness.main()
