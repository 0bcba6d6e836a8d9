// The three-way switch of the home's showcase band: Recent, Pinned and
// Related as capsule buttons on a capsule track. While the privacy shield
// is on only Recent is offered, and with fewer than two offers the switch
// shows nothing. Pressing a mode (also the selected one) calls the select
// action. The buttons take no keyboard focus. GUI thread.
#pragma once

#include "searchstate/HomeShowcase.h"

#include <QWidget>
#include <functional>
#include <vector>

class TactileButton;

class HomeShowcaseSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit HomeShowcaseSwitcher(QWidget* parent = nullptr);

    static std::vector<HomeShowcaseMode> offeredModes(bool isPrivacyShieldActive);

    void setState(HomeShowcaseMode selection, bool isPrivacyShieldActive);
    std::function<void(HomeShowcaseMode)> onSelect;

    HomeShowcaseMode selection() const { return m_selection; }
    // The button of `mode`, null when it is not offered.
    TactileButton* button(HomeShowcaseMode mode) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeShowcaseMode m_selection = HomeShowcaseMode::recentlyAdded;
    std::vector<std::pair<HomeShowcaseMode, TactileButton*>> m_buttons;
};
