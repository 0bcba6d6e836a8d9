// The left column of the settings page: a search field over the settings
// catalogue, and below it, in one scrolling column without scroll bars,
// either the ten tabs in three groups or, while a query is typed, the
// entries that match it, best first. Up and Down move through the results
// (or the tabs), Return reveals the highlighted result. It keeps only the
// position of the highlighted result; the page owns the query's meaning,
// the selected tab, the entries offered and the badges. Rows are rebuilt
// on every change (76 at most). GUI thread.
#pragma once

#include "settings/SettingsCatalog.h"
#include "settings/SettingsListBadge.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class SettingsListRow;
class SettingsText;
class TactileButton;

class SettingsSidebarList : public QWidget {
    Q_OBJECT
public:
    using BadgeFunction = std::function<std::optional<SettingsListBadge>(SettingsTab)>;

    explicit SettingsSidebarList(QWidget* parent = nullptr);

    // ---- what the page hands in ----
    void setSelected(SettingsTab tab);
    SettingsTab selected() const { return m_selected; }
    void setEntries(std::vector<SettingsEntry> entries);
    const std::vector<SettingsEntry>& entries() const { return m_entries; }
    void setBadge(BadgeFunction badge);
    // Draws the tab rows again (a badge's source changed).
    void refreshBadges();
    QString query() const;
    void setQuery(const QString& query);
    // Gives the search field the keyboard focus (the page's Ctrl+F).
    void focusSearch();
    bool isSearchFocused() const;

    // ---- the column's own behaviour ----
    // The query without leading and trailing spaces and tabs is not empty.
    bool isSearching() const;
    static bool isSearching(const QString& query);
    // The current match list, computed afresh.
    std::vector<SettingsEntry> matches() const;
    int resultIndex() const { return m_resultIndex; }
    // Reveals the highlighted result, when there is one.
    void openSelection();
    // One step through the results (or the tabs); false when the key press
    // was not used and should pass on.
    bool move(int step);

    // ---- for tests and pictures ----
    QLineEdit* searchField() const { return m_field; }
    QWidget* clearButton() const;
    QList<SettingsListRow*> rows() const;
    // The no-match line, empty while there are matches or no search.
    QString noMatchText() const;
    // Space before each tab group but the first.
    static constexpr int groupGap = 10;
    static constexpr int columnWidth = 210;
    static int group(SettingsTab tab);

Q_SIGNALS:
    // The user asks for a tab.
    void selectRequested(SettingsTab tab);
    // The user chose a result.
    void revealRequested(const SettingsEntry& entry);
    void queryChanged(const QString& query);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void refreshTabRows();
    void scrollResultIntoView();

    SettingsTab m_selected = SettingsTab::general;
    std::vector<SettingsEntry> m_entries;
    BadgeFunction m_badge;
    int m_resultIndex = 0;
    QWidget* m_fieldBox;
    QLineEdit* m_field;
    TactileButton* m_clear;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    SettingsText* m_noMatch = nullptr;
};
