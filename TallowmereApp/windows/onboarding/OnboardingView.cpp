// The first-run window's frame: glyph panel, step area and footer.
#include "onboarding/OnboardingView.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StepTitle.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "onboarding/FoldersStepView.h"
#include "onboarding/ModelStepView.h"
#include "onboarding/OnboardingFade.h"
#include "onboarding/OnboardingGlyphPanel.h"
#include "onboarding/OnboardingHairline.h"
#include "onboarding/OnboardingPrimaryButton.h"
#include "onboarding/OnboardingProgressMarks.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/ReadyStepView.h"
#include "onboarding/WelcomeStepView.h"
#include "onboarding/OnboardingLink.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/ShellLinks.h"
#include "engine/ModelDownload.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using Step = OnboardingState::Step;

namespace {

// A step's widget may be the one whose button caused the change: it goes
// from the screen now and is deleted once its handler has returned.
void retire(QWidget* step) {
    // Callers pass m_leaving unchecked, and it is null whenever no transition is running.
    if (!step) return;
    step->hide();
    // Detached from the step area, the widget has no owner left, so deleteLater() is what frees
    // it.
    step->setParent(nullptr);
    step->deleteLater();
}

} // namespace

// The view keeps a reference to the state, which must outlive it. The child widgets are created
// without a parent and get one when the layouts take them in.
OnboardingView::OnboardingView(OnboardingState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_glyph(new OnboardingGlyphPanel), m_area(new QWidget),
      m_marks(new OnboardingProgressMarks(int(OnboardingState::allSteps().size()))),
      m_back(new QPushButton(StringTable::localized(QStringLiteral("Back")))),
      m_forward(new OnboardingPrimaryButton(QString())), m_shownStep(state.step()) {
    setFixedSize(canvas);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(StringTable::localized(QStringLiteral("Welcome to Tallow")));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* main = new QHBoxLayout;
    main->setContentsMargins(32, 44, 32, 24);
    main->setSpacing(32);
    m_glyph->setFixedWidth(glyphWidth);
    main->addWidget(m_glyph);
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Step widgets sit in this area without a layout, because a layout would fight the position
    // animation of a transition. The filter therefore has to pass size changes on to them.
    m_area->installEventFilter(this);
    main->addWidget(m_area, 1);
    root->addLayout(main, 1);
    root->addWidget(new OnboardingHairline);
    auto* footer = new QWidget;
    footer->setFixedHeight(footerHeight);
    auto* bar = new QHBoxLayout(footer);
    bar->setContentsMargins(24, 0, 24, 0);
    bar->setSpacing(12);
    bar->addWidget(m_marks, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    m_back->setMinimumHeight(28);
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, [this] { m_state.back(); });
    bar->addWidget(m_back, 0, Qt::AlignVCenter);
    connect(m_forward, &QAbstractButton::clicked, this, &OnboardingView::pressForward);
    bar->addWidget(m_forward, 0, Qt::AlignVCenter);
    root->addWidget(footer);

    // The first step appears without a transition. refreshFrame() must follow, since the forward
    // button was created with an empty title.
    m_current = makeStep(m_shownStep);
    m_marks->setCurrent(int(m_shownStep));
    refreshFrame();

    connect(&m_state, &OnboardingState::changed, this, &OnboardingView::stateChanged);
    // The folder choice is observable on its own.
    connect(&m_state.folders(), &FolderChoices::changed, this, &OnboardingView::stateChanged);
    // Download progress can alter the forward button's title and action, so only the frame is
    // refreshed here, not the step view.
    connect(&m_state.app().download(), &ModelDownload::changed, this, &OnboardingView::refreshFrame);
    // Step labels take their colours when they are made, so an appearance change needs new step
    // widgets; update() then repaints the background.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        rebuildStep();
        update();
    });
}

OnboardingView::~OnboardingView() {
    // The transition refers to the step widgets; end it before they go.
    delete std::exchange(m_transition, nullptr);
}

StepTitle* OnboardingView::header(const QString& title, const QString& subtitle) {
    auto* block = new StepTitle(StringTable::localized(title), StringTable::localized(subtitle));
    block->titleLabel()->setFont(OnboardingText::largeTitle());
    block->subtitleLabel()->setFont(OnboardingText::body());
    return block;
}

// Works only from its arguments. refreshFrame() uses it to label the button and pressForward() to
// act on it, so title and action come from the same rule.
OnboardingView::Forward OnboardingView::forward(Step step, bool hasPendingSelectedFolders, bool hasChosenFolders,
                                                ModelDownload::Phase::Case phase) {
    auto say = [](const char* text) { return StringTable::localized(QString::fromUtf8(text)); };
    switch (step) {
    case Step::welcome: return {say("Get Started"), ForwardAction::next, true};
    case Step::folders:
        // Pending access changes the title but does not block: one chosen folder still pending
        // gives an enabled "Continue Anyway". Only an empty choice disables the button.
        return {say(hasPendingSelectedFolders ? "Continue Anyway" : "Continue"), ForwardAction::next, hasChosenFolders};
    case Step::model:
        // Only the needed phase turns the button into a download; in every other phase it moves
        // on, whatever the download is doing.
        if (phase == ModelDownload::Phase::Case::needed) return {say("Download"), ForwardAction::startDownload, true};
        return {say("Continue"), ForwardAction::next, true};
    case Step::ready: return {say("Start Searching"), ForwardAction::next, true};
    }
    return {};
}

// Moving forward gives in 28 and out -28: the new step comes from the right while the old one
// leaves to the left. Moving back swaps the signs, and reduced motion leaves only the fade.
OnboardingView::Slide OnboardingView::slide(bool isMovingForward, bool reduceMotion) {
    if (reduceMotion) return {0, 0};
    const double d = isMovingForward ? 28 : -28;
    return {d, -d};
}

QWidget* OnboardingView::makeStep(Step step) {
    QWidget* view = nullptr;
    switch (step) {
    case Step::welcome: view = new WelcomeStepView(m_state); break;
    case Step::folders: view = new FoldersStepView(m_state); break;
    case Step::model: view = new ModelStepView(m_state); break;
    case Step::ready: view = new ReadyStepView(m_state); break;
    }
    // setParent() hides a widget, so show() has to come after it. During construction the area may
    // not have its final size yet; the resize filter corrects the geometry later.
    view->setParent(m_area);
    view->setGeometry(QRect(QPoint(0, 0), m_area->size()));
    view->show();
    return view;
}

// Comparing with m_shownStep separates a step change, which swaps widgets, from any other change,
// which updates the current widget in place.
void OnboardingView::stateChanged() {
    if (m_state.step() != m_shownStep) changeStep();
    else refreshStep();
    refreshFrame();
}

void OnboardingView::refreshStep() {
    if (auto* welcome = qobject_cast<WelcomeStepView*>(m_current)) welcome->refresh();
    else if (auto* folders = qobject_cast<FoldersStepView*>(m_current)) folders->refresh();
    else if (auto* model = qobject_cast<ModelStepView*>(m_current)) model->refresh();
    else if (auto* ready = qobject_cast<ReadyStepView*>(m_current)) ready->refresh();
}

void OnboardingView::refreshFrame() {
    const Step step = m_state.step();
    m_glyph->setState(step, m_state.appIcon(), m_state.hotkeyTested());
    m_marks->setCurrent(int(step));
    OnboardingFade::setShown(m_back, step != Step::welcome);
    const Forward shown = forward(step, m_state.hasPendingSelectedFolders(), !m_state.folders().roots().isEmpty(),
                                  m_state.app().download().phase().kind);
    m_forward->setText(shown.title);
    m_forward->setEnabled(shown.enabled);
}

// Swaps the step widget and, when the window is visible, animates the exchange. The order matters:
// the old animation group goes first, because it targets the widgets and opacity effects removed
// next.
void OnboardingView::changeStep() {
    // A transition still running ends where it was going.
    delete std::exchange(m_transition, nullptr);
    retire(m_leaving);
    m_leaving = nullptr;
    // The current step may have been caught halfway through its entrance; dropping the effect and
    // returning it to the origin lets it leave from a full, settled position.
    if (m_current) {
        m_current->setGraphicsEffect(nullptr);
        m_current->move(0, 0);
    }

    m_shownStep = m_state.step();
    QWidget* leaving = m_current;
    m_current = makeStep(m_shownStep);
    if (!leaving) return;
    const bool reduce = PlatformFlags::shared().reduceMotion();
    // Nobody would see the animation in a hidden window, so the old step is dropped at once.
    if (!isVisible()) {
        retire(leaving);
        return;
    }
    m_leaving = leaving;
    const Slide moves = slide(m_state.isMovingForward(), reduce);
    const MotionSpec motion = reduce ? StudioAnimation::easeOutFor(0.12, 0.12, true) : StudioAnimation::spring(0.32, 0.86);
    auto* group = new QParallelAnimationGroup;
    auto add = [&](QWidget* widget, double fromX, double toX, double fromOpacity, double toOpacity) {
        // The widget owns its effect, so setGraphicsEffect(nullptr) later both removes and deletes
        // it.
        auto* fade = new QGraphicsOpacityEffect(widget);
        fade->setOpacity(fromOpacity);
        widget->setGraphicsEffect(fade);
        auto* opacity = new QPropertyAnimation(fade, "opacity");
        opacity->setStartValue(fromOpacity);
        opacity->setEndValue(toOpacity);
        auto* position = new QPropertyAnimation(widget, "pos");
        position->setStartValue(QPoint(int(fromX), 0));
        position->setEndValue(QPoint(int(toX), 0));
        for (QPropertyAnimation* animation : {opacity, position}) {
            animation->setDuration(motion.milliseconds());
            animation->setEasingCurve(motion.curve);
            group->addAnimation(animation);
        }
        // Applies the start position now, so the widget is never drawn at its resting place before
        // the first animation tick.
        widget->move(int(fromX), 0);
    };
    // Going forward, the old step moves from 0 to -28 while fading out, and the new one from 28 to
    // 0 while fading in.
    add(leaving, 0, moves.out, 1, 0);
    add(m_current, moves.in, 0, 0, 1);
    // Keeps the outgoing step beneath the incoming one where they overlap, so clicks there reach
    // the new step.
    m_leaving->lower();
    m_transition = group;
    connect(group, &QAbstractAnimation::finished, this, [this, group] {
        // Ignores a group that is no longer the current transition. The member is cleared before
        // the group is released, so changeStep() or the destructor cannot delete it a second time;
        // deleteLater() is needed because the group is still emitting its signal.
        if (m_transition != group) return;
        m_transition = nullptr;
        group->deleteLater();
        retire(m_leaving);
        m_leaving = nullptr;
        if (m_current) {
            m_current->setGraphicsEffect(nullptr);
            m_current->move(0, 0);
        }
    });
    group->start();
}

// Replaces the step without animation and cuts short any running transition. Whatever an old step
// widget held only in itself is lost; what lives in the state is read again by the new one.
void OnboardingView::rebuildStep() {
    delete std::exchange(m_transition, nullptr);
    retire(m_leaving);
    m_leaving = nullptr;
    retire(m_current);
    m_current = makeStep(m_shownStep);
}

// Works out the action afresh from the current state instead of trusting what the button last
// displayed.
void OnboardingView::pressForward() {
    const Forward shown = forward(m_state.step(), m_state.hasPendingSelectedFolders(),
                                  !m_state.folders().roots().isEmpty(), m_state.app().download().phase().kind);
    if (!shown.enabled) return;
    if (shown.action == ForwardAction::startDownload) m_state.app().download().start();
    else m_state.next();
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the keypad carries the keypad modifier, so that one is tolerated; with any
        // other modifier the key goes to the base class.
        if (event->modifiers() & ~Qt::KeypadModifier) break;
        // The key counts as handled even while the button is disabled, so it does not travel on to
        // a parent.
        if (m_forward->isEnabled()) m_forward->click();
        return;
    case Qt::Key_Escape:
        if (event->modifiers() != Qt::NoModifier) break;
        // On the welcome step Escape is swallowed without effect, as "Back" is not shown there.
        if (m_state.step() != Step::welcome) m_back->click();
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

bool OnboardingView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && event->type() == QEvent::Resize) {
        const QSize size = m_area->size();
        // Only the size changes, so a slide in progress keeps its position; the outgoing step is
        // resized too while it is still on screen.
        if (m_current) m_current->resize(size);
        if (m_leaving) m_leaving->resize(size);
    }
    return QWidget::eventFilter(watched, event);
}
