// The queue of the duplicate cleaner: one 52-high row (2 apart) per group of
// the derived queue (the keeper's thumbnail, its name, the kind line, the
// bytes its copies free), the selected row filled, and a footer with the "Show n tiny"
// button while tiny groups are hidden and the scan's freshness. A click
// selects the group without scrolling the list; the keyboard moves the
// selection and the list follows it; a row's context menu previews, opens
// or reveals the kept file, keeps every copy or trashes the extra ones.
// Draws the model; GUI thread.
#pragma once

#include "cleanup/DuplicateGroup.h"

#include <QRectF>
#include <QSet>
#include <QWidget>
#include <optional>

class DuplicateCleanerModel;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

class DuplicateQueueColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 54;

    explicit DuplicateQueueColumn(DuplicateCleanerModel& model, QWidget* parent = nullptr);
    // Rows again from the model; scrolls the selection into view unless the
    // change came from a click in the list.
    void reload();
    // The page builds a new column on every change: the new one takes the
    // old one's scroll place (and whether the change came from a click in
    // the list, which must not scroll), applied once its list is laid out.
    void carryOver(const DuplicateQueueColumn& previous);
    int scrollValue() const;
    int rowCount() const;
    // A row's place in the list, and what it shows.
    QRectF rowRect(int row) const;
    struct ShownRow {
        QString keeperPath;
        QString title;       // the keeper's name (masked under the shield)
        QString kindLine;    // "Identical", "Look-alike", "3 identical", "4 look-alikes"
        QString savings;
        QString accessibleText;  // "title, kind line, saves savings"
    };
    static ShownRow shownRow(const DuplicateCleanerModel& model, const DuplicateGroup& group);
    static QString kindLine(const DuplicateGroup& group);
    // Thumbnail loads started, and the groups whose rows asked for one in the
    // last full paint (only the rows in view do).
    int thumbnailLoads() const;
    QSet<QString> thumbnailRows() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // The context menu of the row at `row` (nothing outside the queue).
    void fillRowMenu(QMenu& menu, int row);
    // The footer and its parts (hidden when they have nothing to say).
    QWidget* footer() const { return m_footer; }
    QToolButton* tinyButton() const { return m_tiny; }
    QLabel* freshnessLabel() const { return m_freshness; }
    // Shown in place of the list when no group matches.
    QWidget* emptyPlaceholder() const { return m_empty; }
    QPushButton* resetFiltersButton() const { return m_reset; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Rows;
    void resyncFooter();
    // Side by side while the button and the freshness both fit whole, else
    // the freshness under the button.
    void fitFooter();
    void scrollToSelection();
    DuplicateCleanerModel& m_model;
    QScrollArea* m_scroll;
    Rows* m_rows;
    QWidget* m_footer;
    QWidget* m_footerBody;
    QBoxLayout* m_footerRow;
    QWidget* m_empty;
    QLabel* m_emptyText;
    QPushButton* m_reset;
    QToolButton* m_tiny;
    QLabel* m_freshness;
    bool m_suppressScroll = false;
    std::optional<int> m_pendingScroll;
};
