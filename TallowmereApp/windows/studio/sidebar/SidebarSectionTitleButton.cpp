// SidebarSectionTitleButton: see SidebarSectionTitleButton.h.
#include "studio/sidebar/SidebarSectionTitleButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "studio/sidebar/SidebarRowAccessible.h"

#include <QPainter>

namespace {
// Shared by sizeHint and paintEvent, so the title is measured in the font it is drawn in.
QFont titleFont()
{
    return AppTypography::system(11, QFont::DemiBold);
}
} // namespace

SidebarSectionTitleButton::SidebarSectionTitleButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    SidebarRowAccessible::install();
    // The button's text stays the untranslated title, the key that shownTitle looks up at each
    // use.
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(shownTitle());
}

QString SidebarSectionTitleButton::shownTitle() const
{
    return StringTable::localized(text());
}

// Called by whoever owns the fold: a click alone does not change the state here. The description
// is set again because it names the next click's effect, which flips with the state.
void SidebarSectionTitleButton::setExpanded(bool expanded)
{
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    setAccessibleDescription(accessibleHint());
    update();
}

QString SidebarSectionTitleButton::accessibleValue() const
{
    return StringTable::localized(m_expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
}

QString SidebarSectionTitleButton::accessibleHint() const
{
    return StringTable::localized(m_expanded ? QStringLiteral("Collapses the section")
                                             : QStringLiteral("Expands the section"));
}

QSize SidebarSectionTitleButton::sizeHint() const
{
    // Rounds up and adds a pixel so that fractional text widths don't cause the title to be cut at
    // its preferred size: 41.3 becomes 43.
    const QFontMetricsF metrics(titleFont());
    return {int(std::ceil(metrics.horizontalAdvance(shownTitle()))) + 1, int(std::ceil(metrics.height()))};
}

QSize SidebarSectionTitleButton::minimumSizeHint() const
{
    // A minimum width of zero lets the header squeeze the title, which paintEvent then shortens
    // with an ellipsis; the height stays fixed.
    return {0, sizeHint().height()};
}

void SidebarSectionTitleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont font = titleFont();
    painter.setFont(font);
    painter.setPen(ComponentPainter::color(Tokens::tokenTextSection()));
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(font).elidedText(shownTitle(), Qt::ElideRight, width()));
}
