// SettingsRow: label plus control.
#include "settings/SettingsRow.h"

#include "Platform/StringTable.h"
#include "settings/SettingsRowLabel.h"

#include <QHBoxLayout>

// Puts a label that takes the spare width beside a control of its own size, and makes the row the
// control's parent. The control may be null, which leaves a row with a label alone.
SettingsRow::SettingsRow(const SettingsEntry& entry, QWidget* control, const std::optional<QString>& subtitle,
                         QWidget* parent)
    : SettingsAnchor(entry, parent), m_label(new SettingsRowLabel(entry.title, subtitle ? subtitle : entry.subtitle, this)),
      m_control(control)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(m_label, 1);
    if (m_control) {
        m_control->setParent(this);
        layout->addWidget(m_control, 0, Qt::AlignVCenter);
        // Read out under the row's title.
        if (m_control->accessibleName().isEmpty()) m_control->setAccessibleName(StringTable::localized(entry.title));
    }
}

void SettingsRow::setSubtitle(const std::optional<QString>& subtitle)
{
    // Presence decides, not content: an empty string still replaces the entry's subtitle, and the
    // label then hides that line.
    m_label->setSubtitle(subtitle ? subtitle : entry().subtitle);
}
