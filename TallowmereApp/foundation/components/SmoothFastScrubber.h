// The thin vertical scrubber at the trailing edge of long result lists and
// grids. With fewer than 24 rows it takes no room; otherwise it is a 14 px
// strip, invisible until the pointer rests on it, whose thumb the user drags
// to any row. While dragging, a frosted bubble left of the thumb shows the
// row's date and "51 of 100". Every change of the chosen row hands the
// row's id to the host (once per row, not per pointer move), which scrolls
// its list; two small buttons jump to the first and the last row. The
// scrubber scrolls nothing itself and does not follow the host's scrolling.
// Needs a parent to show the bubble (it floats in the parent, beside the
// strip). GUI thread; constant work per pointer event.
#pragma once

#include "components/ResultRow.h"
#include "components/ScrubberGeometry.h"

#include <QWidget>
#include <functional>
#include <vector>

class QVariantAnimation;
class TactileButton;
class ScrubberBubble;

class SmoothFastScrubber : public QWidget {
    Q_OBJECT
public:
    SmoothFastScrubber(const std::vector<ResultRow>& rows, std::function<void(const QString& id)> onJumpTo,
                       QWidget* parent = nullptr);
    // A new row list from the host; a shorter one than the chosen index moves
    // the thumb to the bottom at once, without calling the host.
    void setRows(const std::vector<ResultRow>& rows);
    // Rows the host keeps, read where they lie (a grid of 100,000 rows is
    // not copied for its scrubber): `count` of them, row i from `row(i)`.
    // The host keeps them alive and unchanged until it hands the next ones.
    void setRows(std::size_t count, std::function<const ResultRow&(std::size_t)> row);
    void jumpToIndex(int index);

    bool isScrubberVisible() const { return int(m_count) >= ScrubberGeometry::minimumRows; }
    bool isHovered() const { return m_hovered; }
    bool isDragging() const { return m_dragging; }
    double scrubFraction() const { return m_fraction; }
    int targetIndex() const { return m_target; }
    ScrubberGeometry stripGeometry() const { return ScrubberGeometry::forHeight(height()); }
    // The bubble's texts for the active row; empty without rows.
    QString bubbleDate(double nowSeconds) const;
    QString bubblePosition() const;
    QWidget* bubble() const;
    TactileButton* topButton() const { return m_top; }
    TactileButton* bottomButton() const { return m_bottom; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void dragAt(double y);
    void endDrag();
    void setHovered(bool hovered);
    void animateGroup();
    void animateFraction(double to);
    void placeChildren();
    int clampedTarget() const;
    // Keeps a copy of `rows` as the rows read.
    void keepRows(const std::vector<ResultRow>& rows);
    // After new rows: the width, the visibility and the thumb.
    void rowsChanged(std::size_t previous);

    std::size_t m_count = 0;
    std::function<const ResultRow&(std::size_t)> m_row;
    std::function<void(const QString&)> m_onJumpTo;
    bool m_hovered = false;
    bool m_dragging = false;
    double m_fraction = 0;
    int m_target = 0;
    double m_groupOpacity = 0;
    QVariantAnimation* m_groupAnimation;
    QVariantAnimation* m_fractionAnimation;
    TactileButton* m_top;
    TactileButton* m_bottom;
    ScrubberBubble* m_bubble = nullptr;
};
