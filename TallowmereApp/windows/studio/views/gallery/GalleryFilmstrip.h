// The strip of thumbnails under the gallery's stage: one 64-point cell per
// shown row in a single scrolling line, 84 points high, 4 apart, 12 in from
// either end. The view is lazy: only the cells in view are painted, and only
// they ask for pictures; cells that leave the view drop theirs.
//
// A cell's click selects through the window model (plain, Ctrl or Shift,
// delivered on release when it starts on one of several selected files so
// a drag can carry them all), a double click opens, a drag of more than 3
// pixels carries the file or the selection, a right click shows the
// result's menu. The strip owns no selection: it highlights what the model
// says (the view's own selection mirrors it only for assistive technology).
// When it comes on screen it centres the stage's cell at once; when the
// stage's row changes it glides there. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "components/FileDragGesture.h"
#include "components/PanelRowRules.h"

#include <QListView>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GalleryFilmstripModel;
class GalleryThumbnails;
class QVariantAnimation;
struct StudioWindowContext;

class GalleryFilmstrip : public QListView {
    Q_OBJECT
public:
    static constexpr int stripHeight = 84;
    static constexpr int cellSpacing = 4;

    explicit GalleryFilmstrip(StudioWindowContext& context, QWidget* parent = nullptr);
    ~GalleryFilmstrip() override;

    // The strip's build: the shown rows, the stage's row and what the
    // model's selection and shield say now.
    void setRows(std::vector<ResultRow> rows, std::optional<QString> currentID, QSet<QString> selectedIDs,
                 const ShieldState& shield);

    GalleryFilmstripModel* stripModel() const { return m_model; }
    GalleryThumbnails& thumbnails() const { return *m_thumbnails; }
    // Who runs a file drag (the real drag by default; tests record it).
    void setDragStarter(std::function<void(const QStringList& files)> starter);
    // The rows of the cells in view, first to last.
    std::vector<int> visibleIndexes() const;
    // The horizontal offset the strip is at, or heading for while it glides.
    int scrollTarget() const;
    // How many scrolls to a cell the strip asked for (tests read it).
    int scrollRequests() const { return m_scrollRequests; }

Q_SIGNALS:
    // The cells in view moved (scrolling, resizing, new rows).
    void cellsMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<ResultRow> rowAtPoint(const QPoint& point) const;
    void act(const FileDragGesture::Answer& answer, const ResultRow& row);
    void centre(const QString& id, bool animated);
    void centreWhenPlaced();
    void mirrorSelection();
    void keepPicturesInView();

    StudioWindowContext& m_context;
    GalleryFilmstripModel* m_model;
    std::unique_ptr<GalleryThumbnails> m_thumbnails;
    FileDragGesture m_gesture;
    std::optional<ResultRow> m_pressedRow;
    std::function<void(const QStringList&)> m_dragStarter;
    QVariantAnimation* m_glide;
    std::optional<QString> m_centredID;
    bool m_built = false;
    bool m_pendingCentre = false;
    int m_scrollRequests = 0;
};
