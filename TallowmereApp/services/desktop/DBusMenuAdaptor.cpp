// DBusMenuAdaptor: the protocol's calls handed to the exporter.
#include "desktop/DBusMenuAdaptor.h"

#include "desktop/DBusMenuExporter.h"

#include <QGuiApplication>

// Being a child of the exporter, the adaptor is found by QtDBus when the exporter is registered,
// and is deleted with it. The types are registered first because QtDBus can't marshal a custom
// type it doesn't know.
DBusMenuAdaptor::DBusMenuAdaptor(DBusMenuExporter& exporter) : QDBusAbstractAdaptor(&exporter), m_exporter(exporter) {
    DBusMenuLayoutItem::registerType();
    DBusMenuItemProperties::registerType();
    DBusMenuEvent::registerType();
    connect(&exporter, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
}

QString DBusMenuAdaptor::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                DBusMenuLayoutItem& layout) {
    return m_exporter.layout(parentId, recursionDepth, propertyNames, layout);
}

QList<DBusMenuItemProperties> DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                                  const QStringList& propertyNames) {
    return m_exporter.groupProperties(ids, propertyNames);
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name) {
    return QDBusVariant(m_exporter.property(id, name));
}

// The call has no reply value, so whether the entry was known is dropped here; EventGroup is the
// variant that reports it.
void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    m_exporter.event(id, eventId);
}

// Known entries are acted on even when others in the list are not: events for 3 and 99, with 99
// gone, handle 3 and return [99].
QList<int> DBusMenuAdaptor::EventGroup(const QList<DBusMenuEvent>& events) {
    QList<int> unknown;
    for (const DBusMenuEvent& event : events)
        if (!m_exporter.event(event.id, event.eventId)) unknown << event.id;
    return unknown;
}

bool DBusMenuAdaptor::AboutToShow(int id) {
    return m_exporter.aboutToShow(id);
}

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    QList<int> updates;
    idErrors.clear();
    for (const int id : ids) {
        // Asked first because aboutToShow answers an unknown entry with a D-Bus error, which would
        // replace the reply for the whole group.
        if (!m_exporter.knows(id)) {
            idErrors << id;
            continue;
        }
        // Only entries whose preparation announced a layout change are listed; the desktop reads
        // those again.
        if (m_exporter.aboutToShow(id)) updates << id;
    }
    return updates;
}
