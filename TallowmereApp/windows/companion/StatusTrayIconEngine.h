// The tray item's picture with a theme name: the drawn pixmaps (18 and 36
// pixels, every state of the item) for hosts that take pixmaps, and the
// application's icon name ("tallowmere", the SVG installed in the hicolor
// theme) for hosts that draw the item from the icon theme at their own size.
// The name is given only while the item shows its plain picture, so a host
// that prefers names never hides the progress, pause or update marks.
#pragma once

#include <QIcon>
#include <QIconEngine>

class StatusTrayIconEngine : public QIconEngine {
public:
    StatusTrayIconEngine(QIcon pixmaps, QString name);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override { return m_name; }
    QIconEngine* clone() const override { return new StatusTrayIconEngine(m_pixmaps, m_name); }

private:
    QIcon m_pixmaps;
    QString m_name;
};
