// The settings page's Indexed Folders pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class FoldersPane : public SettingsPane {
    Q_OBJECT
public:
    explicit FoldersPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
