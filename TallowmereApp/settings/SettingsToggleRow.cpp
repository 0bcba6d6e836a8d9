// SettingsToggleRow: a label and a switch bound to a setting.
#include "settings/SettingsToggleRow.h"

#include "Platform/StringTable.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsSwitch.h"

#include <QHBoxLayout>
#include <QMouseEvent>

// Ties a label and a switch to a stored setting. A click on the switch, or a release elsewhere on
// the row, ends in the switch's clicked signal, whose handler writes the binding, re-reads it
// through refresh() and reports the value read back. A subtitle given by the caller wins over the
// entry's own.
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
    refresh();
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) {
        m_binding.write(on);
        refresh();
        Q_EMIT toggled(this->isOn());
    });
}

void SettingsToggleRow::setSubtitle(const std::optional<QString>& subtitle)
{
    m_label->setSubtitle(subtitle ? subtitle : entry().subtitle);
}

void SettingsToggleRow::refresh()
{
    // Loading the stored value must not look like a change to listeners of the switch; the knob
    // still moves, as checkStateSet is a virtual call, not a signal.
    const QSignalBlocker block(m_switch);
    m_switch->setChecked(m_binding.value());
}

bool SettingsToggleRow::isOn() const { return m_switch->isChecked(); }

void SettingsToggleRow::flip() { m_switch->click(); }

void SettingsToggleRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the row cancels. The switch consumes its own clicks, so they do not flip
    // twice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) flip();
}
