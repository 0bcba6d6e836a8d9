// The scrolling list of a collection's visible entries in the drawer's
// detail pane. Rows are painted as they scroll into view (a collection of
// ten thousand entries opens at once), each asking the availability cache
// and the thumbnail slots only while it is on screen. The row handles its
// own pointer: a press on a trailing control runs that control; elsewhere a
// click selects, a double click opens and a move of more than 3 px drags the
// file out. The selection waits out the double-click interval: selecting may
// take the drawer off screen, and the second click of an open must still
// find the row (a double click selects, then opens). The right-click menu offers the entry's actions. GUI thread.
#pragma once

#include "collections/CollectionItemRowView.h"
#include "collections/CollectionRecords.h"
#include "components/ThumbnailSlots.h"

#include <QAbstractScrollArea>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ItemAvailability;
class QMenu;
class QTimer;
class QVariantAnimation;

struct CollectionItemListHost {
    std::function<QString(const CollectionItem&)> shownName;
    std::function<void(const CollectionItem&)> select, open, reveal, findSimilar, copyPath, relink, remove;
    std::function<void(const CollectionItem&, const QUuid&)> move;
    std::function<std::vector<ProjectCollection>()> otherCollections;
};

class CollectionItemList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double rowSpacing = 6;
    static constexpr double padding = 10;

    explicit CollectionItemList(CollectionItemListHost host, ItemAvailability* availability = nullptr,
                                QWidget* parent = nullptr);
    ~CollectionItemList() override;

    void setItems(std::vector<CollectionItem> items);
    const std::vector<CollectionItem>& items() const { return m_items; }
    // The row under a point of the viewport; -1 for none.
    int rowAt(const QPoint& point) const;
    QRectF rowRect(int row) const;
    // Marks a row hovered as the pointer would (pictures and tests).
    void setHoveredRow(int row);
    // The entry's right-click menu (the caller owns it).
    QMenu* makeMenu(const CollectionItem& item, QWidget* parent);
    bool isMissing(const CollectionItem& item) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollRange();
    CollectionItemRowView::State stateOf(int row) const;
    void runControl(CollectionItemRowView::Control control, const CollectionItem& item);

    CollectionItemListHost m_host;
    ItemAvailability* m_availability;
    std::vector<CollectionItem> m_items;
    int m_hovered = -1;
    int m_leaving = -1;          // the row whose hover fill fades out
    double m_hoverAmount = 1;    // how far the last hover change has eased
    QVariantAnimation* m_hoverFade = nullptr;
    int m_pressedRow = -1;
    CollectionItemRowView::Control m_pressedControl = CollectionItemRowView::Control::none;
    QPoint m_pressPoint;
    bool m_dragStarted = false;
    QTimer* m_pendingSelect = nullptr;  // a click's selection, until a double click could come
    std::optional<CollectionItem> m_clicked;
    std::unique_ptr<ThumbnailSlots> m_thumbnails;
};
