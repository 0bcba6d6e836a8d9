// A plain view of the browsing window model until the window's own header,
// grid and drawer exist: a search field bound to the model's query and a
// list of the rows it shows. Clicking selects (Ctrl and Shift as in the
// grid), double-click or Return opens, Delete moves the selection to the
// Trash and Ctrl+Z puts the last batch back. Main thread.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class SearchModel;

class StudioStandInView : public QWidget {
    Q_OBJECT
public:
    explicit StudioStandInView(SearchModel& model, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QListWidget* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadRows();
    void reloadSelection();

    SearchModel& m_model;
    QLineEdit* m_field;
    QListWidget* m_list;
    QLabel* m_caption;
    bool m_syncing = false;
    bool m_reloadPending = false;
};
