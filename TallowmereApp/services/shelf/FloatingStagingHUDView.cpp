// FloatingStagingHUDView: see FloatingStagingHUDView.h.
#include "shelf/FloatingStagingHUDView.h"

#include "prefs/PrivacyShieldStore.h"
#include "shelf/FloatingStagingHUDController.h"
#include "shelf/StagedFileChip.h"
#include "shelf/StagedFileChipModel.h"
#include "shelf/StagingShelfStore.h"
#include "shelf/StagingShelfView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMimeData>

namespace {
// One local file among the URLs is enough, so a drag that mixes a web link with a file is
// accepted.
bool carriesLocalFiles(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return false;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return true;
    return false;
}
} // namespace

FloatingStagingHUDView::FloatingStagingHUDView(FloatingStagingHUDController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("FloatingStagingHUDView"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    StagingShelfServices services;
    services.shelf = &controller.shelf();
    services.shield = &controller.shield();
    services.toasts = &controller.toasts();
    // The panel offers no row selection: a click on a chip does nothing.
    m_shelf = new StagingShelfView(services, controller.shield().isActive(), {}, this);
    // The constructor passed the shield's state only as it was then; later changes reach the shelf
    // through this connection, which ends with the view.
    connect(&controller.shield(), &PrivacyShieldStore::isActiveChanged, this,
            [this] { m_shelf->setPrivacyShieldActive(m_controller.shield().isActive()); });
    // The bar can grow or shrink without this view being resized, so resizeEvent alone would leave
    // it off centre.
    connect(m_shelf, &StagingShelfView::preferredSizeChanged, this, &FloatingStagingHUDView::placeShelf);
    placeShelf();
}

QStringList FloatingStagingHUDView::chipNames() const {
    QStringList names;
    // A chip without a model is skipped, so the list can be shorter than the row of chips.
    for (StagedFileChip* chip : m_shelf->chips())
        if (chip->model()) names << chip->model()->title();
    return names;
}

QRect FloatingStagingHUDView::barGeometry() const {
    return m_shelf->barGeometry().translated(m_shelf->pos());
}

void FloatingStagingHUDView::placeShelf() {
    // The bar at its preferred size, no wider than the margin allows,
    // centred; the shelf view's own margins hold the bar's shadow.
    const QMargins shadow = StagingShelfView::shadowMargins;
    // The hint includes the shadow margins; they come off here so that the bar alone is measured
    // and centred, and go back on at the end.
    const QSize hint = m_shelf->sizeHint().shrunkBy(shadow);
    // A bar that wants 500 in a view 400 wide gets 400 - 16 = 384 and starts at x = 8. A view
    // narrower than both margins gives 0, not a negative size.
    const QSize bar(std::max(0, std::min(hint.width(), width() - 2 * margin)),
                    std::max(0, std::min(hint.height(), height() - 2 * margin)));
    const QRect barRect(QPoint((width() - bar.width()) / 2, (height() - bar.height()) / 2), bar);
    m_shelf->setGeometry(barRect.marginsAdded(shadow));
}

void FloatingStagingHUDView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeShelf();
}

void FloatingStagingHUDView::setTargeted(bool targeted) {
    if (m_targeted == targeted) return;
    m_targeted = targeted;
    m_shelf->setDropOutline(targeted);
}

void FloatingStagingHUDView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_controller.setHovered(true);
}

void FloatingStagingHUDView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_controller.setHovered(false);
}

void FloatingStagingHUDView::dragEnterEvent(QDragEnterEvent* event) {
    // Ignoring the enter event refuses the whole drag, so the outline stays off.
    if (!carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void FloatingStagingHUDView::dragLeaveEvent(QDragLeaveEvent* event) {
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void FloatingStagingHUDView::dropEvent(QDropEvent* event) {
    // A drop ends the drag without a leave event, so the outline is cleared here, before the drop
    // can be refused.
    setTargeted(false);
    const QMimeData* mime = event->mimeData();
    // The controller has the last word: the drop is accepted only when stageDropped reports
    // success.
    if (!mime || !m_controller.stageDropped(mime->urls())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}
