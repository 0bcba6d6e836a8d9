// Shows a QMenu to the desktop over com.canonical.dbusmenu, for the tray
// item's right-click menu on hosts that draw menus themselves: every action
// (and the actions of its submenus) becomes an entry with a number that
// stays while the action lives, its label, its enabled and visible state,
// its check state and its shortcut. A change of the menu (actions added,
// removed or changed) is announced once per turn of the event loop with a
// new layout revision; the desktop's "about to show" lets the menu rebuild
// itself first (QMenu::aboutToShow); a click triggers the action after the
// call is answered. DBusMenuAdaptor answers the calls. Main thread.
#pragma once

#include "desktop/DBusMenuItemProperties.h"
#include "desktop/DBusMenuLayoutItem.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class DBusMenuAdaptor;
class QAction;
class QMenu;
class QTimer;

class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    // Exports at `path` on `bus` from now until destruction; the menu may
    // come later (setMenu) and is never owned.
    DBusMenuExporter(const QDBusConnection& bus, const QString& path, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    void setMenu(QMenu* menu);
    QMenu* menu() const { return m_menu; }
    const QString& path() const { return m_path; }
    uint revision() const { return m_revision; }

    // Whether `id` names the menu (0) or one of its entries now.
    bool knows(int id) const;

    // The calls of com.canonical.dbusmenu, answered for DBusMenuAdaptor. An
    // unknown entry is answered with an error when the call came over the bus.
    uint layout(int parentId, int depth, const QStringList& names, DBusMenuLayoutItem& out);
    QList<DBusMenuItemProperties> groupProperties(const QList<int>& ids, const QStringList& names);
    QVariant property(int id, const QString& name);
    // Whether the entry was known.
    bool event(int id, const QString& eventId);
    // Whether the layout changed on the way (the desktop then reads it again).
    bool aboutToShow(int id);

    // The properties of one action, all or those named.
    static QVariantMap propertiesOf(const QAction& action, const QStringList& names = {});
    // A title with Qt's mnemonic marks ("&Open") in the menu protocol's
    // ("_Open"); a literal underscore doubled.
    static QString label(const QString& text);
    // A key sequence as the protocol's lists of key names
    // ({{"Control", "q"}}); empty for none.
    static QList<QStringList> shortcut(const QKeySequence& sequence);

Q_SIGNALS:
    void layoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int idOf(QAction* action);
    // The menu an entry opens: the root menu for 0, an action's submenu.
    QMenu* menuOf(int id) const;
    DBusMenuLayoutItem build(int id, QMenu* menu, int depth, const QStringList& names);
    void watch(QMenu* menu);
    void changed();
    // Announces the pending change now; whether there was one.
    bool flush();
    void refuse(int id);

    QDBusConnection m_bus;
    QString m_path;
    DBusMenuAdaptor* m_adaptor;
    QPointer<QMenu> m_menu;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    int m_nextId = 1;
    uint m_revision = 1;
    bool m_dirty = false;
    QTimer* m_announce;
};
