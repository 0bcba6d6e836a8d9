#include "studio/sidebar/SidebarAllTagsButton.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int tagsHorizontalInset = 10;
constexpr int tagsVerticalInset = 4;
constexpr int chevronBox = 22;
constexpr int tagsSpacing = 10;
constexpr int lineMinimumHeight = 32;

QFont tagsTitleFont() { return AppTypography::system(13); }
QFont countFont() { return AppTypography::metadata(); }
} // namespace

SidebarAllTagsButton::SidebarAllTagsButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("allTagsButton"));
    setFocusPolicy(Qt::NoFocus);
    setText(StringTable::localized(QStringLiteral("All Tags")));
    setAccessibleName(text());
    setAccessibleDescription(accessibilityValue());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarAllTagsButton::setExpanded(bool expanded)
{
    m_expanded = expanded;
    setAccessibleDescription(accessibilityValue());
    update();
}

void SidebarAllTagsButton::setTagCount(long long count)
{
    m_count = count;
    update();
}

QString SidebarAllTagsButton::accessibilityValue() const
{
    return StringTable::localized(m_expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
}

QSize SidebarAllTagsButton::sizeHint() const
{
    const int line = qMax(QFontMetrics(tagsTitleFont()).height(), QFontMetrics(countFont()).height());
    return {200, qMax(lineMinimumHeight, line + 2 * tagsVerticalInset)};
}

void SidebarAllTagsButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect line = rect().adjusted(tagsHorizontalInset, tagsVerticalInset, -tagsHorizontalInset, -tagsVerticalInset);

    const QString chevron = m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    const QPixmap mark =
        SymbolIcons::pixmap(chevron, 10, Tokens::tokenIconMono().current(), devicePixelRatioF());
    const QSizeF markSize = QSizeF(mark.size()) / mark.devicePixelRatio();
    painter.drawPixmap(QPointF(line.left() + (chevronBox - markSize.width()) / 2,
                               line.center().y() + 0.5 - markSize.height() / 2),
                       mark);

    const QString count = QString::number(m_count);
    painter.setFont(countFont());
    const int countWidth = painter.fontMetrics().horizontalAdvance(count);
    const QRect countRect(line.right() - countWidth + 1, line.top(), countWidth, line.height());
    painter.setPen(Tokens::tokenTextSection().current());
    painter.drawText(countRect, Qt::AlignVCenter | Qt::AlignRight, count);

    painter.setFont(tagsTitleFont());
    painter.setPen(SystemColors::primary().current());
    const int titleLeft = line.left() + chevronBox + tagsSpacing;
    const QRect titleRect(titleLeft, line.top(), qMax(0, countRect.left() - tagsSpacing - titleLeft), line.height());
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, titleRect.width()));
}
