#!/usr/bin/env python3
# An AT-SPI client, as a screen reader is one: it registers for name changes
# and "showing" state changes with the accessibility registry and prints one
# line per event it receives: "<event type>\t<role>\t<name>". It prints
# "ready" once registered and stops after the number of seconds given.
import sys

try:
    import pyatspi
    from gi.repository import GLib
except Exception as error:  # the scenario turns this into a skip
    print("unavailable\t%s" % error, flush=True)
    sys.exit(3)


def heard(event):
    try:
        source = event.source
        name = source.name or ""
        role = source.getRoleName()
    except Exception as error:
        print("error\t%s\t%s" % (event.type, error), flush=True)
        return
    print("%s\t%s\t%s" % (event.type, role, name.replace("\n", " ")), flush=True)


def ready():
    print("ready", flush=True)
    return False


def stop():
    pyatspi.Registry.stop()
    return False


pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name", "object:state-changed:showing")
GLib.timeout_add(0, ready)
GLib.timeout_add_seconds(int(sys.argv[1]) if len(sys.argv) > 1 else 60, stop)
pyatspi.Registry.start()
