// The scrolling body of the quick-action menu: section headings, one row
// per action with its symbol, title and key hint, the divider above the
// Trash, and the row of tag dots, all painted in one widget. The pointer
// highlights and selects a row, a click runs it, a click on a dot toggles
// that tag. Laid out afresh from the menu's sections on every refresh, so
// the rows follow the stores they read. GUI thread.
#pragma once

#include "quickactions/QuickActionMenu.h"

#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

class QuickActionList : public QWidget {
    Q_OBJECT
public:
    static constexpr int menuWidth = 320;

    QuickActionList(QuickActionMenu& menu, QWidget* parent = nullptr);

    // Rebuilds the rows from the menu and resizes to fit them.
    void refresh();
    QSize sizeHint() const override;
    // The row of `id` in this widget's coordinates; empty when absent.
    QRect rowRect(const QString& id) const;
    // The id of the row at `point`, if any.
    std::optional<QString> rowAt(const QPointF& point) const;
    // The tag dot at `point` (an index into FinderTag::allCases()), if any.
    std::optional<int> tagAt(const QPointF& point) const;

Q_SIGNALS:
    // The pointer changed the highlight (the menu's state moved).
    void highlightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Kind { divider, heading, row, tags };
    struct Entry {
        Kind kind;
        QRectF rect;
        QString text;  // a heading's title
        QuickActionItem item;
    };
    QRectF dotRect(const QRectF& tagsRow, int index) const;
    void pointerAt(const std::optional<QPointF>& point);

    QuickActionMenu& m_menu;
    std::vector<Entry> m_entries;
    int m_height = 0;
    std::optional<QString> m_pointerRow;
    std::optional<QString> m_pressedRow;
    std::optional<int> m_pressedTag;
};
