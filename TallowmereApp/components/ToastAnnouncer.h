// Speaks the toast presenter's messages through the accessibility bridge.
// A plain alert carries no text, and the Linux bridge (AT-SPI) drops it, so
// the announcer is an accessible object of its own in the notification role
// whose name is the latest message: each announcement changes that name
// (AT-SPI "object:property-change:accessible-name") and shows the object
// again ("object:state-changed:showing"), which is how screen readers learn
// of desktop notifications and read them out. It needs no window, so a
// message is spoken even when no view shows toasts. GUI thread.
#pragma once

#include <QObject>
#include <QString>

class ToastAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit ToastAnnouncer(QObject* parent = nullptr);
    ~ToastAnnouncer() override;

    void announce(const QString& message);
    // The message last announced: the accessible object's name.
    QString message() const { return m_message; }
    bool isShowing() const { return m_showing; }

private:
    QString m_message;
    bool m_showing = false;
};
