// The settings page's Code pane. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class CodePane : public SettingsPane {
    Q_OBJECT
public:
    explicit CodePane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;
};
