// SettingsToggleRow: a label and a switch bound to a setting.
#include "settings/SettingsToggleRow.h"

#include "Platform/StringTable.h"
#include "settings/SettingsRowLabel.h"
#include "components/SettingsSwitch.h"

#include <QHBoxLayout>
#include <QMouseEvent>

SettingsToggleRow::SettingsToggleRow(const SettingsEntry& entry, PrefBinding<bool> isOn,
                                     const std::optional<QString>& subtitle, QWidget* parent)
    : SettingsAnchor(entry, parent), m_binding(std::move(isOn)),
      m_label(new SettingsRowLabel(entry.title, subtitle ? subtitle : entry.subtitle, this)),
      m_switch(new SettingsSwitch(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_switch, 0, Qt::AlignVCenter);
    m_switch->setAccessibleName(StringTable::localized(entry.title));
    setSubtitle(subtitle);
    refresh();
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) {
        m_binding.write(on);
        refresh();
        Q_EMIT toggled(this->isOn());
    });
}

void SettingsToggleRow::setSubtitle(const std::optional<QString>& subtitle)
{
    const std::optional<QString> shown = subtitle ? subtitle : entry().subtitle;
    m_label->setSubtitle(shown);
    // The switch carries the row's subtitle as its hint; none gives an empty hint.
    m_switch->setAccessibleDescription(shown ? StringTable::localized(*shown) : QString());
}

void SettingsToggleRow::refresh()
{
    const QSignalBlocker block(m_switch);
    m_switch->setChecked(m_binding.value());
}

bool SettingsToggleRow::isOn() const { return m_switch->isChecked(); }

void SettingsToggleRow::flip() { m_switch->click(); }

// A click on the label area flips the switch without the slide, as the
// label is not the control.
void SettingsToggleRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (!m_switch->isEnabled()) return;
    m_binding.write(!m_binding.value());
    refresh();
    Q_EMIT toggled(isOn());
}
