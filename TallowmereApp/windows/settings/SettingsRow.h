// A settings row: the entry's label (its own subtitle when given, else the
// entry's) on the left and a control on the right, inset 16/12, anchored to
// the entry. GUI thread.
#pragma once

#include "settings/SettingsAnchor.h"

#include <optional>

class SettingsRowLabel;

class SettingsRow : public SettingsAnchor {
    Q_OBJECT
public:
    SettingsRow(const SettingsEntry& entry, QWidget* control, const std::optional<QString>& subtitle = std::nullopt,
                QWidget* parent = nullptr);
    // Replaces the catalogue's subtitle with a text of the moment (none: the entry's).
    void setSubtitle(const std::optional<QString>& subtitle);
    QWidget* control() const { return m_control; }
    SettingsRowLabel* label() const { return m_label; }

private:
    SettingsRowLabel* m_label;
    QWidget* m_control;
};
