// FloatingVideoPlayerView: see FloatingVideoPlayerView.h.
#include "playback/FloatingVideoPlayerView.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "hotkeys/KeyPosition.h"
#include "playback/FloatingPlayerModel.h"
#include "playback/FloatingReferenceController.h"
#include "playback/FloatingReferenceView.h"
#include "playback/FloatingVideoCoordinator.h"
#include "playback/GlassSurface.h"
#include "playback/PlaybackBackend.h"
#include "playback/PlayerView.h"
#include "playback/PreviewCloakCard.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVariantAnimation>

namespace {
// Stacks the video surface, a painted chrome layer, the cloak card and flat buttons, and drives
// playback from them. On the first showing the model gets the row; once its player appears,
// refresh() hands that player and its settings to the surface and works out blur, card and layout
// again, as it also does after shield, reveal and preset changes. Hovering or pausing fades the
// chrome in, and a filter on the application catches keys while the view is shown. Sizes and file
// actions go to the controller, closing to the root view.
constexpr double barTop = 10;
constexpr double barHeight = 26;
constexpr double corner = 14;

// A layer that draws with a function and lets the pointer through.
class PaintLayer : public QWidget {
public:
    PaintLayer(std::function<void(QPainter&, QWidget*)> paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint))
    {
        // The chrome layer covers the whole view, so without this clicks and drags would stop at
        // it and not reach the video surface.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, this);
    }

private:
    std::function<void(QPainter&, QWidget*)> m_paint;
};

// Makes a button that is only a place to click, with a tooltip and a cursor: its background is
// transparent and it has no text or icon, because the chrome layer paints the circle, symbol or
// chip at the button's geometry.
QToolButton* flatButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:none}"
                                         "QToolButton::menu-indicator{image:none;width:0}"));
    return button;
}

QFont titleFont() { return AppTypography::system(11, QFont::Medium); }
QFont chipFont() { return AppTypography::system(10.5, QFont::DemiBold, AppTypography::Design::standard, true); }

// True for the widgets that accept typing. The casts give null for a null widget, so the answer is
// then false.
bool isTextInput(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}
} // namespace

FloatingVideoPlayerView::FloatingVideoPlayerView(const ResultRow& row, FloatingReferenceController& controller,
                                                 FloatingReferenceView& root, QWidget* parent)
    : QWidget(parent), m_row(row), m_controller(controller), m_root(root),
      m_model(new FloatingPlayerModel(controller, this)), m_coordinator(new FloatingVideoCoordinator(controller, this)),
      m_chromeFade(new QVariantAnimation(this)), m_revealFade(new QVariantAnimation(this))
{
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("floatingVideoView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    m_surface = new PlayerView(this);
    m_surface->hide();
    m_spinner = new ActivitySpinner(ActivitySpinner::Size::small, this);
    m_card = new PreviewCloakCard(PreviewCloakCard::Look::glass, [this] { reveal(); }, this);
    // Each step of the reveal sets the blur straight on the surface, without a full refresh().
    connect(m_revealFade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& radius) { m_surface->setBlurRadius(radius.toDouble()); });

    // The drawing function uses the three buttons, which are created further down. That works
    // because painting starts only from the event loop, after the constructor has ended.
    m_chrome = new PaintLayer(
        [this](QPainter& painter, QWidget* layer) {
            // The outline is drawn before the opacity is set, so it stays when the rest of the
            // chrome fades out. The half pixel inset keeps the 1 pixel line inside the layer.
            painter.setPen(QPen(QColor(255, 255, 255, 36), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(ComponentPainter::rounded(QRectF(layer->rect()).adjusted(0.5, 0.5, -0.5, -0.5), corner));
            painter.setOpacity(m_chromeOpacity);
            QLinearGradient gradient(0, 0, 0, 52);
            gradient.setColorAt(0, QColor(0, 0, 0, 107));
            gradient.setColorAt(1, QColor(0, 0, 0, 0));
            painter.fillRect(QRectF(0, 0, layer->width(), 52), gradient);
            QPainterPath closeCircle;
            closeCircle.addEllipse(QRectF(m_close->geometry()));
            GlassSurface::paint(painter, layer, closeCircle, true);
            ComponentPainter::symbol(painter, QStringLiteral("xmark"), QRectF(m_close->geometry()), 10, Qt::white);
            QPainterPath optionsCircle;
            optionsCircle.addEllipse(QRectF(m_options->geometry()));
            GlassSurface::paint(painter, layer, optionsCircle, true);
            ComponentPainter::symbol(painter, QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                     QRectF(m_options->geometry()), 11, Qt::white);
            // The title capsule: title, then the moment chip.
            const QString title = displayTitle();
            // Room for the chip and the gap of 6 before it. With a clock text 30 wide this is 61;
            // the chip itself is drawn 55 wide: 6 padding, 10 symbol, 3 gap, 30 text, 6 padding.
            const double chipWidth =
                hasMomentChip() ? 6 + 10 + 3 + ComponentPainter::textWidth(ResultRow::clock(*m_row.moment()), chipFont()) + 6 + 6 : 0;
            // What is left between the two buttons, with 12 free on each side and the capsule's
            // own padding of 20 taken off. In a view 400 wide the options button starts at 362 and
            // the close button's right() is 37, so the room is 350 - 49 - 20 = 281.
            const double room = std::max(0.0, double(m_options->geometry().left() - 4 - 8 - (m_close->geometry().right() + 4 + 8) - 20));
            // Only the title gives way when space is short; the chip keeps its width. With a room
            // of 281 and a chip width of 61 the title gets at most 220, which makes the capsule
            // 301 wide. The extra 1 is slack, so that a title that just fits is not shortened.
            const double titleWidth = std::min(ComponentPainter::textWidth(title, titleFont()) + 1, std::max(0.0, room - chipWidth));
            const double capsuleWidth = titleWidth + chipWidth + 20;
            const QRectF capsule(layer->width() / 2.0 - capsuleWidth / 2, barTop, capsuleWidth, barHeight);
            GlassSurface::paint(painter, layer, ComponentPainter::capsule(capsule), false);
            // Shortened in the middle, so the start of a long name and its file extension stay
            // readable.
            ComponentPainter::text(painter, QRectF(capsule.left() + 10, capsule.top(), titleWidth, barHeight),
                                   QFontMetricsF(titleFont()).elidedText(title, Qt::ElideMiddle, titleWidth), titleFont(),
                                   QColor(255, 255, 255, 235), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
            if (hasMomentChip()) {
                const QRectF chip(capsule.left() + 10 + titleWidth + 6, capsule.center().y() - 9, chipWidth - 6, 18);
                // The chip's place depends on the title's width, which is known only here, so the
                // clickable button is moved onto the painted chip while painting; layoutChrome()
                // places just the other two buttons.
                m_chip->setGeometry(chip.toAlignedRect());
                painter.fillPath(ComponentPainter::capsule(chip), ComponentPainter::color(SystemColors::accent(), 0.75));
                ComponentPainter::symbol(painter, QStringLiteral("target"), QRectF(chip.left() + 6, chip.top(), 10, chip.height()),
                                         10.5, Qt::white);
                ComponentPainter::text(painter, QRectF(chip.left() + 19, chip.top(), chip.width() - 19, chip.height()),
                                       ResultRow::clock(*m_row.moment()), chipFont(), Qt::white,
                                       Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
            }
        },
        this);

    m_close = flatButton(this, QStringLiteral("close"), StringTable::localized(QStringLiteral("Close (Esc)")));
    connect(m_close, &QToolButton::clicked, this, [this] { m_root.close(); });
    const QString clock = m_row.moment() ? ResultRow::clock(*m_row.moment()) : QString();
    m_chip = flatButton(this, QStringLiteral("momentChip"),
                        StringTable::formatted(QStringLiteral("Jump to matched moment (%@)"), {clock}));
    connect(m_chip, &QToolButton::clicked, this, [this] {
        if (const auto moment = m_row.moment()) m_model->seek(*moment);
    });
    m_chip->setVisible(hasMomentChip());
    // Gives the button a size before the first painting, which then sets its final geometry.
    if (hasMomentChip()) m_chip->resize(int(6 + 10 + 3 + ComponentPainter::textWidth(clock, chipFont()) + 6 + 1), 18);
    m_options = flatButton(this, QStringLiteral("options"), StringTable::localized(QStringLiteral("Resize & Options (Z)")));
    m_options->setPopupMode(QToolButton::InstantPopup);
    connect(m_options, &QToolButton::pressed, this, [this] { m_options->setMenu(optionsMenu()); });

    connect(m_chromeFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_chromeOpacity = value.toDouble();
        // Buttons that have faded out must not catch clicks meant for the video under them, so
        // below an opacity of 0.05 they let the pointer through.
        for (QWidget* w : {static_cast<QWidget*>(m_close), static_cast<QWidget*>(m_chip), static_cast<QWidget*>(m_options)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents, m_chromeOpacity < 0.05);
        m_chrome->update();
    });
    // Pausing brings the chrome in, and playing on lets it go unless the pointer is over the view.
    connect(m_model, &FloatingPlayerModel::isPlayingChanged, this, [this] { setChromeShown(isChromeVisible()); });
    connect(m_model, &FloatingPlayerModel::playerChanged, this, [this] { refresh(); });
    connect(&root, &FloatingReferenceView::revealedChanged, this, [this] { refresh(); });
    PrivacyShieldStore& shield = controller.shield();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, [this] {
        if (m_controller.shield().isActive() && !m_root.isRevealed()) m_model->pauseForShield();
        refresh();
    });
    for (auto signal : {&PrivacyShieldStore::blurThumbnailsChanged, &PrivacyShieldStore::maskTitlesChanged})
        connect(&shield, signal, this, [this] { refresh(); });
    // The tick is fixed when the menu is built, so a size chosen anywhere needs a new menu.
    connect(&controller, &FloatingReferenceController::activeSizePresetChanged, this, [this] { rebuildActionMenu(); });

    m_coordinator->row = row;
    m_coordinator->model = m_model;
    m_coordinator->onClose = [this] { m_root.close(); };
    m_coordinator->currentFrame = [this] { return m_surface->currentFrame(); };
    refresh();
}

FloatingVideoPlayerView::~FloatingVideoPlayerView()
{
    if (m_monitoring) qApp->removeEventFilter(this);
    // The root view around it is already gone: the model's last changes
    // must not come back to redraw this view.
    m_model->disconnect(this);
    // Runs while this view is still whole; the model object itself is deleted later, as a child of
    // the view.
    m_model->teardown();
    // The action menu is built without a parent, so nothing else would delete it.
    delete m_actionMenu.data();
}

QMenu* FloatingVideoPlayerView::optionsMenu()
{
    // Each call replaces the earlier menu, so there is one at most, with its tick taken from the
    // size active now.
    delete m_optionsMenu;
    m_optionsMenu = new QMenu(this);
    m_optionsMenu->setObjectName(QStringLiteral("floatingVideoOptions"));
    for (VideoPlayerSizePreset preset : VideoPlayerSizePresets::all()) {
        QAction* item = m_optionsMenu->addAction(StringTable::localized(VideoPlayerSizePresets::toText(preset)));
        item->setCheckable(true);
        item->setChecked(preset == m_controller.activeSizePreset());
        connect(item, &QAction::triggered, this, [this, preset] {
            m_controller.setPresetSize(preset);
            rebuildActionMenu();
        });
    }
    m_optionsMenu->addSeparator();
    m_optionsMenu->addAction(StringTable::localized(QStringLiteral("Toggle Zoom (Z)")), this,
                             [this] { m_controller.toggleZoom(); });
    m_optionsMenu->addAction(StringTable::localized(QStringLiteral("Reveal in Finder (⌘↩)")), this,
                             [this] { m_controller.revealFile(m_row.url); });
    return m_optionsMenu;
}

void FloatingVideoPlayerView::rebuildActionMenu()
{
    QMenu* old = m_actionMenu;
    // The new menu must exist before refresh(), which passes it to the surface in the settings;
    // only after that has the surface let go of the old one as its configured menu.
    m_actionMenu = m_coordinator->buildActionMenu(nullptr);
    refresh();
    // Deleted later and not at once, because this can run inside the old menu's own triggered
    // signal: choosing a size there goes through the coordinator to the controller, whose preset
    // signal leads back here.
    if (old) old->deleteLater();
}

void FloatingVideoPlayerView::reveal()
{
    // The blur falls away over 0.15 s (0.05 s under reduce motion); the card goes at once.
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    m_revealFade->stop();
    m_revealFade->setDuration(motion.milliseconds());
    m_revealFade->setEasingCurve(motion.curve);
    // The same radius that refresh() sets for a cloaked preview, so the fade starts without a
    // jump.
    m_revealFade->setStartValue(22.0);
    m_revealFade->setEndValue(0.0);
    // Must be running before setRevealed(), whose signal calls refresh(): that leaves the blur
    // alone only during the fade. In the other order the blur would drop to 0 at once.
    m_revealFade->start();
    m_root.setRevealed(true);
}

bool FloatingVideoPlayerView::shouldBlur() const
{
    PrivacyShieldStore& shield = m_controller.shield();
    // Decides on the blur and the card together: with thumbnail blurring switched off, the shield
    // shows neither.
    return shield.isActive() && !m_root.isRevealed() && shield.blurThumbnails();
}

bool FloatingVideoPlayerView::isChromeVisible() const { return m_hovering || !m_model->isPlaying(); }

QString FloatingVideoPlayerView::displayTitle() const
{
    PrivacyShieldStore& shield = m_controller.shield();
    if (shield.isActive() && shield.maskTitles()) return PrivacyMasker::mask(m_row.name);
    return m_row.name;
}

bool FloatingVideoPlayerView::hasMomentChip() const
{
    const auto moment = m_row.moment();
    // A match at the very start gets no chip, as there is nothing to jump over.
    return moment && *moment > 0;
}

// Asks for the card's own hidden flag, since isVisible() would also be false whenever the panel
// around it is not shown.
bool FloatingVideoPlayerView::isCloakCardShown() const { return !m_card->isHidden(); }

void FloatingVideoPlayerView::refresh()
{
    // Safe to call repeatedly: everything is derived anew from the model, the shield, the root's
    // reveal flag and the current action menu. Without a player the spinner stands in place of the
    // surface.
    PlaybackBackend* engine = m_model->player();
    m_surface->setVisible(engine != nullptr);
    m_spinner->setVisible(engine == nullptr);
    if (engine) {
        m_surface->setPlayer(engine);
        PlayerView::Settings settings;
        settings.controlsStyle = PlayerView::ControlsStyle::floating;
        settings.allowsPictureInPicturePlayback = true;
        settings.allowsWindowDrag = true;
        settings.updatesNowPlayingInfoCenter = true;
        settings.allowsVideoFrameAnalysis = true;
        settings.allowsMagnification = true;
        settings.actionPopUpButtonMenu = m_actionMenu;
        settings.onDoubleClick = [this] { m_controller.toggleZoom(); };
        m_surface->configure(settings);
    }
    // A reveal under way brings the blur down by itself.
    if (m_revealFade->state() != QAbstractAnimation::Running) m_surface->setBlurRadius(shouldBlur() ? 22 : 0);
    m_card->setVisible(shouldBlur());
    layoutChrome();
    // The painted title may have changed between masked and plain, even when no geometry did.
    m_chrome->update();
}

void FloatingVideoPlayerView::layoutChrome()
{
    m_surface->setGeometry(rect());
    m_spinner->adjustSize();
    m_spinner->move(width() / 2 - m_spinner->width() / 2, height() / 2 - m_spinner->height() / 2);
    m_card->resize(m_card->sizeHint());
    m_card->move(width() / 2 - m_card->width() / 2, height() / 2 - m_card->height() / 2);
    m_chrome->setGeometry(rect());
    m_close->setGeometry(12, int(barTop), 26, 26);
    m_options->setGeometry(width() - 12 - 26, int(barTop), 26, 26);
    // From bottom to top the order becomes surface, chrome, card, buttons. The buttons come last
    // so that the panel can still be closed while the card lies over the picture.
    m_chrome->raise();
    m_card->raise();
    for (QWidget* w : {static_cast<QWidget*>(m_close), static_cast<QWidget*>(m_chip), static_cast<QWidget*>(m_options)})
        w->raise();
}

void FloatingVideoPlayerView::setChromeShown(bool shown)
{
    const double target = shown ? 1.0 : 0.0;
    // A fade already on its way to this target goes on undisturbed; starting it again with each
    // call would stretch it out. The next test covers the chrome standing at the target already.
    if (m_chromeFade->state() == QAbstractAnimation::Running && m_chromeFade->endValue().toDouble() == target) return;
    if (m_chromeFade->state() != QAbstractAnimation::Running && m_chromeOpacity == target) return;
    const MotionSpec motion = StudioAnimation::easeOutFor(0.2, 0.05, PlatformFlags::shared().reduceMotion());
    m_chromeFade->stop();
    m_chromeFade->setDuration(motion.milliseconds());
    m_chromeFade->setEasingCurve(motion.curve);
    // Starts from the opacity reached so far, so a change of direction does not flicker: if the
    // pointer comes back when a fade out has reached 0.4, the new fade runs from 0.4 to 1.
    m_chromeFade->setStartValue(m_chromeOpacity);
    m_chromeFade->setEndValue(target);
    m_chromeFade->start();
}

void FloatingVideoPlayerView::resizeEvent(QResizeEvent*)
{
    // Clipped to the rounded panel.
    setMask(QRegion(ComponentPainter::rounded(QRectF(rect()), corner).toFillPolygon().toPolygon()));
    layoutChrome();
}

void FloatingVideoPlayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing loads the row and builds the first action menu. A panel that was
    // hidden and is shown again keeps its model and just takes the keys back.
    if (!m_setUp) {
        m_setUp = true;
        m_model->setup(m_row);
        rebuildActionMenu();
    }
    if (!m_monitoring) {
        m_monitoring = true;
        // Set on the application and not on this view, because while another window is active the
        // keys go to that window's widgets and would never arrive here.
        qApp->installEventFilter(this);
    }
}

void FloatingVideoPlayerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden with its panel (inactivity, minimising): the keys go back.
    if (m_monitoring) {
        m_monitoring = false;
        qApp->removeEventFilter(this);
    }
}

void FloatingVideoPlayerView::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    setChromeShown(true);
}

void FloatingVideoPlayerView::leaveEvent(QEvent*)
{
    m_hovering = false;
    // Leaving a paused video keeps the chrome, since isChromeVisible() is then still true.
    setChromeShown(isChromeVisible());
}

bool FloatingVideoPlayerView::takesKeysFrom(const QWidget* focus) const
{
    // The video takes the keys when its own window is active or nothing has the focus. Otherwise
    // just a text input in another window keeps them: M typed into a search field there stays a
    // letter, while with a list focused there it mutes the video.
    if (window()->isActiveWindow() || !focus) return true;
    return focus->window() == window() || !isTextInput(focus);
}

std::optional<int> FloatingVideoPlayerView::keyPosition(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    if (const auto position = KeyPosition::of(key, modifiers, nativeScanCode)) return position;
    // The keypad's plus and minus, which the shared key tables leave unnamed.
    if (modifiers.testFlag(Qt::KeypadModifier) && key == Qt::Key_Plus) return keypadPlus;
    if (modifiers.testFlag(Qt::KeypadModifier) && key == Qt::Key_Minus) return keypadMinus;
    return std::nullopt;
}

bool FloatingVideoPlayerView::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                                        quint32 nativeScanCode)
{
    const auto position = keyPosition(key, modifiers, nativeScanCode);
    // False means that the key was not used here and travels on to its widget.
    if (!position) return false;
    // Qt reports the Command key as ControlModifier on macOS, so this one test serves each
    // platform.
    const bool command = modifiers & Qt::ControlModifier;
    switch (*position) {
    case KeyPosition::Z:
        // Caps Lock shows only in the typed letter being a capital.
        if (modifiers != Qt::NoModifier || (text.size() == 1 && text.at(0).isUpper())) return false;
        m_controller.toggleZoom();
        return true;
    // On many keyboards plus shares the key with the equals sign, so matching the key position
    // lets the size step up without Shift.
    case KeyPosition::Equal:
    case keypadPlus:
        if (!command) return false;
        m_controller.stepSize(true);
        return true;
    case KeyPosition::Minus:
    case keypadMinus:
        if (!command) return false;
        m_controller.stepSize(false);
        return true;
    case KeyPosition::Return:
    case KeyPosition::KeypadEnter:
        if (!command) return false;
        m_controller.revealFile(m_row.url);
        return true;
    case KeyPosition::M: m_model->toggleMute(); return true;
    case KeyPosition::Space: m_model->togglePlayPause(); return true;
    case KeyPosition::Escape: m_root.close(); return true;
    // The target is not limited here: at 3 seconds the model is asked for -2.
    case KeyPosition::Left: m_model->seek(m_model->time() - 5); return true;
    case KeyPosition::Right: m_model->seek(m_model->time() + 5); return true;
    default: return false;
    }
}

bool FloatingVideoPlayerView::eventFilter(QObject* watched, QEvent* event)
{
    // Key events also pass through objects that are not widgets, such as the native window object,
    // so the type is tested before the cast below.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QWidget::eventFilter(watched, event);
    // A key reaches the filter once per widget it travels through; only its
    // first stop (the focus widget, or a window) is looked at.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : !widget->isWindow()) return QWidget::eventFilter(watched, event);
    if (!takesKeysFrom(focus)) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning true ends the delivery, so a key used here has no second effect: Space does not
    // also press a focused button.
    if (handleKey(key->key(), key->modifiers(), key->text(), key->nativeScanCode())) return true;
    return QWidget::eventFilter(watched, event);
}
