// The card grid of the canvas feeds, the collections and the search
// results: rows laid out by CardGridLayout in flat or grouped form ("title
// (count)" over each section), an optional fold of weaker matches under
// them (its cards at 85 % opacity while open, fading in and out with the
// fold's spring), only the visible cards
// painted with GridCell, the fast scrubber from 24 rows, the click
// (delivered on release, so a press on one of several selected cards can
// drag them all), double-click, drag and context menu through the window
// model, the drag hit filter that leaves a card's play button to the card,
// pinch and Ctrl+wheel zoom of the card size through one path, the model's
// scroll requests, scrolling to the selection when it changes, and the
// column count published to the model whenever it changes. GUI thread.
#pragma once

#include "studio/canvas/CardGridLayout.h"
#include "components/ResultRow.h"
#include "search/ItemGrouping.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QTimer;
class QVariantAnimation;
class SmoothFastScrubber;
class WeakerToggle;
class CardFrameMotion;
class GridCellPictures;
// >>> scrub
class HoverScrubPreview;
class InlineCardVideo;
// <<< scrub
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
    // A canvas feed (the section feeds, the timeline): grouped by the user's
    // mode, or by date modified when the mode is none and `byDateWhenNone`
    // (the "group recent by date" setting), else one flat run. Buckets are
    // taken relative to `now` (seconds since 1970).
    void setFeedRows(std::vector<ResultRow> rows, ItemGroupMode mode, bool byDateWhenNone, double now);
    // Items a host adds to a card's context menu before the shared items
    // (none by default).
    void setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender);
    int rowCount() const;
    // The fold of weaker matches under the cards: none when `weaker` is
    // empty (whatever `expanded` says); `toggle` runs when it is clicked.
    void setFold(std::vector<ResultRow> weaker, bool expanded, std::function<void()> toggle);
    WeakerToggle* weakerToggle() const { return m_toggle; }
    const std::vector<ResultRow>& weakerRows() const { return m_weaker; }
    static constexpr double weakerOpacity = 0.85;
    // How far the weaker cards have come in, 0 to 1: they fade in with the
    // fold's spring as it opens and out as it closes (the cards stay placed
    // until they have gone). 1 at rest. The running motion, none at rest.
    double foldProgress() const { return m_foldProgress; }
    const QVariantAnimation* foldMotion() const;
    // Keeps the scrubber's trailing room at any number of rows (the result grid).
    void setAlwaysReserveTrailing(bool always);
    // Who runs a file drag (the real drag by default; tests record it).
    void setDragStarter(std::function<void(const QStringList& files)> starter);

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
    // The sections' titles in order (one empty title when flat).
    QStringList sectionTitles() const;
    bool isAudio() const { return m_audio; }
    SmoothFastScrubber* scrubber() const { return m_scrubber; }
    // The row under a viewport point, if any.
    std::optional<ResultRow> rowAt(const QPoint& point) const;
    // Where a row's card sits in the viewport (empty when absent).
    QRectF cardRect(const QString& id) const;
    // The count beside a section's title: "(12)".
    static QString headerCountText(int count);
    // How many cards the last paint drew, and how many times the cards were laid out.
    int paintedCells() const { return m_paintedCells; }
    int layoutPasses() const { return m_layoutPasses; }
    // The eased frame changes of the cards on screen.
    const CardFrameMotion& frameMotion() const { return *m_frameMotion; }
    // >>> scrub
    // The scrub of the video card under the pointer (tests).
    const HoverScrubPreview& hoverScrub() const { return *m_hoverScrub; }
    // The live picture of the card whose video plays inline (tests).
    const InlineCardVideo& inlineVideo() const { return *m_inlineVideo; }
    // <<< scrub
    // The cards one by one, for assistive technology: the row and viewport
    // rect of a placed cell, the cell under a viewport point (-1: none), and
    // its two actions, a plain click's selection or opening it.
    ResultRow cellRow(int index) const { return rowOf(m_placement.cells[size_t(index)]); }
    QRectF cellRectInViewport(int index) const;
    int cellIndexAtPoint(const QPoint& point) const { return cellIndexAt(point); }
    bool isRowSelected(const ResultRow& row) const;
    void activateCell(int index, bool open);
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
    void hideEvent(QHideEvent* event) override;

private:
    void relayout();
    void publishColumns();
    void serveScrollTarget();
    void showAwaitedSelection();
    void placeScrubber();
    void refreshScrubberRows();
    // Forgets the pictures of cards the rows no longer hold; run once after
    // the first paint of new rows.
    void prunePictures();
    const ResultRow& rowOf(const CardGridCell& cell) const;
    void placeFoldToggle();
    // Whether the drag layer takes an event at a viewport point of a cell.
    bool layerTakes(const CardGridCell& cell, const QPoint& point) const;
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
    Qt::KeyboardModifiers m_pressModifiers;
    std::vector<ResultRow> m_weaker;
    bool m_weakerShown = false;
    std::function<void()> m_foldAction;
    WeakerToggle* m_toggle = nullptr;
    QVariantAnimation* m_foldMotion = nullptr;
    double m_foldProgress = 1;
    bool m_foldClosing = false;  // the weaker cards still show while they fade out
    std::function<void(const QStringList&)> m_dragStarter;
    bool m_alwaysReserve = false;
    int m_paintedCells = 0;
    int m_layoutPasses = 0;
    bool m_followSelection = false;
    // The selection followed before the rows held it; shown by the next rows.
    std::optional<QString> m_selectionToShow;
    SmoothFastScrubber* m_scrubber;
    QVariantAnimation* m_scrollAnimation;
    std::unique_ptr<GridCellPictures> m_thumbnails;
    bool m_picturesToPrune = false;
    QTimer* m_pruneTimer = nullptr;
    CardFrameMotion* m_frameMotion;
    // >>> scrub
    // Video cards scrub their frames under the pointer.
    // The picture of cell `index` as it shows now (content coordinates).
    QRectF scrubPicture(int index) const;
    void scrubMoved(std::optional<QPoint> point);
    void paintScrub(QPainter& painter, int index, bool selected);
    // A press on the scrubbed card's play button, which it then plays.
    bool pressScrubPlay(const QPoint& point);
    void updateScrubbedCell();
    HoverScrubPreview* m_hoverScrub = nullptr;
    QRectF m_scrubCellRect;  // content coordinates
    // The card on screen whose video plays inline shows the live player:
    // looked for again whenever the cards move or playback changes.
    void refreshInlineVideo();
    InlineCardVideo* m_inlineVideo = nullptr;
    QRectF m_inlineCellRect;  // content coordinates
    // <<< scrub
};
