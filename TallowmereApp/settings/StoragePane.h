// The settings page's Storage pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class StoragePane : public SettingsPane {
    Q_OBJECT
public:
    explicit StoragePane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
