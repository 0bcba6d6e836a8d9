// The results of a library or search page as a plain list, until the grid,
// list, columns and gallery views exist: one line per row the model shows
// (name and kind). A click selects through the model (Ctrl and Shift as in
// the grid), a double-click or Return opens the row. The list follows the
// model's rows and selection, rebuilt once per turn however many fields one
// publication touched. GUI thread.
#pragma once

#include <QWidget>

class QListWidget;
class SearchModel;

class StudioStandInResults : public QWidget {
    Q_OBJECT
public:
    explicit StudioStandInResults(SearchModel& search, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Lists the model's rows now instead of on the next turn.
    void reloadRows();

// >>> rename
protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
// <<< rename

private:
    // >>> rename
    // Under -debugStudioLog: where the first rows sit in the window
    // ("debug: studio list: name@x,y; ..."), for the window checks.
    void logRows();
    QString m_lastLog;
    // <<< rename
    void reloadSelection();
    void scheduleReload();
    void selectItem(int index, Qt::KeyboardModifiers modifiers);

    SearchModel& m_search;
    QListWidget* m_list;
    bool m_syncing = false;
    bool m_reloadPending = false;
};
