#!/usr/bin/env python3
# A stand-in for the desktop's settings portal on the session bus, for the
# end-to-end checks that switch the desktop between dark and light: answers
# org.freedesktop.appearance color-scheme (1 dark, 2 light), starting with the
# number given, and flips it, announcing SettingChanged, each time it gets
# SIGUSR1. Touches the file given as its second argument once it owns the
# portal's name.
import signal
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

    @dbus.service.method("org.freedesktop.portal.Settings", in_signature="ss", out_signature="v")
    def ReadOne(self, group, key):
        return self.Read(group, key)

    @dbus.service.signal("org.freedesktop.portal.Settings", signature="ssv")
    def SettingChanged(self, group, key, value):
        pass


settings = Settings(bus, "/org/freedesktop/portal/desktop")
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)


def flip():
    global scheme
    scheme = 2 if scheme == 1 else 1
    settings.SettingChanged("org.freedesktop.appearance", "color-scheme", dbus.UInt32(scheme, variant_level=1))
    return GLib.SOURCE_CONTINUE


GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, flip)
if len(sys.argv) > 2:
    open(sys.argv[2], "w").close()
GLib.MainLoop().run()
