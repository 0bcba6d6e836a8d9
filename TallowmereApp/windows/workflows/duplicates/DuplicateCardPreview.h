// The picture area of a comparison card and of a contact-sheet tile: the
// copy's preview, its kind's symbol, a spinner while the preview loads, or
// "File moved or missing". Small rasters are shown near their natural size,
// larger ones fitted inside an 8-point inset; the privacy shield blurs the
// picture (radius 18) or the symbol (radius 14), never the missing notice.
// `look` is the layout as values; `paint` draws it. GUI thread.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;
struct DuplicatePreviewResult;

struct DuplicateCardPreviewState {
    QString path;
    bool isVisualGroup = true;
    bool blurPreview = false;
    double dimmedOpacity = 1.0;
    std::optional<QImage> image;
    std::optional<QSize> rasterPixelSize;  // both sides above 0, or none
    bool isLoading = false;
    bool isMissingFile = false;

    // A finished load: its picture and raster size (when both sides are above 0).
    void setResult(const DuplicatePreviewResult& result);
    // A load starts (clearing what was shown) or stops.
    void setLoading(bool loading);
};

namespace DuplicateCardPreview {

enum class Shown { missingNotice, fileIcon, picture, spinner, placeholderIcon };

struct Look {
    Shown shown = Shown::placeholderIcon;
    QRectF frame;             // where the picture, icon or spinner goes
    double opacity = 1.0;
    double blurRadius = 0;
};

Look look(const DuplicateCardPreviewState& state, const QRectF& area);
// Draws everything but the spinner, which the owner places at `frame`.
void paint(QPainter& painter, const QRectF& area, const DuplicateCardPreviewState& state);

} // namespace DuplicateCardPreview

#include <QAbstractButton>
#include <functional>

// The small round Quick Look button over a hovered preview: the "eye" in a
// 24-point circle of thin material with a fine ring; never takes the focus.
class DuplicateQuickLookHoverButton : public QAbstractButton {
    Q_OBJECT
public:
    DuplicateQuickLookHoverButton(const QString& shownName, std::function<void()> quickLook, QWidget* parent);
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
