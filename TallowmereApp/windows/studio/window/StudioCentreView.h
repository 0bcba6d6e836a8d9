// The library and search page of the browsing window: the preparation or
// folder-diagnostics screen when no folder can be searched; otherwise the
// state of the results (media canvas, a picture query being read or
// failing, the code hint, loading, blank, search problem, no matches) or the
// results in the view for the mode, with the floating batch bar over them
// while several items are selected. It keeps no state of its own and
// follows the window model, the application model and the staging shelf,
// once per turn of the event loop. Also the small actions the section
// switch hands to the workflow pages. GUI thread.
#pragma once

#include "components/LazyPage.h"
#include "studio/window/StudioCentreState.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

struct StudioWindowContext;
class SearchModel;
class FloatingBatchActionBar;
class StudioMediaCanvas;
class ResultsGrid;
class CodeResultsList;
class StudioGalleryView;
class StudioMillerColumnView;
class StudioMultiColumnListView;

class StudioCentreView : public QWidget {
    Q_OBJECT
public:
    StudioCentreView(StudioWindowContext& context, QWidget* parent = nullptr);

    // Brings the page up to date now instead of on the next turn.
    void refresh();

    StudioCentreOuter outer() const { return m_outer; }
    StudioCentreState state() const { return m_state; }
    StudioResultView resultView() const { return m_resultView; }
    // The texts of the screen shown, in order (titles, messages, buttons).
    QStringList shownTexts() const { return m_texts; }
    // Presses the shown screen's button titled `title`; false when none.
    bool pressButton(const QString& title);
    // The views below are made the first time they are shown, or the first
    // time they are asked for here.
    // The grid mode's view and the code results' view.
    ResultsGrid* resultsGrid() const;
    CodeResultsList* codeResults() const;
    // The gallery mode's view.
    StudioGalleryView* gallery() const;
    // The column browser of the columns mode.
    StudioMillerColumnView* columnBrowser() const;
    // The list mode's view.
    StudioMultiColumnListView* resultsList() const;
    // The media canvas, shown while no query is active.
    StudioMediaCanvas* canvas() const;

    // The batch bar, shown while two or more items are selected.
    bool isBatchBarShown() const;
    int batchBarBottomPadding() const { return m_batchPadding; }
    FloatingBatchActionBar* batchBar() const;
    // Whether the window shows the now-playing bar (set by the root view).
    void setNowPlayingBarShown(bool shown);

    // The back action of a workflow page: one step back, or the library home
    // on a fresh window.
    static void pageBack(SearchModel& search);
    // Lets a workflow page step back inside itself first; none removes it.
    static void registerInnerBack(SearchModel& search, std::function<void()> innerBack);
    // The header's "Clear" button.
    static void clearQuery(SearchModel& search);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefresh();
    void showPage(QWidget* page, const QStringList& texts);
    // A view of the area, made hidden in it.
    template <class View>
    View* placed(View* view);
    QWidget* buildStatePage();
    void placeBatchBar();
    void showBatchBar(bool shown);
    QRect batchBarTarget() const;

    StudioWindowContext& m_context;
    StudioCentreOuter m_outer = StudioCentreOuter::resultArea;
    StudioCentreState m_state = StudioCentreState::mediaCanvas;
    StudioResultView m_resultView = StudioResultView::grid;
    QString m_pageKey;
    QStringList m_texts;
    bool m_refreshPending = false;
    bool m_nowPlayingShown = false;
    int m_batchPadding = 16;
    bool m_batchShown = false;
    QPointer<QAbstractAnimation> m_batchMotion;
    QWidget* m_area;
    QWidget* m_page = nullptr;
    LazyPage<ResultsGrid> m_grid;
    LazyPage<CodeResultsList> m_code;
    LazyPage<StudioMultiColumnListView> m_list;
    LazyPage<FloatingBatchActionBar> m_batchBar;
    LazyPage<StudioMediaCanvas> m_canvas;
    LazyPage<StudioGalleryView> m_gallery;
    LazyPage<StudioMillerColumnView> m_columns;
};
