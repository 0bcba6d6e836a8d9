// The frame of one settings pane: the tab's heading above the pane's sections
// in a vertical scroll area, the column at most 640 wide and centred. It
// hands the page's highlight to every anchored row and scrolls a revealed
// row to the middle. Panes derive from it, add their sections in the
// constructor and re-read their stores in reload(). GUI thread.
#pragma once

#include "settings/SettingsContext.h"
#include "studio/StudioEnums.h"

#include <QScrollArea>
#include <optional>

class QVBoxLayout;
class SettingsAnchor;
class SettingsSection;

class SettingsPane : public QScrollArea {
    Q_OBJECT
public:
    SettingsPane(SettingsTab tab, SettingsContext& context, QWidget* parent = nullptr);

    SettingsTab tab() const { return m_tab; }
    SettingsContext& context() { return m_context; }

    // Appends a section (or any widget) to the column; the pane owns it.
    void addSection(QWidget* section);
    // Re-reads every bound control; the page calls it when the preference
    // revision moves, the settings record changes or a store says so. The
    // base refreshes every SettingsToggleRow; panes add their own controls.
    virtual void reload();

    // The anchored row of an entry, null when the pane has none (or hides it).
    SettingsAnchor* anchor(const QString& entryId) const;
    // Tints the row of `entryId` (none: clears) and scrolls it to the middle
    // on the next turn of the event loop.
    void setHighlight(const std::optional<QString>& entryId);

protected:
    void showEvent(QShowEvent*) override;

private:
    void scrollToEntry(const QString& entryId);

    SettingsTab m_tab;
    SettingsContext& m_context;
    QWidget* m_column;
    QVBoxLayout* m_layout;
    std::optional<QString> m_highlight;
};
