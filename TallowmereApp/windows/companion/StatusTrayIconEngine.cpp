// StatusTrayIconEngine: the drawn pixmaps under a theme name.
#include "companion/StatusTrayIconEngine.h"

#include <QPainter>

StatusTrayIconEngine::StatusTrayIconEngine(QIcon pixmaps, QString name)
    : m_pixmaps(std::move(pixmaps)), m_name(std::move(name)) {}

void StatusTrayIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    m_pixmaps.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap StatusTrayIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // QIcon picks the nearest of its pixmaps and scales down but not up, so a request above the
    // largest one returns a smaller pixmap than asked for.
    return m_pixmaps.pixmap(size, mode, state);
}

QList<QSize> StatusTrayIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return m_pixmaps.availableSizes(mode, state);
}
