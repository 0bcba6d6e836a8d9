// The settings page's General pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class GeneralPane : public SettingsPane {
    Q_OBJECT
public:
    explicit GeneralPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
