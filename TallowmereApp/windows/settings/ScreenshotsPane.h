// The settings page's Screenshots pane: watching the screenshot folder (the
// one switch that acts at once, through the backend's watcher, with a toast
// when the folder cannot be watched), adding new screenshots to the staging
// shelf, the floating action card (for which screenshots, where) and the
// automatic cleanup with its horizon and protections. While watching is off
// every other row is dimmed and ignores input but still shows its stored
// value. Every value is read again in reload(). GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class QComboBox;
class SettingsRow;
class SettingsSection;
class SettingsToggleRow;

class ScreenshotsPane : public SettingsPane {
    Q_OBJECT
public:
    explicit ScreenshotsPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;

    // The toast shown when watching cannot start.
    static QString unavailableMessage();

    SettingsToggleRow* watcherRow() const { return m_watcher; }
    QComboBox* triggerMenu() const { return m_trigger; }
    QComboBox* positionMenu() const { return m_position; }
    QComboBox* horizonMenu() const { return m_horizon; }
    SettingsRow* triggerRow() const { return m_triggerRow; }
    SettingsSection* cleanupSection() const { return m_cleanup; }
    // The rows drawn dimmed while watching is off.
    const QList<QWidget*>& dimmableRows() const { return m_dimmable; }
    // Whether a row is drawn dimmed (opacity 0.5) just now.
    static bool isDimmed(const QWidget* row);

private:
    SettingsToggleRow* m_watcher;
    SettingsRow* m_triggerRow;
    QComboBox* m_trigger;
    QComboBox* m_position;
    QComboBox* m_horizon;
    QWidget* m_cardGroup;
    QWidget* m_cleanupGroup;
    SettingsSection* m_cleanup;
    QList<QWidget*> m_dimmable;
};
