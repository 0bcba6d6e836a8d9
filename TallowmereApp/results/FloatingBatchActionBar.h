// The floating bar over several selected results, until the results views
// bring their own: how many items are selected and the actions that take
// them all (show in the file manager, stage, move to the Trash, deselect),
// each through the window model. GUI thread.
#pragma once

#include <QWidget>

class QLabel;
class SearchModel;

class FloatingBatchActionBar : public QWidget {
    Q_OBJECT
public:
    explicit FloatingBatchActionBar(SearchModel& search, QWidget* parent = nullptr);
    // Follows the selection's size.
    void refresh();
    QString countText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SearchModel& m_search;
    QLabel* m_count;
};
