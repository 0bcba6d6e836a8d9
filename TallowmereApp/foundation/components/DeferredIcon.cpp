// DeferredIcon: every call goes to the icon, made at the first one.
#include "components/DeferredIcon.h"

#include <QPainter>

QIcon DeferredIcon::make(std::function<QIcon()> make)
{
    return QIcon(new DeferredIcon(std::make_shared<Source>(Source{std::move(make), std::nullopt})));
}

QIcon& DeferredIcon::icon() const
{
    if (!m_source->icon) {
        m_source->icon = m_source->make ? m_source->make() : QIcon();
        m_source->make = nullptr;
    }
    return *m_source->icon;
}

void DeferredIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QPixmap DeferredIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QPixmap DeferredIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return icon().pixmap(size, scale, mode, state);
}

QList<QSize> DeferredIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QIconEngine* DeferredIcon::clone() const
{
    return new DeferredIcon(m_source);
}

QString DeferredIcon::key() const
{
    return QStringLiteral("DeferredIcon");
}
