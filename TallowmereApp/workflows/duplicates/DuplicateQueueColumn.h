// The queue of the duplicate cleaner: one 54-high row per group of the
// derived queue (the keeper's name, the verdict headline, the bytes its
// copies free), the selected row filled, and a footer line when tiny groups
// are hidden. A click selects the group without scrolling the list; the
// keyboard moves the selection and the list follows it. Draws the model;
// GUI thread.
#pragma once

#include <QWidget>

class DuplicateCleanerModel;
class QScrollArea;

class DuplicateQueueColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 54;

    explicit DuplicateQueueColumn(DuplicateCleanerModel& model, QWidget* parent = nullptr);
    // Rows again from the model; scrolls the selection into view unless the
    // change came from a click in the list.
    void reload();
    int rowCount() const;
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class Rows;
    DuplicateCleanerModel& m_model;
    QScrollArea* m_scroll;
    Rows* m_rows;
    bool m_suppressScroll = false;
};
