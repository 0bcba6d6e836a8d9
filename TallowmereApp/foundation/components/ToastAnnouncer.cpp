// The accessible objects that carry toast messages to screen readers.
#include "components/ToastAnnouncer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>

namespace {

// One message, as an object the accessibility bridge can name.
class ToastAnnouncement : public QObject {
    Q_OBJECT
public:
    ToastAnnouncement(const QString& message, QObject* parent) : QObject(parent), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class AnnouncementAccessible : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(ToastAnnouncement* announcement) : QAccessibleObject(announcement) {}
    // The factory below makes no interface for the announcer, the QObject parent, so each message
    // hangs directly under the application's.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name || t == QAccessible::Description
                   ? static_cast<ToastAnnouncement*>(object())->message()
                   : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

// Returning null for other classes lets Qt go on to its other factories. Qt keeps and later
// deletes the interface returned here.
QAccessibleInterface* announcementFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("ToastAnnouncement") && object)
        return new AnnouncementAccessible(static_cast<ToastAnnouncement*>(object));
    return nullptr;
}

} // namespace

ToastAnnouncer::ToastAnnouncer(QObject* parent) : QObject(parent) {
    // Qt's factory list is global to the process, so the static registers the function once,
    // however many announcers are made.
    static const bool installed = [] {
        QAccessible::installFactory(announcementFactory);
        return true;
    }();
    (void)installed;
}

ToastAnnouncer::~ToastAnnouncer() = default;

QString ToastAnnouncer::message() const {
    return m_announcements.empty() ? QString()
                                   : static_cast<ToastAnnouncement*>(m_announcements.back())->message();
}

void ToastAnnouncer::announce(const QString& message) {
    // An empty message leaves the list alone, so `message` goes on returning the previous one.
    if (message.isEmpty())
        return;
    // The announcer is the parent, so the messages still held at its end are deleted with it.
    auto* announcement = new ToastAnnouncement(message, this);
    m_announcements.push_back(announcement);
    // The object already has its text and its place in the list when the events go out, so a
    // listener that queries it at once gets the message.
    QAccessibleEvent named(announcement, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // Recent messages stay alive so that a screen reader can still query them after the event. The
    // message that takes the list past `kept` pushes out the oldest.
    while (m_announcements.size() > size_t(kept)) {
        QObject* old = m_announcements.front();
        m_announcements.pop_front();
        // The hide event names the object, so it must be sent before the deletion.
        QAccessibleEvent hidden(old, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
        delete old;
    }
}

#include "ToastAnnouncer.moc"
