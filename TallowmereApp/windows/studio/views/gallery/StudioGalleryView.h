// The gallery view of the browsing window's results: one large preview of
// the current row with its caption (the stage) over a strip of thumbnails of
// every shown row. It shows the rows of its source: the window model's
// visible rows for the results, else the fixed rows or the feed's. It owns no selection: the stage shows the
// model's selected row when the shown list holds it, else the first row,
// and every click goes back to the model as a selection or an open. It
// follows the model and the privacy shield, rebuilt once per turn however
// many fields one change touched, and only while shown. Under -debugStudioLog it writes where its
// first strip cells sit ("debug: studio gallery: name@x,y; ..."). GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "studio/views/StudioRowSource.h"

#include <QWidget>
#include <optional>
#include <vector>

class GalleryFilmstrip;
class GalleryStage;
struct StudioWindowContext;

class StudioGalleryView : public QWidget {
    Q_OBJECT
public:
    StudioGalleryView(StudioWindowContext& context, StudioRowSource rows, QWidget* parent = nullptr);

    // Shows the model's state now instead of on the next turn.
    void reload();
    // Other rows to show.
    void setRows(StudioRowSource rows);

    // The shown list and the row on the stage, as the last build read them.
    std::vector<ResultRow> shownRows() const;
    std::optional<ResultRow> current() const;

    GalleryStage* stage() const { return m_stage; }
    GalleryFilmstrip* filmstrip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleReload();
    void logCells();

    StudioWindowContext& m_context;
    StudioRowSource m_rows;
    GalleryStage* m_stage;
    GalleryFilmstrip* m_strip;
    bool m_reloadPending = false;
    bool m_stale = true;
    QString m_lastLog;
};
