// The settings page's Privacy pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class PrivacyPane : public SettingsPane {
    Q_OBJECT
public:
    explicit PrivacyPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
