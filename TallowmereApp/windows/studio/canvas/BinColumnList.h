// A vertical list of equal entries, 2 pt apart inside 6 pt of padding, that
// paints only the entries in view and reports presses by entry; the column
// views of a collection and of an origin draw their entries through it.
// GUI thread.
#pragma once

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>

// No entry position is stored. Each is worked out from the index, the one fixed height and the
// scroll value, so painting, hit testing and revealing all depend on the same pitch of
// m_entryHeight + 2 and must change together.
class BinColumnList : public QAbstractScrollArea {
public:
    BinColumnList(int entryHeight) : m_entryHeight(entryHeight)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        viewport()->setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    // Gets the entry's box in viewport coordinates, already scrolled. One painter serves a whole
    // paint pass without save or restore, so a pen or clip left set here carries over to the next
    // entry.
    std::function<void(QPainter&, const QRectF&, int)> paintEntry;
    // The arguments are the entry, the point in the viewport, the click count (1 or 2) and the
    // modifiers.
    std::function<void(int, const QPoint&, int, Qt::KeyboardModifiers)> onPress;
    std::function<void(Qt::KeyboardModifiers)> onRelease;
    std::function<void(const QPoint&)> onMove;
    // Unlike the other callbacks, this one gets a global point, ready for placing a menu.
    std::function<void(int, const QPoint&)> onContextMenu;

    void setCount(int count)
    {
        m_count = count;
        updateRange();
        viewport()->update();
    }
    int count() const { return m_count; }
    QRectF entryRect(int index) const
    {
        // With entries 20 high and a scroll value of 10, entry 3 starts at 6 + 3 * 22 - 10 = 62.
        return {6, 6.0 + index * (m_entryHeight + 2) - verticalScrollBar()->value(), viewport()->width() - 12.0,
                double(m_entryHeight)};
    }
    // Scrolls the least distance that brings entry `index` into view.
    void revealEntry(int index)
    {
        if (index < 0 || index >= m_count) return;
        // Measured in the content, not the viewport, so it compares directly with the bar's value.
        const int top = 6 + index * (m_entryHeight + 2);
        QScrollBar* bar = verticalScrollBar();
        // The extra 6 leaves the padding in sight beside the entry. With 20-high entries in a
        // 100-high viewport at value 0, entry 5 spans 116 to 136, so the bar moves to 136 + 6 -
        // 100 = 42.
        if (top < bar->value()) bar->setValue(std::max(0, top - 6));
        else if (top + m_entryHeight > bar->value() + viewport()->height())
            bar->setValue(top + m_entryHeight + 6 - viewport()->height());
    }
    int entryAt(const QPoint& point) const
    {
        // Entries lie in rising order, so the search ends at the first one starting below the
        // point. A point in a gap or in the padding gives -1.
        for (int index = firstVisible(); index < m_count; ++index) {
            const QRectF box = entryRect(index);
            if (box.top() > point.y()) break;
            if (box.contains(point)) return index;
        }
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        if (!paintEntry) return;
        for (int index = firstVisible(); index < m_count; ++index) {
            const QRectF box = entryRect(index);
            if (box.top() > viewport()->height()) break;
            paintEntry(painter, box, index);
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // The scroll range depends on the viewport's height, so it is recomputed after each
        // resize.
        updateRange();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        const int index = entryAt(event->position().toPoint());
        if (index >= 0 && onPress) onPress(index, event->position().toPoint(), 1, event->modifiers());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        const int index = entryAt(event->position().toPoint());
        // Qt delivers an ordinary press before the double click, so the receiver has already had a
        // count of 1 for the same entry.
        if (index >= 0 && onPress) onPress(index, event->position().toPoint(), 2, event->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onRelease) onRelease(event->modifiers());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Mouse tracking also delivers moves with no button held; only drags with the left button
        // pass.
        if (onMove && (event->buttons() & Qt::LeftButton)) onMove(event->position().toPoint());
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const int index = entryAt(event->pos());
        if (index >= 0 && onContextMenu) onContextMenu(index, event->globalPos());
    }

private:
    // At value 50 with 20-high entries this is 44 / 22 = 2, and entry 2 starts at 50. The lower
    // bound of 0 covers values inside the top padding.
    int firstVisible() const { return std::max(0, (verticalScrollBar()->value() - 6) / (m_entryHeight + 2)); }
    void updateRange()
    {
        // Three entries of 20 need 12 + 60 + 4 = 76. Zero is handled apart because the gap term
        // would turn negative.
        const int content = m_count == 0 ? 0 : 12 + m_count * m_entryHeight + (m_count - 1) * 2;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(m_entryHeight + 2);
        verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    }

    int m_entryHeight;
    int m_count = 0;
};

// A line across a column view, `thickness` points, in the system separator
// colour or the given token.
class ColumnDivider : public QWidget {
public:
    // The token is kept as a pointer, so it must outlive the divider; null selects the separator
    // colour.
    explicit ColumnDivider(Qt::Orientation orientation, double thickness = 1, const TokenColor* token = nullptr)
        : m_orientation(orientation), m_thickness(thickness), m_token(token)
    {
        // Widget sizes are whole numbers, so a thickness of 0.5 gets a widget 1 wide, of which
        // paintEvent fills only the first half.
        if (orientation == Qt::Horizontal)
            setFixedHeight(int(std::ceil(thickness)));
        else
            setFixedWidth(int(std::ceil(thickness)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF line = m_orientation == Qt::Horizontal ? QRectF(0, 0, width(), m_thickness)
                                                             : QRectF(0, 0, m_thickness, height());
        painter.fillRect(line, ComponentPainter::color(m_token ? *m_token : SystemColors::separator()));
    }

private:
    Qt::Orientation m_orientation;
    double m_thickness;
    const TokenColor* m_token;
};
