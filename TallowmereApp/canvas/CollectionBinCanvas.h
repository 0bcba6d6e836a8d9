// A collection on the canvas: its files as cards, in columns with an
// inspector, or as a list by the window's view mode; the placeholders for an
// empty or missing collection. GUI thread.
#pragma once

#include <QUuid>
#include <QWidget>

struct StudioWindowContext;

class CollectionBinCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CollectionBinCanvas(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows the collection with this id, or the missing-collection screen.
    void showCollection(const QUuid& id);

private:
    StudioWindowContext& m_context;
    QUuid m_id;
};
