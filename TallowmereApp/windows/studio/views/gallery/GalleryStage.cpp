// GalleryStage: the current row's large preview and caption.
#include "studio/views/gallery/GalleryStage.h"

#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "previews/PreviewPicture.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "studio/views/gallery/GalleryCaption.h"
#include "studio/views/gallery/GalleryRules.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPropertyAnimation>
#include <algorithm>
#include <functional>

namespace {

// Shows one row as a large preview with a caption and replaces the preview when the row, its
// facts, the shield or the stepped box changes. New input arrives through setRow and new sizes
// through resizeEvent; both lead to rebuildPicture, which makes the preview, and to place, which
// positions it. During a cross-fade two previews exist: m_picture is the current one and m_leaving
// the one fading out.
void fade(QWidget* widget, double from, double to, std::function<void()> done = {})
{
    // The stage's change: a short ease-out under reduce motion, else an
    // ease-in-out of 0.15 s.
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    // At least 1 ms, so that a motion of no length does not finish inside start().
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // The widget is the connection's context, so deleting it in the middle of a fade drops this
    // callback along with it.
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, done = std::move(done)] {
        // A finished fade-in leaves no effect behind: the preview paints
        // straight to the window again.
        widget->setGraphicsEffect(nullptr);
        if (done) done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool sameShield(const ShieldState& a, const ShieldState& b)
{
    // setRow skips its work when this says equal, so a shield field that alters the preview or
    // caption has to be compared here.
    return a.active == b.active && a.maskTitles == b.maskTitles && a.blurThumbnails == b.blurThumbnails &&
           a.hideVisualSearchPreviews == b.hideVisualSearchPreviews;
}

} // namespace

GalleryStage::GalleryStage(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_caption(new GalleryCaption(this))
{
    setObjectName(QStringLiteral("galleryStage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
    m_caption->hide();
}

void GalleryStage::setRow(const std::optional<ResultRow>& row, const ShieldState& shield)
{
    const bool newRow = row.has_value() != m_row.has_value() || (row && row->id != m_row->id);
    // The order matters: when newRow is false and row is set, m_row is set too and has the same
    // id, so it can be dereferenced.
    const bool changed = newRow || (row && !row->fieldsEqual(*m_row)) || !sameShield(shield, m_shield);
    m_row = row;
    m_shield = shield;
    if (!changed) return;
    if (m_row) m_caption->setRow(*m_row, m_shield);
    m_caption->setVisible(m_row.has_value());
    // Another row fades across; the same row with new facts or another
    // shield state is simply built again.
    rebuildPicture(newRow);
}

void GalleryStage::rebuildPicture(bool fadeAcross)
{
    // At most one old preview fades at a time. Deleting it clears the QPointer, so rows changed in
    // quick succession do not pile up previews.
    if (m_leaving) delete m_leaving;
    if (m_picture) {
        if (fadeAcross && isVisible()) {
            m_leaving = m_picture;
            // The old preview is still a child on the stage while it fades, so it must not catch
            // clicks.
            m_leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
            fade(m_leaving, 1.0, 0.0, [leaving = m_leaving] {
                if (leaving) leaving->deleteLater();
            });
        } else {
            delete m_picture;
        }
        m_picture = nullptr;
    }
    // Set before the return for an empty stage, because resizeEvent compares against m_box whether
    // or not there is a row.
    m_box = GalleryRules::previewBox(size());
    if (!m_row) return;
    SearchModel& search = m_context.search;
    const ResultRow row = *m_row;
    // The callback holds its own copy of the row, so it opens the row this preview was built for
    // and does not read m_row later.
    m_picture = new PreviewPicture(row, m_box, m_shield.active, [&search, row] { search.open(row); }, this);
    m_picture->setObjectName(QStringLiteral("galleryPreview"));
    ++m_built;
    place();
    m_picture->show();
    if (fadeAcross && isVisible()) fade(m_picture, 0.0, 1.0);
    // The preview was created after the caption and would otherwise lie above it where the two
    // meet.
    m_caption->raise();
}

void GalleryStage::place()
{
    if (!m_picture) return;
    const int pictureHeight = PreviewPicture::fixedHeight(*m_row, m_box);
    const int total = pictureHeight + stackSpacing + GalleryCaption::captionHeight;
    // Preview, gap and caption are centred as one block. In a stage 500 high, a preview of 416
    // with a caption of 36 makes 462, so the top is at 19.
    const int top = (height() - total) / 2;
    const QRect box((width() - m_box.width()) / 2, top, m_box.width(), pictureHeight);
    m_picture->setGeometry(box);
    if (m_leaving) m_leaving->setGeometry(box);
    // QRect::bottom() is the last row inside the rectangle, hence the 1. A top of 19 and a height
    // of 416 give a bottom of 434 and a caption at 445.
    m_caption->setGeometry(0, box.bottom() + 1 + stackSpacing, width(), GalleryCaption::captionHeight);
}

void GalleryStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box moves in steps of 32: a new preview only when it changed.
    if (GalleryRules::previewBox(size()) != m_box) rebuildPicture(false);
    else place();
}

void GalleryStage::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_row) return;
    QMenu* menu = StudioResultContextMenu::build(*m_row, m_context, this);
    if (!menu) return;
    // popup() returns at once, so the menu has to delete itself on closing; otherwise each right
    // click would leave one more child on the stage.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
