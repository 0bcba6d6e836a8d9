// The settings page's AI Engine pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class EnginePane : public SettingsPane {
    Q_OBJECT
public:
    explicit EnginePane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
