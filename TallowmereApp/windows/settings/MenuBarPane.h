// The settings page's Menu Bar pane: the tray menu's layout preset (or
// Custom when the switches match none), one switch per section of the menu,
// the number of recent downloads and three status items. While the tray icon
// is hidden the pane shows only a notice with a button that brings it back.
// Every value lives in the menu-bar and general preferences; reload() reads
// them again and decides which rows exist. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class SegmentedPicker;
class SettingsRow;
class SettingsSection;

class MenuBarPane : public SettingsPane {
    Q_OBJECT
public:
    explicit MenuBarPane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;

    QComboBox* presetPicker() const { return m_presetPicker; }
    SettingsRow* presetRow() const { return m_presetRow; }
    SegmentedPicker* countPicker() const { return m_countPicker; }
    // The notice shown while the tray icon is hidden, and its button.
    QWidget* hiddenNotice() const { return m_notice; }
    QAbstractButton* showIconButton() const { return m_showIcon; }
    // Whether the row of an entry is part of the pane now.
    bool showsRow(const QString& entryId) const;

private:
    void readPreset();

    QComboBox* m_presetPicker;
    SettingsRow* m_presetRow;
    SegmentedPicker* m_countPicker;
    std::vector<SettingsSection*> m_sections;
    QWidget* m_notice;
    QAbstractButton* m_showIcon;
    // Rows shown only while another switch is on, each with its divider.
    struct Dependent {
        QWidget* row;
        QWidget* divider;
        std::function<bool()> shown;
    };
    std::vector<Dependent> m_dependents;
};
