// The accessible object that carries toast messages to screen readers.
#include "components/ToastAnnouncer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>

namespace {

// Holds no state of its own: name and visibility are read from the announcer at each query, so a
// client that reacts to an event sees the values set just before it.
class AnnouncerAccessible : public QAccessibleObject {
public:
    explicit AnnouncerAccessible(ToastAnnouncer* announcer) : QAccessibleObject(announcer) {}
    // The announcer belongs to no window, so it hangs directly under the application object in the
    // accessible tree.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name || t == QAccessible::Description ? announcer()->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !announcer()->isShowing();
        s.offscreen = !announcer()->isShowing();
        return s;
    }

private:
    ToastAnnouncer* announcer() const { return static_cast<ToastAnnouncer*>(object()); }
};

// Qt offers each factory the class name of the queried object, and null means that this factory
// does not handle it. The string must match the class name in the meta-object, so renaming the
// class means changing it here too.
QAccessibleInterface* announcerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("ToastAnnouncer") && object)
        return new AnnouncerAccessible(static_cast<ToastAnnouncer*>(object));
    return nullptr;
}

} // namespace

ToastAnnouncer::ToastAnnouncer(QObject* parent) : QObject(parent) {
    // The static runs its initialiser once per process, so further announcers do not install the
    // factory again. It happens in the constructor, before announce() can raise an event that
    // needs the interface.
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("toastAnnouncer"));
}

ToastAnnouncer::~ToastAnnouncer() = default;

void ToastAnnouncer::announce(const QString& message) {
    if (message.isEmpty())
        return;
    // The same text twice still speaks twice: hide, then show with the name.
    if (m_showing) {
        // The flag changes before the event goes out, so a client that answers by reading the
        // state finds the object hidden.
        m_showing = false;
        QAccessibleEvent hide(this, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hide);
    }
    // The order matters: the new name is stored and reported before the object shows. Announcing
    // "Copied" twice sends name, show, then hide, name, show.
    m_message = message;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    m_showing = true;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
