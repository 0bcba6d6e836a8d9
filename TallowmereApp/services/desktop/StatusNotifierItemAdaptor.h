// The interface org.kde.StatusNotifierItem of the tray item: its properties
// (Id, Category, Status, Title, IconName, IconPixmap, ToolTip, Menu,
// ItemIsMenu), the desktop's calls (Activate, SecondaryActivate, ContextMenu,
// Scroll) and the change signals (NewIcon, NewStatus, NewToolTip, NewTitle).
// Everything is answered by the StatusNotifierItem that owns it. Main thread.
#pragma once

#include "desktop/StatusNotifierPixmap.h"
#include "desktop/StatusNotifierToolTip.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

class StatusNotifierItem;

class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QList<StatusNotifierPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyName)
    Q_PROPERTY(QList<StatusNotifierPixmap> OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyName)
    Q_PROPERTY(QList<StatusNotifierPixmap> AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyName)
    Q_PROPERTY(StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem& item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("tallowmere"); }
    QString title() const { return QStringLiteral("Tallow"); }
    QString status() const;
    int windowId() const { return 0; }
    QString iconThemePath() const { return {}; }
    QString iconName() const;
    QList<StatusNotifierPixmap> iconPixmap() const;
    QString emptyName() const { return {}; }
    QList<StatusNotifierPixmap> noPixmaps() const { return {}; }
    StatusNotifierToolTip toolTip() const;
    QDBusObjectPath menu() const;
    // A left click opens the item's own popup, not the menu.
    bool itemIsMenu() const { return false; }

    // Drops the pictures made for the last icon (a new one came).
    void forgetPixmaps() { m_pixmapsMade = false; }

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierItem& m_item;
    // The pictures are made once per icon, however often hosts read them.
    mutable QList<StatusNotifierPixmap> m_pixmaps;
    mutable bool m_pixmapsMade = false;
};
