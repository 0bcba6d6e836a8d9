// The card grid of the canvas feeds and collections (and later the search
// results): rows laid out by CardGridLayout in flat or grouped form, only
// the visible cards painted (with the panel's card painter), the fast
// scrubber from 24 rows, selection, open, drag and the context menu through
// the window model, pinch and Ctrl+wheel zoom of the card size through one
// path, the model's scroll requests, and the column count published to the
// model whenever it changes. GUI thread.
#pragma once

#include "canvas/CardGridLayout.h"
#include "components/ResultRow.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QVariantAnimation;
class SmoothFastScrubber;
class GridCellPictures;
struct StudioWindowContext;

struct CardGridSection {
    QString title;
    std::vector<ResultRow> rows;
};

class CardGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CardGridView(StudioWindowContext& context, QWidget* parent = nullptr);
    ~CardGridView() override;

    // One flat run of cards.
    void setRows(std::vector<ResultRow> rows);
    // Cards under section headers.
    void setSections(std::vector<CardGridSection> sections);
    // Items a host adds to a card's context menu before the shared items
    // (none by default).
    void setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender);
    int rowCount() const;

    // The scroll view's identity: a different one starts again from the top.
    void setScrollIdentity(const QString& identity);
    const QString& scrollIdentity() const { return m_identity; }

    // The zoom of a pinch: each step multiplies the scale by (1 + delta)
    // against the card size remembered at the pinch's first step, held
    // within 64 … 400; `endZoom` forgets the remembered size. A Ctrl+wheel
    // notch is a pinch of one step.
    void zoomStep(double delta);
    void endZoom();
    std::optional<double> gestureBaseCardSize() const { return m_gestureBase; }

    // Brings the row into view (at the top when `toTop`), animated unless
    // motion is reduced; false when the grid has no such row.
    bool scrollToRow(const QString& id, bool toTop);

    // What tests and the benchmark read.
    const CardGridPlacement& placement() const { return m_placement; }
    bool isGrouped() const { return m_grouped; }
    bool isAudio() const { return m_audio; }
    SmoothFastScrubber* scrubber() const { return m_scrubber; }
    // The row under a viewport point, if any.
    std::optional<ResultRow> rowAt(const QPoint& point) const;
    // Where a row's card sits in the viewport (empty when absent).
    QRectF cardRect(const QString& id) const;
    // How many cards the last paint drew.
    int paintedCells() const { return m_paintedCells; }
    // Builds the menu a right click on the card shows (the caller owns it).
    QMenu* contextMenuFor(const ResultRow& row);

Q_SIGNALS:
    // The layout's column count changed (also written to the model).
    void columnCountChanged(int count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    void publishColumns();
    void serveScrollTarget();
    void placeScrubber();
    void refreshScrubberRows();
    const ResultRow& rowOf(const CardGridCell& cell) const;
    int cellIndexAt(const QPoint& point) const;
    void paintHeader(QPainter& painter, const CardGridHeader& header);
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseDoubleClicked(QMouseEvent* event);
    void showContextMenu(const QPoint& point, const QPoint& global);
    void setHoveredID(const QString& id);

    StudioWindowContext& m_context;
    std::vector<CardGridSection> m_sections;
    bool m_grouped = false;
    std::function<void(QMenu&, const ResultRow&)> m_menuExtender;
    CardGridPlacement m_placement;
    bool m_audio = false;
    QString m_identity;
    std::optional<double> m_gestureBase;
    double m_gestureScale = 1;
    QString m_hoveredID;
    std::optional<QPoint> m_pressPoint;
    int m_pressedCell = -1;
    int m_paintedCells = 0;
    SmoothFastScrubber* m_scrubber;
    QVariantAnimation* m_scrollAnimation;
    std::unique_ptr<GridCellPictures> m_thumbnails;
};
