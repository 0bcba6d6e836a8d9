// The settings page's Search & Results pane: what Return does, which screen
// the search bar opens on, when the preview pane opens, the grid's pictures
// and style, the details under each name, how far back recent files reach
// and their grouping, muted video previews and the search history. Every
// control writes to the store that owns it (the general preferences, the
// settings record, the window's model, the search history) and reload()
// reads them all again. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

#include <functional>
#include <vector>

class QComboBox;

class ResultsPane : public SettingsPane {
    Q_OBJECT
public:
    explicit ResultsPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;

    // The control of an entry's row (a pop-up, a segmented picker or a button).
    QWidget* control(const QString& entryId) const;

private:
    std::vector<std::function<void()>> m_readers;
};
