// The shown collection in the collections drawer: its name over the summary
// ("3 items · 1 video clip") with the export menu, then its visible entries
// or the empty state; files dropped anywhere on it are added with one toast.
// Without a shown collection it says so and takes no drops. It draws the
// drawer's model and rebuilds when the model says something changed.
// GUI thread.
#pragma once

#include "collections/CollectionItemActions.h"
#include "collections/CollectionRecords.h"

#include <QWidget>
#include <functional>
#include <optional>

class CollectionExports;
class CollectionItemList;
class CollectionsDrawerModel;
class ItemAvailability;
class QLabel;
class QStackedWidget;

class CollectionDetailPane : public QWidget {
    Q_OBJECT
public:
    CollectionDetailPane(CollectionsDrawerModel& model, CollectionExports& exports,
                         std::function<void(const CollectionItem&)> onSelectItem,
                         CollectionItemActions actions = {}, ItemAvailability* availability = nullptr,
                         QWidget* parent = nullptr);

    CollectionItemList* list() const { return m_list; }
    QString titleText() const;
    QString summaryText() const;
    bool showsEmptyState() const;
    bool showsPlaceholder() const;
    bool isDropTargeted() const { return m_dropTargeted; }
    // The export menu, when the shown collection has clips.
    QWidget* exportMenu() const { return m_exportMenu; }
    void rebuild();

    void dropEvent(QDropEvent* event) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void setDropTargeted(bool targeted);

    CollectionsDrawerModel& m_model;
    CollectionExports& m_exports;
    std::function<void(const CollectionItem&)> m_onSelectItem;
    CollectionItemActions m_actions;
    std::optional<QUuid> m_shownID;
    bool m_dropTargeted = false;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_exportMenu = nullptr;
    QStackedWidget* m_body = nullptr;
    CollectionItemList* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_overlay = nullptr;
};
