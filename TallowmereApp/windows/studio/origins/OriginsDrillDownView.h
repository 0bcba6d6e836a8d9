// The page of one origin on the origins screen: its files in the browsing
// window's view mode (the card grid with pinch and Ctrl+wheel zoom, the list,
// the columns browser of folders and files, the gallery) or one of the two
// empty states, the 300 pt inspector column while the preview is on and a
// file is shown (without its hero picture in the gallery), and the 32 pt
// footer strip with where the current file lies, the grid settings bar in
// grid mode and "<shown> of <total> discovered · <size>". It draws
// OriginsScreenState and the window model and writes back only what the
// user chose (selection, folder, card size, the filters cleared). GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "tags/DiscoveredSourceCluster.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

class BinColumnList;
class CardGridView;
class OriginsScreenState;
class PrivacyShieldStore;
class QLabel;
class QMenu;
class QStackedLayout;
class StudioColumnInspectorView;
class StudioGalleryView;
class StudioGridViewSettingsBar;
class StudioMultiColumnListView;
class StudioPathBar;
struct StudioWindowContext;

// The columns presentation: the folders the page's files lie in (220 pt,
// "All Folders" first) beside the chosen folder's files.
class OriginsColumnsBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int folderColumnWidth = 220;
    static constexpr int fileColumnMinimumWidth = 260;

    OriginsColumnsBrowser(StudioWindowContext& context, OriginsScreenState& state, PrivacyShieldStore& shield,
                          QWidget* parent = nullptr);
    // Reads the page's rows (every file past the text filter) again.
    void reload();

    // The folders of `rows`, distinct, by plain comparison of their texts.
    static QStringList folders(const std::vector<ResultRow>& rows);
    // How a folder is listed: "~/…/<name>" while the shield masks paths.
    static QString shownFolderName(const QString& folder, bool maskPaths);
    // What the columns show now, for the tests and the screens.
    QStringList folderList() const { return m_folders; }
    QString folderCountText() const;
    QString filesTitle() const;
    QString filesCountText() const;
    // Entry 0 is "All Folders"; then one per folder: "name (count)".
    QStringList folderEntries() const;
    QStringList fileNames() const;
    // A press on folder entry `index` (0: "All Folders").
    void pressFolder(int index);
    BinColumnList* folderListView() const { return m_folderList; }
    BinColumnList* fileListView() const { return m_fileList; }
    // The menu of a file (the caller's result menu; owned by the caller of popup).
    std::function<QMenu*(const ResultRow&)> menuFor;

private:
    void pressFile(int index, int clickCount, Qt::KeyboardModifiers modifiers);
    void showFileMenu(int index, const QPoint& globalPosition);

    StudioWindowContext& m_context;
    OriginsScreenState& m_state;
    PrivacyShieldStore& m_shield;
    QStringList m_folders;
    std::vector<int> m_counts;
    int m_total = 0;
    std::vector<ResultRow> m_files;
    class OriginsColumnHeader* m_folderHeader = nullptr;
    class OriginsColumnHeader* m_fileHeader = nullptr;
    BinColumnList* m_folderList = nullptr;
    BinColumnList* m_fileList = nullptr;
};

class OriginsDrillDownView : public QWidget {
    Q_OBJECT
public:
    static constexpr int inspectorWidth = 300;
    static constexpr int footerHeight = 32;

    OriginsDrillDownView(StudioWindowContext& context, OriginsScreenState& state, PrivacyShieldStore& shield,
                         QWidget* parent = nullptr);

    // Brings the page up to the state's rows and the model now.
    void reload();

    // The grid's arithmetic: columns for a width and card size, the card
    // height, and the card size after zoom in, zoom out, reset and a pinch.
    static int gridColumns(double width, double cardSize);
    static double cardHeight(double cardSize);
    static double zoomedIn(double cardSize);
    static double zoomedOut(double cardSize);
    static constexpr double resetCardSize = 240;
    static double pinched(double baseCardSize, double scale);

    // What the page shows: "grid", "list", "columns", "gallery", "noFiles", "filtered".
    QString contentName() const { return m_content; }
    bool showsInspector() const { return m_inspector != nullptr && m_inspectorShown; }
    StudioColumnInspectorView* inspector() const { return m_inspector; }
    QString footerLeadingText() const;
    QString summaryText() const;
    static QString summaryHelp();
    bool footerShowsSettingsBar() const;
    bool footerShowsPathBar() const;
    CardGridView* grid() const { return m_grid; }
    OriginsColumnsBrowser* columns() const { return m_columns; }
    StudioMultiColumnListView* list() const { return m_list; }
    StudioGalleryView* gallery() const { return m_gallery; }
    StudioGridViewSettingsBar* settingsBar() const { return m_settings; }
    // The empty state's "Clear Filters".
    void clearFilters();
    // The widgets that take keys (the page watches them).
    QList<QWidget*> keyTargets() const;

Q_SIGNALS:
    // "Clear Filters" emptied the drill-down filter.
    void filtersCleared();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleReload();
    void showEmpty(const DiscoveredSource& source, bool filtered);
    void updateInspector(const std::optional<ResultRow>& row);
    void updateFooter();

    StudioWindowContext& m_context;
    OriginsScreenState& m_state;
    PrivacyShieldStore& m_shield;
    QStackedLayout* m_stack = nullptr;
    CardGridView* m_grid = nullptr;
    StudioMultiColumnListView* m_list = nullptr;
    OriginsColumnsBrowser* m_columns = nullptr;
    StudioGalleryView* m_gallery = nullptr;
    QWidget* m_emptyHost = nullptr;
    QString m_emptyKey;
    QWidget* m_inspectorHost = nullptr;
    StudioColumnInspectorView* m_inspector = nullptr;
    bool m_inspectorShown = false;
    QPointer<QVariantAnimation> m_inspectorSlide;
    StudioPathBar* m_pathBar = nullptr;
    QLabel* m_footerText = nullptr;
    StudioGridViewSettingsBar* m_settings = nullptr;
    QLabel* m_summary = nullptr;
    QString m_content;
    QStringList m_gridIDs;
    QStringList m_listIDs;
    bool m_reloadPending = false;
};
