// The collections tab of the browsing window's right drawer, in its plain
// form: a title with a close button over one list of the user's collections
// and their entries (the entries the privacy shield hides are left out).
// Picking an entry hands it to the drawer, which shows the matching result.
// It does not yet create, rename, reorder or drop into collections; the
// collections menu of the results does that. GUI thread.
#pragma once

#include "collections/CollectionRecords.h"

#include <QWidget>
#include <functional>

class CollectionsStore;
class QListWidget;

class StudioBinsDrawer : public QWidget {
    Q_OBJECT
public:
    StudioBinsDrawer(CollectionsStore& store, std::function<void()> onClose,
                     std::function<void(const CollectionItem&)> onSelectItem, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Picks the entry shown at `row` of the list (a collection's title row does nothing).
    void pick(int row);
    void requestClose();

private:
    void reload();

    CollectionsStore& m_store;
    std::function<void()> m_onClose;
    std::function<void(const CollectionItem&)> m_onSelectItem;
    QListWidget* m_list;
};
