// StudioTimeRangeMenu: see StudioTimeRangeMenu.h.
#include "studio/results/StudioTimeRangeMenu.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace {

constexpr double chevronSide = 10;
constexpr double spacing = 4;

QFont labelFont()
{
    return AppTypography::system(12, QFont::Medium);
}

} // namespace

StudioTimeRangeMenu::StudioTimeRangeMenu(StudioTimelineFilter selection,
                                         std::function<void(StudioTimelineFilter)> onSelect, QWidget* parent)
    : QToolButton(parent), m_selection(selection), m_onSelect(std::move(onSelect)), m_menu(new QMenu(this)),
      m_group(new QActionGroup(m_menu))
{
    setObjectName(QStringLiteral("timelineRangeMenu"));
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFont(labelFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(StringTable::localized(QStringLiteral("Time range for recent files")));
    m_menu->setTitle(StringTable::localized(QStringLiteral("Time Range")));
    // One of six, marked the way the window's other menus mark their choice.
    m_group->setExclusive(true);
    for (const StudioTimelineFilter window : StudioTimelineFilters::all) {
        QAction* action = m_menu->addAction(StudioTimelineFilters::label(window));
        action->setCheckable(true);
        action->setData(int(window));
        m_group->addAction(action);
        connect(action, &QAction::triggered, this, [this, window] { choose(window); });
    }
    setMenu(m_menu);
    showSelection();
}

void StudioTimeRangeMenu::setSelection(StudioTimelineFilter selection)
{
    m_selection = selection;
    showSelection();
}

void StudioTimeRangeMenu::choose(StudioTimelineFilter window)
{
    // The exclusive group has already moved the mark to the chosen item; the
    // menu shows the owner's window, so put it back first and let the owner
    // move it through setSelection.
    showSelection();
    if (m_onSelect) m_onSelect(window);
}

void StudioTimeRangeMenu::showSelection()
{
    const QString label = StudioTimelineFilters::label(m_selection);
    if (text() != label) {
        setText(label);
        setAccessibleName(label);
        updateGeometry();
    }
    for (QAction* action : m_menu->actions()) action->setChecked(action->data().toInt() == int(m_selection));
    update();
}

QSize StudioTimeRangeMenu::sizeHint() const
{
    const double width = ComponentPainter::textWidth(text(), labelFont()) + spacing + chevronSide;
    const double height = std::max(QFontMetricsF(labelFont()).height(), chevronSide);
    return {int(std::ceil(width)) + 2, int(std::ceil(height)) + 4};
}

void StudioTimeRangeMenu::paintEvent(QPaintEvent*)
{
    // Borderless: the label and the chevron, in the secondary colour, with
    // nothing of the style's button or menu indicator.
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = color(SystemColors::secondary(), isDown() ? 0.7 : 1.0);
    const double textWidth = ComponentPainter::textWidth(text(), labelFont());
    const double left = 1;
    ComponentPainter::text(painter, QRectF(left, 0, textWidth + 1, height()), text(), labelFont(), ink);
    symbol(painter, QStringLiteral("chevron.down"),
           QRectF(left + textWidth + spacing, (height() - chevronSide) / 2.0, chevronSide, chevronSide), chevronSide * 0.8,
           ink);
}
