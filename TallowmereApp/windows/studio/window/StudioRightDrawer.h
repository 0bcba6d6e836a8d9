// The browsing window's right drawer: the content of the open tab
// (preview, collections or the file information drawer) and the actions it hands to the
// views inside it (open, reveal, find similar, show an origin's files, pick
// a collection entry, close). The root view decides whether the drawer is
// open and how wide; the drawer follows the window state's open tab and the
// model's focused row, and rebuilds its preview once per turn of the event
// loop in which they changed. GUI thread.
#pragma once

#include "studio/window/QuickFileSpecsCard.h"
#include "components/LazyPage.h"
#include "studio/window/StudioWindowState.h"

#include "components/ResultRow.h"
#include "tags/DiscoveredSourceCluster.h"

#include <QWidget>
#include <functional>
#include <optional>

struct CollectionItem;
struct StudioWindowContext;
class CollectionsStore;
class FileInfoDrawer;
class PreviewActions;
class PreviewPane;
class QStackedWidget;
class QScrollArea;
class QVBoxLayout;
class QuickLookCoordinator;
class StudioBinsDrawer;

class StudioRightDrawer : public QWidget {
    Q_OBJECT
public:
    // What the drawer reaches outside the window; null or empty: the shared ones.
    struct Services {
        CollectionsStore* collections = nullptr;
        QuickLookCoordinator* quickLook = nullptr;
        // The origins the last origins scan found; empty while there is no scan.
        std::function<QList<DiscoveredSourceCluster>()> originClusters;
        QuickFileSpecsCard::Loader specsLoader = QuickFileSpecsCard::Loader::live();
    };

    StudioRightDrawer(StudioWindowContext& context, QWidget* parent = nullptr);
    StudioRightDrawer(StudioWindowContext& context, Services services, QWidget* parent = nullptr);

    // Brings the content in line with the open tab and the focused row now.
    void refresh();

    // What shows: the open tab, and on the preview tab the placeholder when
    // no row is focused.
    std::optional<StudioRightDrawerTab> shownTab() const { return m_shownTab; }
    bool showsPlaceholder() const;
    PreviewPane* previewPane() const { return m_pane; }
    PreviewActions* previewActions() const { return m_actions; }
    QuickFileSpecsCard* previewSpecs() const { return m_previewSpecs; }
    // The information tab's file information drawer, made the first time
    // the tab opens (or it is asked for here).
    FileInfoDrawer* infoDrawer() const;
    StudioBinsDrawer* binsDrawer() const { return m_bins; }
    // The picture size handed to the preview pane.
    QSizeF pictureSize() const;

    // The actions handed to the views inside.
    // Leaves the collections or information tab.
    void close();
    // Shows the result the collection entry stands for.
    void selectCollectionItem(const CollectionItem& item);
    // Lists every file from `source`.
    void showOrigin(const DiscoveredSource& source);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    // Shows `page`, fading it in when the open tab changed.
    void showPage(QWidget* page);
    void showPreview(const std::optional<ResultRow>& row);
    void buildPreview(const ResultRow& row);
    void showInfo(const std::optional<ResultRow>& row);
    void ensureBins();
    QWidget* makePlaceholder(QWidget* parent);
    QuickFileSpecsCard* makeSpecs(const ResultRow& row);
    CollectionsStore& collections() const;
    QuickLookCoordinator& quickLook() const;

    StudioWindowContext& m_context;
    Services m_services;
    QStackedWidget* m_stack;
    QWidget* m_emptyPage;
    QWidget* m_placeholderPage;
    QScrollArea* m_previewPage;
    QWidget* m_previewContent = nullptr;
    LazyPage<FileInfoDrawer> m_info;
    StudioBinsDrawer* m_bins = nullptr;
    PreviewPane* m_pane = nullptr;
    PreviewActions* m_actions = nullptr;
    QuickFileSpecsCard* m_previewSpecs = nullptr;

    std::optional<StudioRightDrawerTab> m_shownTab;
    std::optional<StudioRightDrawerTab> m_fadedTab;  // the tab the last fade ran for
    // What the preview content was built for; a difference rebuilds it.
    struct PreviewKey {
        ResultRow row;
        bool gallery = false;
        bool shield = false;
        QSize picture;
    };
    std::optional<PreviewKey> m_previewKey;
    std::optional<ResultRow> m_shownRow;  // what the preview tab shows, for the inline player
    bool m_refreshPending = false;
};
