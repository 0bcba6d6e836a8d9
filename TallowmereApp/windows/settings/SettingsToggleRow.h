// A settings row with a switch bound to a setting: a click anywhere on the
// label flips it too. refresh() reads the binding again (the pane calls it
// when the store changed elsewhere). GUI thread.
#pragma once

#include "settings/PrefBinding.h"
#include "settings/SettingsAnchor.h"

#include <optional>

class SettingsRowLabel;
class SettingsSwitch;

class SettingsToggleRow : public SettingsAnchor {
    Q_OBJECT
public:
    SettingsToggleRow(const SettingsEntry& entry, PrefBinding<bool> isOn,
                      const std::optional<QString>& subtitle = std::nullopt, QWidget* parent = nullptr);
    void setSubtitle(const std::optional<QString>& subtitle);
    void refresh();
    bool isOn() const;
    SettingsSwitch* toggle() const { return m_switch; }
    // Flips the switch as a click would (writes through the binding).
    void flip();

Q_SIGNALS:
    void toggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    PrefBinding<bool> m_binding;
    SettingsRowLabel* m_label;
    SettingsSwitch* m_switch;
};
