// The search panel's results as a grid of cards: the ranked rows in ranked
// order, then, when the result set carries weaker matches, a full-width
// toggle that folds them away and, while unfolded, their cards at 85 %
// opacity. The columns adapt: as many as fit at the card size (16 pt apart,
// 16 pt insets), widened equally up to 1.35 × the card size. The grid lays
// itself out, so `columnCount()` is the number of columns it really shows
// for its present viewport (scroll bar and all) and card size; the panel's
// keys step by it. Scrolls to the selection: the least movement after the
// user navigated, the card at the top otherwise. The pointer moving across
// a video card scrubs through the video. The grid fades in when it replaces
// the result list. GUI thread.
#pragma once

#include "panel/CellFades.h"
#include "panel/PanelEntryModel.h"
#include "panel/PanelGestures.h"
#include "components/ThumbnailSlots.h"
#include "Platform/NotificationCenter.h"

#include <QAbstractItemView>
#include <QImage>
#include <memory>
#include <optional>

// >>> scrub
class HoverScrubPreview;
class InlineCardVideo;
// <<< scrub

class HUDResultGridView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit HUDResultGridView(PanelViewState& state, QWidget* parent = nullptr);
    ~HUDResultGridView() override;

    struct Columns {
        int count = 1;
        double width = 0;
        double left = 0;  // leading edge of the first column
    };
    // The adaptive columns for a viewport of `viewportWidth`.
    static Columns columns(double viewportWidth, double cardSize);
    static constexpr double inset = 16;
    static constexpr double spacing = 16;

    // The columns the grid shows now.
    int columnCount() const { return m_columns.count; }
    const Columns& currentColumns() const { return m_columns; }
    PanelViewState& state() const { return m_state; }
    PanelEntryModel& entries() const { return *m_model; }
    // An entry's rectangle in content coordinates (unscrolled).
    QRectF entryRect(int entry) const;
    double contentHeight() const { return m_contentHeight; }
    void setHoveredID(const QString& id);
    const QString& hoveredID() const { return m_hoveredID; }
    ThumbnailSlots& thumbnails() { return *m_thumbnails; }
    // >>> scrub
    // The scrub of the video card under the pointer (tests).
    const HoverScrubPreview& hoverScrub() const { return *m_scrub; }
    // The live picture of the card whose video plays inline (tests).
    const InlineCardVideo& inlineVideo() const { return *m_inlineVideo; }
    // <<< scrub

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

Q_SIGNALS:
    void columnCountChanged(int count);

protected:
    QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return currentIndex(); }
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    void followSelection();
    // The entry whose clickable part lies under a viewport point, or -1.
    int entryAt(const QPoint& point) const;
    // The first entry whose rectangle reaches below content height `y`.
    size_t firstEntryEndingBelow(double y) const;
    // Moves the video scrubbing to the pointer over `entry` (-1: none).
    void scrubAt(int entry, std::optional<QPoint> point);
    // >>> scrub
    // Where the picture of video `entry` sits in the viewport: its frame
    // (the scrubbed one, else the still) fitted inside the card's picture area.
    QRectF scrubPicture(int entry) const;
    // A press on the play button of the video card being scrubbed.
    bool pressesPlayButton(const QPoint& point) const;
    bool m_playPressed = false;
    // The scrubbed card's picture as last painted (content coordinates).
    QString m_scrubShownID;
    QRectF m_scrubShown;
    // The card on screen whose video plays inline shows the live player:
    // looked for again whenever the cards move or playback changes.
    void refreshInlineVideo();
    InlineCardVideo* m_inlineVideo = nullptr;
    // <<< scrub
    // Paints the entries meeting `reach` (content coordinates; the painter
    // is already moved by the scroll offset).
    void paintEntries(QPainter& painter, const QRectF& reach);
    // Paints the card rows just above and below the viewport off screen, so
    // their pictures are cached before a scroll brings them in: a card's
    // first paint (text, picture, shadows) costs many times a cached one.
    void warmNeighbours();

    PanelViewState& m_state;
    PanelEntryModel* m_model;
    std::unique_ptr<ThumbnailSlots> m_thumbnails;
    std::unique_ptr<PanelGestures> m_gestures;
    Columns m_columns;
    std::vector<QRectF> m_rects;
    double m_contentHeight = 0;
    QString m_hoveredID;
    CellFades* m_fades;
    // >>> scrub
    HoverScrubPreview* m_scrub;
    // <<< scrub
    QString m_scrubbedURL;  // the video card the pointer scrubs
    QString m_scrubbedID;
    bool m_shownOnce = false;
    bool m_warmPending = false;
    QImage m_warmScratch;  // what the off-screen paint draws into; never shown
    ObserverToken m_subtitleObserver;  // the "Show size" setting, repainted on change
};
