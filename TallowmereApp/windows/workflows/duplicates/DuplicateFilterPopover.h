// The "Sort & Filter" popover of the duplicate cleaner: a header with
// Reset (while a filter is active), a search field for names and folders,
// the Type and Sort By pickers and, while tiny groups exist or are shown,
// "Show Tiny Files (< 10 KB)". 260 wide; a click outside closes it. It edits
// the model and keeps nothing of its own. GUI thread.
#pragma once

#include <QWidget>

class DuplicateCleanerModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class DuplicateFilterPopover : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateFilterPopover(DuplicateCleanerModel& model, QWidget* parent = nullptr);
    // Opens below `anchor`.
    void popUp(QWidget* anchor);
    QLineEdit* searchField() const { return m_search; }
    QComboBox* typePicker() const { return m_type; }
    QComboBox* sortPicker() const { return m_sort; }
    QCheckBox* tinyToggle() const { return m_tiny; }
    QPushButton* resetButton() const { return m_reset; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();

    DuplicateCleanerModel& m_model;
    QLineEdit* m_search;
    QComboBox* m_type;
    QComboBox* m_sort;
    QCheckBox* m_tiny;
    QPushButton* m_reset;
};
