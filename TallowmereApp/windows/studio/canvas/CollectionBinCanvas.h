// A collection on the canvas: its files as cards, in columns with an
// inspector, or as a list by the window's view mode; the placeholders for an
// empty or missing collection. It follows the collections store and the
// window model, redrawing once per turn. GUI thread.
#pragma once

#include "studio/canvas/CollectionBinRules.h"
#include "components/ResultRow.h"

#include <QUuid>
#include <QWidget>

class CanvasPlaceholderView;
class CardGridView;
class CollectionBinColumnsView;
class QMenu;
class QStackedLayout;
class StudioMultiColumnListView;
struct StudioWindowContext;

class CollectionBinCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CollectionBinCanvas(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows the collection with this id, or the missing-collection screen.
    void showCollection(const QUuid& id);
    // Brings the page up to date now instead of on the next turn.
    void refresh();

    // What the page shows, for the canvas and the tests.
    CollectionBinRules::Page page() const { return m_page; }
    CanvasPlaceholderView* placeholder() const;
    CollectionBinColumnsView* columns() const { return m_columns; }
    CardGridView* grid() const { return m_grid; }
    // The list mode's view (null until the list mode was first shown, but
    // always made by the media canvas).
    StudioMultiColumnListView* list() const { return m_list; }
    // The items a card's (or a file row's) context menu starts with.
    void addCardMenuItems(QMenu& menu, const ResultRow& row);
    // Takes the row's stored item out of the collection, then re-runs the
    // window's search; nothing happens when the collection or the item is gone.
    void removeFromCollection(const QUuid& collectionID, const ResultRow& row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void showPlaceholder(const CollectionBinRules::Placeholder& texts, bool isMissing);

    StudioWindowContext& m_context;
    QUuid m_id;
    CollectionBinRules::Page m_page = CollectionBinRules::Page::missing;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_placeholderHost = nullptr;
    CanvasPlaceholderView* m_placeholder = nullptr;
    QString m_placeholderKey;  // what the shown placeholder says
    CollectionBinColumnsView* m_columns = nullptr;
    CardGridView* m_grid = nullptr;
    StudioMultiColumnListView* m_list = nullptr;
    QStringList m_gridIDs;
    bool m_refreshPending = false;
    bool m_stale = false;  // a change came while hidden
};
