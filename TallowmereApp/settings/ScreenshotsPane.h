// The settings page's Screenshots pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class ScreenshotsPane : public SettingsPane {
    Q_OBJECT
public:
    explicit ScreenshotsPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
