// SettingsPane: heading, scrolling column, highlight and reveal scrolling.
#include "settings/SettingsPane.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/PlatformFlags.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsText.h"
#include "settings/SettingsToggleRow.h"

#include <QPointer>
#include <algorithm>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

SettingsPane::SettingsPane(SettingsTab tab, SettingsContext& context, QWidget* parent)
    : QScrollArea(parent), m_tab(tab), m_context(context), m_column(new QWidget(this)),
      m_inner(new QWidget(m_column)), m_scroll(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("settingsPane.") + SettingsTabs::rawValue(tab));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Rows that cannot shrink further at the least window size stay
    // reachable: the bar shows only then.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page paints the canvas behind the pane.
    viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    // The column takes the width up to 640 and stands centred; the room left
    // over goes to the two sides.
    auto* outer = new QVBoxLayout(m_column);
    m_outer = outer;
    outer->setContentsMargins(32, 24, 32, 40);
    outer->setSpacing(0);
    auto* centred = new QHBoxLayout;
    centred->setSpacing(0);
    centred->addStretch(1);
    centred->addWidget(m_inner, 1000);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);
    m_inner->setMaximumWidth(maxColumnWidth);
    m_inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout = new QVBoxLayout(m_inner);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(24);

    auto* heading = new QWidget(m_inner);
    heading->setObjectName(QStringLiteral("settingsPaneHeading"));
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(2, 0, 0, 0);
    headingLayout->setSpacing(4);
    const QString title = StringTable::localized(SettingsTabs::title(tab));
    const QString subtitle = StringTable::localized(SettingsTabs::subtitle(tab));
    headingLayout->addWidget(new SettingsText(title, AppTypography::system(17, QFont::DemiBold),
                                              SystemColors::primary(), 1.0, SettingsText::Lines::wrap, heading));
    headingLayout->addWidget(new SettingsText(subtitle, AppTypography::system(12), SystemColors::secondary(), 1.0,
                                              SettingsText::Lines::wrap, heading));
    heading->setAccessibleName(title + QStringLiteral(", ") + subtitle);
    m_layout->addWidget(heading);
    setWidget(m_column);

    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
}

void SettingsPane::resizeEvent(QResizeEvent* event)
{
    // A narrow pane (the least window, both sidebars shown) gives its side
    // margins to the rows.
    const int side = viewport()->width() < narrowWidth ? 16 : 32;
    if (m_outer->contentsMargins().left() != side) m_outer->setContentsMargins(side, 24, side, 40);
    QScrollArea::resizeEvent(event);
}

void SettingsPane::addSection(QWidget* section)
{
    section->setParent(m_inner);
    m_layout->addWidget(section);
}

void SettingsPane::reload()
{
    for (SettingsToggleRow* row : m_column->findChildren<SettingsToggleRow*>()) row->refresh();
}

SettingsAnchor* SettingsPane::anchor(const QString& entryId) const
{
    for (SettingsAnchor* anchor : m_column->findChildren<SettingsAnchor*>())
        if (anchor->entryId() == entryId && !anchor->isHidden()) return anchor;
    return nullptr;
}

void SettingsPane::setHighlight(const std::optional<QString>& entryId)
{
    const bool changed = entryId != m_highlight;
    m_highlight = entryId;
    for (SettingsAnchor* anchor : m_column->findChildren<SettingsAnchor*>())
        anchor->setHighlighted(entryId && anchor->entryId() == *entryId);
    // Clearing the highlight never scrolls; a value that did not change
    // does not scroll again.
    if (changed && entryId && isVisible()) scrollToEntry(*entryId);
}

void SettingsPane::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // A pane made for a reveal scrolls its row into view as it comes on screen.
    if (!m_scrolledOnShow && m_highlight) scrollToEntry(*m_highlight);
    m_scrolledOnShow = true;
}

void SettingsPane::scrollToEntry(const QString& entryId)
{
    QPointer<SettingsPane> self = this;
    // After the pane has laid out its rows.
    QTimer::singleShot(0, this, [self, entryId] {
        if (!self) return;
        SettingsAnchor* row = self->anchor(entryId);
        if (!row) return;
        self->m_column->layout()->activate();
        const QPoint centre = row->mapTo(self->m_column, row->rect().center());
        QScrollBar* bar = self->verticalScrollBar();
        const int target = std::clamp(centre.y() - self->viewport()->height() / 2, bar->minimum(), bar->maximum());
        const bool reduce = PlatformFlags::shared().reduceMotion();
        self->m_scrollMotion = reduce ? StudioAnimation::easeOutFor(0.05, 0.05, true)
                                      : StudioAnimation::spring(0.28, 0.86);
        self->m_scrollTarget = target;
        self->m_scroll->stop();
        self->m_scroll->setStartValue(bar->value());
        self->m_scroll->setEndValue(target);
        self->m_scroll->setDuration(std::max(1, self->m_scrollMotion.milliseconds()));
        self->m_scroll->setEasingCurve(self->m_scrollMotion.curve);
        self->m_scroll->start();
    });
}
