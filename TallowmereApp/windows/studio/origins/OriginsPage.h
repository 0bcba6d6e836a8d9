// The origins page of the browsing window: the overview of every source as
// a folder card in its section ("From the Web", "Transfers & Messaging",
// the applications, "Everything Else") with the filter, the empty, loading
// and no-match states, and the drill-down into one source as a list of its
// files with its own filter and the sort menu. A refresh when shown, the
// refresh and cancel button, and the section's source name opening that
// source. The drill-down is OriginsDrillDownView (grid, list, columns,
// gallery, inspector, footer) with the view-mode picker and the preview
// toggle in the header; Space shows the file in the preview window and the
// arrows move through the rows (by a row of cards in the grid). Draws
// OriginsScreenState and the origins store; GUI thread.
#pragma once

#include "searchstate/StudioNavSection.h"
#include "components/ResultRow.h"
#include "tags/DiscoveredSourceCluster.h"

#include <QWidget>
#include <functional>
#include <optional>

class HomeOriginFolderCard;
class OriginsDrillDownView;
class OriginsScreenState;
class OriginsStore;
class PrivacyShieldStore;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class SearchModel;
class StudioInspectorToggleButton;
class StudioWorkflowTopBar;
class StudioViewModePicker;
struct StudioWindowContext;

class OriginsPage : public QWidget {
    Q_OBJECT
public:
    OriginsPage(StudioWindowContext& context, OriginsStore& store, PrivacyShieldStore& shield,
                std::function<QStringList()> roots, QWidget* parent = nullptr);
    ~OriginsPage() override;

    // The section shown; its source name opens that source (by id ignoring
    // case, else the first whose title contains it), none shows the overview.
    void setSection(const StudioNavSection& section);

    OriginsScreenState& state() const { return *m_state; }
    // What the page shows now: "loading", "empty", "nomatch", "overview", "drill".
    QString pageName() const;
    QList<HomeOriginFolderCard*> cards() const { return m_cards; }
    QStringList sectionTitles() const;
    OriginsDrillDownView* drillDown() const { return m_drill; }
    StudioViewModePicker* viewModePicker() const { return m_viewMode; }
    StudioInspectorToggleButton* previewToggle() const { return m_previewToggle; }
    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    QLineEdit* filterField() const { return m_filter; }
    QAbstractButton* refreshButton() const { return m_refresh; }
    QToolButton* cancelScanButton() const { return m_cancelScan; }
    QString subtitleText() const;
    void openSource(const DiscoveredSource& source);

    static QString sourcesText(int count);

    // Where the page's toasts go (tests replace it): the shared toasts.
    std::function<void(const QString& message, const QString& icon)> toast;
    // The row keys of a source's files: Return opens, Ctrl+Return shows the
    // file in the file manager, Ctrl+C copies its path, Space shows it in the
    // preview window, the arrows move the selection (Up and Down by a row of
    // cards in the grid, Left and Right only there), Shift+Ctrl+P flips the
    // preview column on every page. True when handled.
    bool handleRowKey(int key, Qt::KeyboardModifiers modifiers);
    // Space: the row's file in the shared preview window (shown, never toggled).
    void quickLookRow(const ResultRow& row);
    // The application became active again: prune, then refresh when due.
    void applicationActivated();
    // Installs (a source is open) or removes the page's step of the window's
    // back button: the drill-down filter first, then back to the overview.
    void syncInnerBack();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void openRequestedSource();
    void rebuildOverview();
    void rebuildFiles();
    void updateHeader();
    void rebuildTopBar();
    QList<DiscoveredSourceCluster> displayedClusters() const;

    StudioWindowContext& m_context;
    SearchModel& m_search;
    OriginsStore& m_store;
    PrivacyShieldStore& m_shield;
    std::function<QStringList()> m_roots;
    OriginsScreenState* m_state;

    QVBoxLayout* m_column = nullptr;
    StudioWorkflowTopBar* m_topBar = nullptr;
    QString m_topBarKey;
    QWidget* m_center = nullptr;
    QWidget* m_trailing = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLineEdit* m_filter = nullptr;
    QToolButton* m_sort = nullptr;
    // Idle: the refresh button; while scanning: the cancel button, whose
    // label is a small spinner.
    QAbstractButton* m_refresh = nullptr;
    QToolButton* m_cancelScan = nullptr;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_emptyHolder = nullptr;
    QVBoxLayout* m_emptyLayout = nullptr;
    QLabel* m_noMatch = nullptr;
    QScrollArea* m_overviewScroll = nullptr;
    QWidget* m_overview = nullptr;
    OriginsDrillDownView* m_drill = nullptr;
    StudioViewModePicker* m_viewMode = nullptr;
    StudioInspectorToggleButton* m_previewToggle = nullptr;
    QList<HomeOriginFolderCard*> m_cards;
    QStringList m_sectionTitles;
    QString m_page;
    QString m_lastLog;
    bool m_updatingFilter = false;
};
