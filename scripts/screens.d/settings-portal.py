#!/usr/bin/env python3
# A stand-in for the desktop's settings portal on the session bus, for the
# screens fragments: answers org.freedesktop.appearance color-scheme with the
# number given (1 dark, 2 light, 0 no preference) and touches the file given
# as its second argument once it owns the portal's name.
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

scheme = int(sys.argv[1])
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


class Settings(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Settings", in_signature="ss", out_signature="v")
    def Read(self, group, key):
        if group == "org.freedesktop.appearance" and key == "color-scheme":
            return dbus.UInt32(scheme, variant_level=1)
        raise dbus.exceptions.DBusException("no such setting", name="org.freedesktop.portal.Error.NotFound")


Settings(bus, "/org/freedesktop/portal/desktop")
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
if len(sys.argv) > 2:
    open(sys.argv[2], "w").close()
GLib.MainLoop().run()
