// The interface com.canonical.dbusmenu (version 3) of an exported menu: the
// layout, the entries' properties, events and "about to show". Everything is
// answered by the DBusMenuExporter that owns it. Main thread.
#pragma once

#include "desktop/DBusMenuEvent.h"
#include "desktop/DBusMenuItemProperties.h"
#include "desktop/DBusMenuLayoutItem.h"

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QStringList>

class DBusMenuExporter;

// QtDBus builds the bus interface from this class's meta-object: the properties, public slots and
// signals are what the desktop sees, so their names, argument types and order are part of the
// protocol.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    explicit DBusMenuAdaptor(DBusMenuExporter& exporter);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    // The returned revision is the first value of the reply and `layout`, a non-const reference,
    // the second.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, DBusMenuLayoutItem& layout);
    QList<DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<DBusMenuEvent>& events);
    bool AboutToShow(int id);
    // Replies with the entries to read again, then through `idErrors` with the unknown ones.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    // Relayed from the exporter's layoutUpdated; a `parent` of 0 means the whole menu.
    void LayoutUpdated(uint revision, int parent);

private:
    // Stays valid for the adaptor's life, since the exporter is its parent.
    DBusMenuExporter& m_exporter;
};
