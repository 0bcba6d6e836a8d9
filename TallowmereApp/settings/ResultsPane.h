// The settings page's Search & Results pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class ResultsPane : public SettingsPane {
    Q_OBJECT
public:
    explicit ResultsPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
