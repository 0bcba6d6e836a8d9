// The settings page's Menu Bar pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class MenuBarPane : public SettingsPane {
    Q_OBJECT
public:
    explicit MenuBarPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
