# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reading programs through AT-SPI, as a screen reader does: find a program by its process id,
a control by its role and accessible name, and read its text, states and place on screen.

The buses are found from the environment (DBUS_SESSION_BUS_ADDRESS, AT_SPI_BUS_ADDRESS), so
`use_session` must run before the first call when this process starts the session itself.
"""

import os
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import desktop  # noqa: E402

Role = Atspi.Role
State = Atspi.StateType


def use_session(session):
    """Reads programs of `session` from now on: its X display and its buses."""
    for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if name in session.env:
            os.environ[name] = session.env[name]
    if session.accessibility_bus:
        os.environ["AT_SPI_BUS_ADDRESS"] = session.accessibility_bus
    Atspi.set_timeout(5000, desktop.START_SECONDS * 1000)


def pump_events():
    """Delivers pending AT-SPI events to registered listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(predicate, what, timeout=desktop.WAIT_SECONDS):
    """Polls `predicate` until it returns a true value, which is returned; fails after `timeout`.

    An accessible object can vanish between two calls (a box closing, a window going away), so
    AT-SPI errors count as "not yet" until the deadline.
    """
    def pumped():
        pump_events()
        return predicate()
    return desktop.wait_until(pumped, what, timeout, retry_on=(GLib.Error,))


def text_of(accessible):
    return Atspi.Text.get_text(accessible, 0, -1)


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)


def center(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def extents(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def action_names(accessible):
    # get_action_name is deprecated in favour of a call this AT-SPI version does not have yet.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return [Atspi.Action.get_action_name(accessible, i)
                for i in range(Atspi.Action.get_n_actions(accessible))]


def do_action(accessible, name):
    """Invokes an accessible's action by name, as a screen reader does."""
    names = action_names(accessible)
    if name not in names:
        raise AssertionError(f"{accessible.get_name()!r} offers no {name!r} action: {names}")
    if not Atspi.Action.do_action(accessible, names.index(name)):
        raise AssertionError(f"{accessible.get_name()!r} refused its {name!r} action")


def children(accessible):
    # A child that goes away between the count and the read (a box closing) comes back as None.
    found = (accessible.get_child_at_index(i) for i in range(accessible.get_child_count()))
    return [child for child in found if child is not None]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def find(accessible, role, name):
    """The first descendant with `role` (one role or a tuple of them) and `name`, or None."""
    roles = role if isinstance(role, tuple) else (role,)
    for candidate in descendants(accessible):
        if candidate.get_role() in roles and candidate.get_name() == name:
            return candidate
    return None


def application(pid):
    """The program with process id `pid` on the accessibility bus, or None while it is not
    there."""
    for app in children(Atspi.get_desktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def role_named(nick):
    """The role that AT-SPI's own name `nick` gives, such as "push-button" or "dialog"."""
    # AT-SPI 2.56 calls the push button "button", and keeps PUSH_BUTTON as another name of it.
    role = getattr(Role, nick.replace("-", "_").upper(), None)
    if isinstance(role, Role):
        return role
    # The roles AT-SPI defines, not a range of numbers: newer ones leave gaps in it.
    for role in Role.__enum_values__.values():
        if role.value_nick == nick:
            return role
    raise ValueError(f"no accessible role is called {nick!r}")
