// A watch of one property of the X11 root window: every change of it (a new
// value or its removal) reaches `changed` with the value the property holds
// as the change is handled. The one place the application asks the X server
// for the root window's property changes; the panel follows virtual desktop
// switches through it and the settle probe of driven runs reads its tokens.
// Without the xcb platform (Wayland, offscreen) it watches nothing and says
// why. Main thread only; a handful of instances per run.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <functional>

class RootPropertyWatch final : public QAbstractNativeEventFilter {
public:
    enum class State { Watching, NoXServer, NoAtom };

    // Starts watching the root window's property `name`. `changed` runs
    // inside the event's handling, before the events after it; it gets the
    // property's value (at most 256 bytes), empty once the property is gone.
    RootPropertyWatch(const QByteArray& name, std::function<void(const QByteArray& value)> changed);
    ~RootPropertyWatch() override;
    RootPropertyWatch(const RootPropertyWatch&) = delete;
    RootPropertyWatch& operator=(const RootPropertyWatch&) = delete;

    State state() const { return m_state; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(const QByteArray&)> m_changed;
    unsigned m_root = 0;
    unsigned m_atom = 0;
    State m_state = State::NoXServer;
};
