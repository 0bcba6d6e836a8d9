// The export menu of a shown collection: "Export (n)" with the timeline
// exports and, when a visible video is among the clips, the rendered MP4
// batch. Closed while a batch runs, so a second batch cannot take over the
// first one's banner and exporter. GUI thread.
#pragma once

#include "collections/CollectionRecords.h"

#include <QToolButton>
#include <vector>

class CollectionExports;

class CollectionExportMenu : public QToolButton {
    Q_OBJECT
public:
    CollectionExportMenu(CollectionExports& exports, ProjectCollection collection,
                         std::vector<CollectionItem> exportableClips, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();

    CollectionExports& m_exports;
    ProjectCollection m_collection;
    std::vector<CollectionItem> m_clips;
};
