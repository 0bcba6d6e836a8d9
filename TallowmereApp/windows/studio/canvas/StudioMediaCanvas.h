// The centre of the browsing window while no query is active: for the
// chosen section a collection, the timeline, the home launchpad (or the
// preparation screen before any folder is chosen), or the section's feed:
// loading, blank, the card grid or another view mode, or the empty-feed
// screen. Its loaders keep the feed, the related band and the origins fresh
// (CanvasLoadCoordinator). GUI thread.
#pragma once

#include "components/LazyPage.h"
#include "components/StudioViewMode.h"
#include "searchstate/StudioNavSection.h"

#include <QWidget>
#include <optional>

class StudioGalleryView;
class CanvasLoadCoordinator;
class CardGridView;
class CollectionBinCanvas;
class EmptyFeedView;
class HomeLaunchpadView;
class LibraryPreparationView;
class QScrollArea;
class QStackedWidget;
class StudioMultiColumnListView;
class TimelineCanvasView;
class StudioMillerColumnView;
struct StudioWindowContext;

class StudioMediaCanvas : public QWidget {
    Q_OBJECT
public:
    // What fills the canvas.
    enum class Content { collection, timeline, home, preparation, loading, blank, grid, otherViewMode, emptyFeed };

    explicit StudioMediaCanvas(StudioWindowContext& context, QWidget* parent = nullptr);
    ~StudioMediaCanvas() override;

    // Brings the canvas up to date now instead of on the next turn.
    void refresh();

    // The content for a section, first match wins: a collection, the
    // timeline (also for the recent files), the main library (home with a
    // chosen folder, else preparation), then the feed states: loading while
    // the empty feed's indicator is due, blank while it is fetching, the
    // grid or another view mode with rows, else the empty-feed screen.
    static Content contentFor(const StudioNavSection& section, bool hasFolders, bool isRecentLoading,
                              bool isRecentFetching, bool feedEmpty, StudioViewMode viewMode);
    Content content() const { return m_content; }

    // The audio test of the feed grid.
    bool isAudioRecentGrid() const;
    // The feed grid's column count for `width`, written to the model only
    // when it differs.
    void updateColumns(double width);
    // "recent-grid-<section>-<scope>": a new identity starts the grid at the top.
    QString gridIdentity() const;

    // The pages are made the first time they are shown, or the first time
    // they are asked for here.
    CardGridView* grid() const;
    // The list mode's view.
    StudioMultiColumnListView* list() const;
    // The welcome page of the main library without folders.
    LibraryPreparationView* preparation() const;
    CanvasLoadCoordinator* loaders() const { return m_loaders; }
    QWidget* currentPage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRefresh();
    // Something the feed's rows, order or grouping read changed.
    void feedChanged();
    // Reads the feed's emptiness and first row once per change of the feed.
    void readFeed();
    void showGrid();

    StudioWindowContext& m_context;
    // A page of the stack.
    template <class Page>
    Page* stacked(Page* page);

    QStackedWidget* m_stack;
    LazyPage<CollectionBinCanvas> m_collection;
    LazyPage<TimelineCanvasView> m_timeline;
    LazyPage<QScrollArea> m_home;  // scrolls the home launchpad
    LazyPage<LibraryPreparationView> m_preparation;
    LazyPage<QWidget> m_loading;
    LazyPage<QWidget> m_blank;
    LazyPage<CardGridView> m_grid;
    LazyPage<StudioMultiColumnListView> m_otherView;  // the list mode
    LazyPage<StudioGalleryView> m_gallery;
    LazyPage<EmptyFeedView> m_emptyFeed;
    LazyPage<StudioMillerColumnView> m_columns;

public:
    // The column browser of the columns mode.
    StudioMillerColumnView* columnBrowser() const;

private:
    CanvasLoadCoordinator* m_loaders;
    Content m_content = Content::blank;
    bool m_refreshPending = false;
    bool m_viewModeChanged = false;
    bool m_feedDirty = true;
    bool m_gridStale = true;  // the grid's rows need setting again
    bool m_feedEmpty = true;
    std::optional<QString> m_firstRowPath;
};
