// The settings page's Shortcuts pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class ShortcutsPane : public SettingsPane {
    Q_OBJECT
public:
    explicit ShortcutsPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
