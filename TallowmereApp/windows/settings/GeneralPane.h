// The settings page's General pane: the appearance cards, the sidebar's
// three switches, the task bar and tray icons (never both hidden, and the
// window icon stays while the desktop has no tray), open at login and, when
// the build reads an update feed, automatic update checks. Every control
// writes to the store that owns it and reload() reads them all again. GUI
// thread.
#pragma once

#include "settings/SettingsPane.h"
#include "prefs/PreferenceValues.h"

#include <functional>

class AppearanceModeCards;
class SettingsRowDivider;
class SettingsToggleRow;

class GeneralPane : public SettingsPane {
    Q_OBJECT
public:
    explicit GeneralPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;

    // Writes the mode to the settings record and both stores, then applies it.
    void chooseAppearance(AppearanceMode mode);
    // Applies a mode to the running application (tests record instead).
    std::function<void(AppearanceMode)> applyAppearance;

    AppearanceModeCards* appearanceCards() const { return m_cards; }
    SettingsToggleRow* row(const QString& entryId) const;
    // The update row is part of the pane only while a feed is named.
    bool showsUpdateRow() const;

private:
    void setIconShown(bool dock, bool shown);

    AppearanceModeCards* m_cards;
    SettingsToggleRow* m_dock = nullptr;
    SettingsToggleRow* m_launch = nullptr;
    SettingsToggleRow* m_updates = nullptr;
    SettingsRowDivider* m_updatesDivider = nullptr;
    // Set once a hide of the window icon was refused for want of a tray.
    bool m_dockRefused = false;
};
