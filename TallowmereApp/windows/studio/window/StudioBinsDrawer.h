// The collections drawer: the "Bins" tab of the browsing window's right
// drawer. A header with "New" and the close button; below it the empty
// state when there are no collections, one pane (a collection menu over the
// shown collection) below 480 px, or the sidebar beside the shown
// collection from 480 px on; the clip batch's banner while one runs; and a
// footer. The state and actions live in CollectionsDrawerModel and
// CollectionExports; this widget lays them out. The window makes a new
// drawer each time it opens the tab. GUI thread.
#pragma once

#include "collections/CollectionItemActions.h"
#include "collections/CollectionRecords.h"
#include "collections/CollectionsDrawerModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class BatchExportBanner;
class CollectionDetailPane;
class CollectionExports;
class CollectionsSidebar;
class CollectionsStore;
class ItemAvailability;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
struct CollectionExportServices;

struct StudioBinsDrawerServices {
    CollectionsDrawerServices drawer;         // its store is the drawer's store when null
    CollectionItemActionServices rows;
    std::function<std::unique_ptr<CollectionExports>()> makeExports;  // null: the real exports over the drawer's services
    ItemAvailability* availability = nullptr;  // null: the shared cache
    bool embedded = false;                     // true: no close button
};

class StudioBinsDrawer : public QWidget {
    Q_OBJECT
public:
    using Services = StudioBinsDrawerServices;
    StudioBinsDrawer(CollectionsStore& store, std::function<void()> onClose,
                     std::function<void(const CollectionItem&)> onSelectItem, QWidget* parent = nullptr);
    StudioBinsDrawer(CollectionsStore& store, std::function<void()> onClose,
                     std::function<void(const CollectionItem&)> onSelectItem, Services services,
                     QWidget* parent = nullptr);
    ~StudioBinsDrawer() override;

    CollectionsDrawerModel& model() const { return *m_model; }
    CollectionExports& exports() const { return *m_exports; }
    CollectionDetailPane* detailPane() const { return m_detail; }
    CollectionsSidebar* sidebar() const { return m_sidebar; }
    BatchExportBanner* banner() const { return m_banner; }
    QToolButton* collectionMenuButton() const { return m_menuButton; }
    CollectionsDrawerModel::Layout shownLayout() const { return m_layout; }
    // Selects the entry at `row` of the shown collection's list, as a click would.
    void pick(int row);
    void requestClose();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    void rebuildSinglePaneTop();
    void rebuildEmptyState();
    void placeDetailPane();
    QWidget* makeHeader();
    QWidget* makeFooter();

    CollectionsStore& m_store;
    std::function<void()> m_onClose;
    std::function<void(const CollectionItem&)> m_onSelectItem;
    Services m_services;
    std::unique_ptr<CollectionsDrawerModel> m_model;
    std::unique_ptr<CollectionExports> m_exports;
    CollectionsDrawerModel::Layout m_layout = CollectionsDrawerModel::Layout::empty;
    QStackedWidget* m_content = nullptr;
    QWidget* m_emptyPage = nullptr;
    QVBoxLayout* m_emptyColumn = nullptr;
    QWidget* m_singlePage = nullptr;
    QVBoxLayout* m_singleColumn = nullptr;
    QWidget* m_singleTop = nullptr;
    QVBoxLayout* m_singleTopColumn = nullptr;
    QToolButton* m_menuButton = nullptr;
    QWidget* m_twoPage = nullptr;
    QWidget* m_detailHolder = nullptr;
    CollectionsSidebar* m_sidebar = nullptr;
    CollectionDetailPane* m_detail = nullptr;
    QWidget* m_bannerArea = nullptr;
    BatchExportBanner* m_banner = nullptr;
};
