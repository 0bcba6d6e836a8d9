// The browsing window's column browser: a sideways scrolling row of columns
// 250 points wide. The root column lists the window's own rows (feed or
// search results), or in a folder section the base folder the navigation
// path picks; each further column lists one folder of the column path,
// read from disk; with the preview on and a file selected, the inspector
// column ends the row and takes the width left (340 points at least).
// Clicks open folders as the next column and make the row the window's
// single selection; the window's keys go left and enter folders through
// notifications; renames and moves rewrite the stored paths in place.
// Scroll requests are serialised: only the newest of a burst scrolls.
// GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "studio/views/columns/MillerColumnState.h"
#include "studio/views/columns/MillerDirectoryColumn.h"

#include "Platform/NotificationCenter.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

struct StudioWindowContext;
class SearchModel;
class MillerColumn;
class StudioColumnInspectorView;
class QScrollArea;
class QTimer;

class StudioMillerColumnView : public QWidget {
    Q_OBJECT
public:
    // `lister` empty: the folder listing of the window model (tests and
    // benchmarks pass their own).
    explicit StudioMillerColumnView(StudioWindowContext& context, QWidget* parent = nullptr,
                                    MillerDirectoryColumn::Lister lister = {});
    ~StudioMillerColumnView() override;

    // ---- the rules of the root column and the inspector ----
    static std::vector<ResultRow> rootRows(const SearchModel& search);
    static QString rootColumnTitle(const SearchModel& search, const std::optional<QString>& baseRootFolder);
    // The inspector's width in a view `viewWidth` wide with `folders`
    // columns after the root: the width the columns and their dividers
    // leave, never less than 340 (nor than the view where the view is
    // narrower: scrolled to its end, the inspector then shows whole).
    static double inspectorWidth(double viewWidth, int folders);
    static constexpr double dividerWidth = 0.5;
    static constexpr double minimumInspectorWidth = 340;
    // Folder columns read their folders again at most this often while the
    // index's searchable count keeps changing.
    static constexpr int searchableRelistInterval = 1000;  // ms

    // ---- state and actions, the same the view's clicks and notifications use ----
    const MillerColumnState& state() const { return m_state; }
    void syncNavigationPath();
    void handleRowClick(const ResultRow& row, const std::vector<ResultRow>& rows, int columnIndex);
    void applyRenamedPath(const QString& from, const QString& to);
    // Several moves at once, with one refresh.
    void applyRenamedPaths(const std::vector<std::pair<QString, QString>>& moves);
    void goLeft();
    void enterFolder(const QVariant& object);
    // Refresh button of the root column.
    void refreshFeed();
    // The application changed the entries of `folders`: the columns listing
    // one of them read it again at once.
    void foldersChanged(const QStringList& folders);
    void scheduleHorizontalScroll();
    int scrollGeneration() const { return m_scrollGeneration; }
    int scrollsPerformed() const { return m_scrollsPerformed; }
    // The identity and anchor of the last scroll, e.g. "miller-column-2 trailing".
    QString lastScrollTarget() const { return m_lastScrollTarget; }
    // The revision the folder columns read: searchable count + directoryRevision.
    qint64 folderRevision() const;

    // ---- what is shown ----
    int folderColumnCount() const { return int(m_folderColumns.size()); }
    // 0: the root column; k: folder column k.
    MillerColumn* column(int index) const;
    MillerDirectoryColumn* loader(int index) const;
    StudioColumnInspectorView* inspector() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // Brings the columns up to date with the state and the window model now.
    void refresh();
    // The debug line: "name@x,y" of the first rows of every column.
    QString positionsLine() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FolderColumn {
        MillerColumn* column = nullptr;
        MillerDirectoryColumn* loader = nullptr;
    };
    void observe();
    void onModelChanged(int field);
    void setColumnPath(const QStringList& path);
    void columnPathChanged();
    void scheduleRefresh();
    void layoutStrip();
    MillerColumn* makeColumn(int index);
    MillerDirectoryColumn* makeLoader(const QString& folder);
    std::optional<QString> selectedURL(int column) const;
    // Aims the strip at its target (the inspector's or the last column's
    // trailing edge, or the root's leading one), sliding there if `slide`.
    void performScroll(bool slide = true);
    void searchableChanged();
    void logPositions();
    bool inspectorShown() const;

    StudioWindowContext& m_context;
    SearchModel& m_search;
    MillerDirectoryColumn::Lister m_lister;
    MillerColumnState m_state;

    QScrollArea* m_scroll;
    QWidget* m_strip;
    MillerColumn* m_root;
    MillerDirectoryColumn* m_rootLoader = nullptr;
    std::vector<FolderColumn> m_folderColumns;
    StudioColumnInspectorView* m_inspector = nullptr;

    std::uint64_t m_scrollTask = 0;  // 0: none pending
    std::uint64_t m_scrollTasksMade = 0;
    int m_scrollGeneration = 0;
    int m_scrollsPerformed = 0;
    QString m_lastScrollTarget;
    QPointer<QObject> m_slide;  // the running slide of the scroll bar, if any

    qint64 m_searchable = 0;  // the searchable count the folder columns last read at
    QElapsedTimer m_searchableApplied;
    QTimer* m_searchableTimer;

    std::optional<QString> m_selectedID;
    bool m_showsPreview = false;
    bool m_shieldActive = false;
    bool m_refreshPending = false;
    bool m_onScreen = false;
    QString m_lastLog;
    std::vector<ObserverToken> m_tokens;
};
