// The left column of the wide collections drawer: the creation row while it
// is open, then the collections, pinned ones first under "Pinned" and the
// rest under "Collections" (no headers when nothing is pinned). A row shows
// the collection's symbol, name (an inline field while it is renamed) and
// visible-item count; a click shows it, files dropped on it are added to it,
// and its menu pins, renames and deletes. GUI thread.
#pragma once

#include <QScrollArea>
#include <QUuid>

class CollectionsDrawerModel;
class QVBoxLayout;

class CollectionsSidebar : public QScrollArea {
    Q_OBJECT
public:
    explicit CollectionsSidebar(CollectionsDrawerModel& model, QWidget* parent = nullptr);
    // The row widget of a collection (named by its id), or null.
    QWidget* rowFor(const QUuid& id) const;
    // The texts of the entries in order: headers, "—" for the hairline,
    // "+" for the creation row and collection names (tests, pictures).
    QStringList entryTexts() const;
    void rebuild();

private:
    CollectionsDrawerModel& m_model;
    QWidget* m_content;
    QVBoxLayout* m_column;
};
