// Speaks the toast presenter's messages through the accessibility bridge.
// A plain alert carries no text, and the Linux bridge (AT-SPI) drops it, so
// every message becomes an accessible object of its own in the notification
// role, named with the message: it is announced with a name change (AT-SPI
// "object:property-change:accessible-name") and by showing
// ("object:state-changed:showing"), which is how screen readers learn of
// desktop notifications and read them out. AT-SPI events carry no text (a
// reader asks the object for its name afterwards), so each message keeps
// its own object: a second message a moment later cannot change what the
// first one says. The last few stay alive for readers that ask late. It
// needs no window, so a message is spoken even when no view shows toasts.
// GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <deque>

class ToastAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit ToastAnnouncer(QObject* parent = nullptr);
    ~ToastAnnouncer() override;

    static constexpr int kept = 16;

    void announce(const QString& message);
    // The message last announced.
    QString message() const;
    // The accessible objects of the latest messages, oldest first.
    const std::deque<QObject*>& announcements() const { return m_announcements; }

private:
    std::deque<QObject*> m_announcements;
};
