// The gallery's stage: the large preview of the current row with its
// caption below, centred in whatever room the strip leaves. The preview box
// follows the stage's size in steps of 32 points (GalleryRules::previewBox),
// so resizing asks the preview for a new size only at those steps. A new
// current row gets a fresh preview that fades in while the old one fades
// out; without a current row the stage is empty. A right click shows the
// result's menu. It has no keys of its own: the row changes only when the
// model's selection does. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "components/PanelRowRules.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class GalleryCaption;
class PreviewPicture;
struct StudioWindowContext;

class GalleryStage : public QWidget {
    Q_OBJECT
public:
    static constexpr int stackSpacing = 10;

    explicit GalleryStage(StudioWindowContext& context, QWidget* parent = nullptr);

    // The stage's build: the current row (none: an empty stage) and the
    // shield as the gallery read it.
    void setRow(const std::optional<ResultRow>& row, const ShieldState& shield);

    const std::optional<ResultRow>& row() const { return m_row; }
    PreviewPicture* picture() const { return m_picture; }
    GalleryCaption* caption() const { return m_caption; }
    QSize previewBox() const { return m_box; }
    // How many previews the stage has built (a new row, box or shield).
    int picturesBuilt() const { return m_built; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildPicture(bool fade);
    void place();

    StudioWindowContext& m_context;
    std::optional<ResultRow> m_row;
    ShieldState m_shield;
    QSize m_box;
    PreviewPicture* m_picture = nullptr;
    QPointer<PreviewPicture> m_leaving;
    GalleryCaption* m_caption;
    int m_built = 0;
};
