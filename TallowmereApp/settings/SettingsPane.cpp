// SettingsPane: heading, scrolling column, highlight and reveal scrolling.
#include "settings/SettingsPane.h"

#include "settings/SettingsAnchor.h"
#include "settings/SettingsToggleRow.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

SettingsPane::SettingsPane(SettingsTab tab, SettingsContext& context, QWidget* parent)
    : QScrollArea(parent), m_tab(tab), m_context(context), m_column(new QWidget(this))
{
    setObjectName(QStringLiteral("settingsPane.") + SettingsTabs::rawValue(tab));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(32, 24, 32, 40);
    m_layout->setSpacing(24);
    auto* heading = new QWidget(m_column);
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(2, 0, 0, 0);
    headingLayout->setSpacing(4);
    headingLayout->addWidget(new QLabel(SettingsTabs::title(tab), heading));
    headingLayout->addWidget(new QLabel(SettingsTabs::subtitle(tab), heading));
    m_layout->addWidget(heading);
    m_layout->addStretch(1);
    setWidget(m_column);
}

void SettingsPane::addSection(QWidget* section) { m_layout->insertWidget(m_layout->count() - 1, section); }

void SettingsPane::reload()
{
    for (SettingsToggleRow* row : m_column->findChildren<SettingsToggleRow*>()) row->refresh();
}

SettingsAnchor* SettingsPane::anchor(const QString& entryId) const
{
    for (SettingsAnchor* anchor : m_column->findChildren<SettingsAnchor*>())
        if (anchor->entryId() == entryId) return anchor;
    return nullptr;
}

void SettingsPane::setHighlight(const std::optional<QString>& entryId)
{
    m_highlight = entryId;
    for (SettingsAnchor* anchor : m_column->findChildren<SettingsAnchor*>())
        anchor->setHighlighted(entryId && anchor->entryId() == *entryId);
    if (entryId && isVisible()) scrollToEntry(*entryId);
}

void SettingsPane::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (m_highlight) scrollToEntry(*m_highlight);
}

void SettingsPane::scrollToEntry(const QString& entryId)
{
    QTimer::singleShot(0, this, [this, entryId] {
        SettingsAnchor* row = anchor(entryId);
        if (!row) return;
        const QPoint centre = row->mapTo(m_column, row->rect().center());
        verticalScrollBar()->setValue(centre.y() - viewport()->height() / 2);
    });
}
