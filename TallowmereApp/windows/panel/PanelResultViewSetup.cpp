// The result views' pointer routing, list-grid fade, shield repaints,
// thumbnail pruning and set-up.
#include "panel/PanelResultViewSetup.h"

#include "components/PanelPainting.h"
#include "components/PlatformFlags.h"
#include "components/ThumbnailSlots.h"
#include "panel/PanelEntryModel.h"
#include "panel/PanelGestures.h"
#include "panel/PanelViewState.h"
#include "prefs/PrivacyShieldStore.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

namespace PanelResultViewSetup {

// Holds the behaviour that the list and the grid share, as free functions that keep nothing
// themselves. Pointer events go to the gestures object, and what has to outlast a view, such as
// the kind shown last, is stored on the panel's view state. Signal connections use the view or its
// viewport as receiver, so they end when it is destroyed.
bool routePointer(QEvent* event, PanelGestures& gestures, const std::function<void(std::optional<QPoint>)>& hover) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: gestures.press(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The hovered entry is updated before the gesture sees the move.
        hover(mouse->position().toPoint());
        gestures.move(*mouse);
        break;
    }
    case QEvent::MouseButtonRelease: gestures.release(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseButtonDblClick: gestures.doubleClick(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        gestures.contextMenu(menu->pos(), menu->globalPos());
        break;
    }
    // Leaving clears the hover but is reported as not taken, so the view can still do its own
    // handling.
    case QEvent::Leave:
        hover(std::nullopt);
        return false;
    default: return false;
    }
    // Reached only by the events that were handed to the gestures.
    event->accept();
    return true;
}

std::optional<MotionSpec> fadeInAfterSwitch(QWidget* view, PanelViewState& state, ResultViewKind kind) {
    // The state outlives the views the content area builds and drops, so it
    // carries which kind was shown last.
    static const char* const lastShown = "tallowmereLastResultView";
    // A dynamic property is invalid until first set, which marks the first view. The new kind is
    // stored before any early return, so the next call can compare with it. List, grid, grid gives
    // no fade, a fade, no fade.
    const QVariant previous = state.property(lastShown);
    state.setProperty(lastShown, int(kind));
    if (!previous.isValid() || previous.toInt() == int(kind) || !view)
        return std::nullopt;
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    auto* effect = new QGraphicsOpacityEffect(view);
    // Made transparent before it is attached, so the view can't flash at full strength ahead of
    // the first frame.
    effect->setOpacity(0);
    // The view takes ownership of the effect and deletes one it already had.
    view->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", view);
    fade->setDuration(motion.milliseconds());
    fade->setEasingCurve(motion.curve);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Drawing through the effect costs every frame: it goes once the view is in.
    QObject::connect(fade, &QPropertyAnimation::finished, view, [view, effect] {
        // Another effect may have been put on the view meanwhile; only the one from this fade is
        // removed, and removing it deletes it.
        if (view->graphicsEffect() == effect)
            view->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return motion;
}

void repaintOnShieldChanges(QWidget* viewport, const PanelViewState& state) {
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The loop needs signals of one and the same member type. `qOverload<>` picks the update()
    // without arguments, and Qt merges several update() calls into one paint when they come close
    // together.
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::maskPathsChanged, &PrivacyShieldStore::redactSensitiveTextChanged,
                        &PrivacyShieldStore::blurThumbnailsChanged, &PrivacyShieldStore::strictThumbnailCloakingChanged,
                        &PrivacyShieldStore::hideVisualSearchPreviewsChanged})
        QObject::connect(&shield, signal, viewport, qOverload<>(&QWidget::update));
    QObject::connect(&state, &PanelViewState::shieldChanged, viewport, qOverload<>(&QWidget::update));
}

void keepLiveThumbnails(ThumbnailSlots& thumbnails, const PanelEntryModel& model) {
    // Ids are gathered from the whole model, not from the visible part, so cells scrolled out of
    // sight keep their thumbnails. An empty model leaves an empty set.
    QSet<QString> live;
    for (int i = 0; i < model.count(); ++i)
        live.insert(model.entry(i).id);
    thumbnails.keepOnly(live);
}

void setUpResultView(QAbstractItemView* view, int wheelStep) {
    // Qt's own selection and focus are off because the selection comes from the panel's view
    // state; a click here doesn't move keyboard focus.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, and the hover in routePointer()
    // would not follow the pointer.
    view->setMouseTracking(true);
    // The viewport and the view around it each fill their own background, so both are switched
    // off.
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    view->verticalScrollBar()->setSingleStep(wheelStep);
    PanelPainting::followAppearance(view->verticalScrollBar());
}

} // namespace PanelResultViewSetup
