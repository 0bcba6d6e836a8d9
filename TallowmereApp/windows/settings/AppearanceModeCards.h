// The appearance row of the General settings pane: the label "Appearance"
// and three cards, Light, Dark and Auto, anchored to the catalogue's
// "appearance" entry. The row only shows the mode it is given and reports
// a chosen card (also the selected one); the pane writes and applies it.
// GUI thread.
#pragma once

#include "settings/SettingsAnchor.h"
#include "prefs/PreferenceValues.h"

#include <array>

class AppearanceModeCard;

class AppearanceModeCards : public SettingsAnchor {
    Q_OBJECT
public:
    explicit AppearanceModeCards(QWidget* parent = nullptr);

    void setMode(AppearanceMode mode);
    AppearanceModeCard* card(AppearanceMode mode) const;
    // Light, Dark, Auto: the order the row shows them in.
    const std::array<AppearanceModeCard*, 3>& cards() const { return m_cards; }

Q_SIGNALS:
    void chosen(AppearanceMode mode);

private:
    std::array<AppearanceModeCard*, 3> m_cards{};
};
