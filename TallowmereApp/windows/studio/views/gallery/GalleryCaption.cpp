// GalleryCaption: the gallery's name and kind lines.
#include "studio/views/gallery/GalleryCaption.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "studio/views/gallery/GalleryRules.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont captionFont(double pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(int(pixels));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont GalleryCaption::kindFont() { return AppTypography::withTabularDigits(captionFont(11, QFont::Normal)); }

GalleryCaption::GalleryCaption(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("galleryCaption"));
    setFixedHeight(captionHeight);
    setAttribute(Qt::WA_TranslucentBackground);
}

void GalleryCaption::setRow(const ResultRow& row, const ShieldState& shield)
{
    const QString name = GalleryRules::nameLine(row, shield);
    const QString kind = GalleryRules::kindLine(row);
    if (name == m_name && kind == m_kind) return;
    m_name = name;
    m_kind = kind;
    setAccessibleName(m_name + QStringLiteral(", ") + m_kind);
    update();
}

void GalleryCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF room = QRectF(rect()).adjusted(sideInset, 0, -sideInset, 0);
    const QFont nameFont = captionFont(13, QFont::DemiBold);
    const QFont kindFont = GalleryCaption::kindFont();
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF kindMetrics(kindFont);
    // Both lines and the 2-point gap between them, centred in the height.
    const double total = nameMetrics.height() + 2 + kindMetrics.height();
    const double top = (height() - total) / 2;

    painter.setFont(nameFont);
    painter.setPen(SystemColors::primary().current());
    const QString name = nameMetrics.elidedText(m_name, Qt::ElideMiddle, room.width());
    painter.drawText(QRectF(room.left(), top, room.width(), nameMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, name);

    painter.setFont(kindFont);
    painter.setPen(SystemColors::secondary().current());
    const QString kind = kindMetrics.elidedText(m_kind, Qt::ElideRight, room.width());
    painter.drawText(QRectF(room.left(), top + nameMetrics.height() + 2, room.width(), kindMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, kind);
}
