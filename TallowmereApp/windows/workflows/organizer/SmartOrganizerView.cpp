// The smart organizer page: see SmartOrganizerView.h. Its frame, top bar,
// content switching, action bar, questions and keys and drops; the stages
// themselves (chooser, review, done) are in SmartOrganizerStages.cpp.
#include "workflows/organizer/SmartOrganizerView.h"

#include "components/AppTypography.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioFadeIn.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/SymbolIcons.h"
#include "components/FileManagerReveal.h"
#include "components/ThumbnailView.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/QuickLookCoordinator.h"
#include "components/SegmentedPicker.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowUndoButton.h"
#include "workflows/organizer/OrganizerCopy.h"
#include "components/NameSheet.h"
#include "components/SmoothActionButton.h"
#include "workflows/organizer/OrganizerReviewList.h"
#include "workflows/organizer/OrganizerPagePieces.h"
#include "workflows/organizer/OrganizerRowComponents.h"
#include "Platform/AppPaths.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using StringTable::formatted;
using StringTable::localized;
using Model = SmartOrganizerModel;
using namespace OrganizerPagePieces;

// Ties a model to a column of widgets: user actions call model operations, the model signals back,
// and refresh() redraws the top bar, the content, the action bar and the modal questions from the
// model's state. contentKey() boils that state down to one string, which picks the widget in the
// middle of the column. Parts that have not changed are kept, the bar by comparing a key and a
// shown plan by refilling it in place. Row changes take a separate path, from rowsChanged to
// updateRows(). The constructor creates the action bar and the highlight before its closing
// refresh(), which uses both.
SmartOrganizerView::SmartOrganizerView(Model::Environment environment, StudioPageCallbacks callbacks, bool showsSidebar,
                                       bool isFullScreen, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_showsSidebar(showsSidebar), m_isFullScreen(isFullScreen)
{
    // The page's own hooks for what the model asks of the desktop.
    if (!environment.openFile)
        environment.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // A default goes in only where the caller left the hook empty, so a supplied one wins. The
    // hooks must be set before the environment is moved into the model below.
    if (!environment.reveal) environment.reveal = [](const QStringList& paths) { FileManagerReveal::show(paths); };
    if (!environment.quickLook)
        environment.quickLook = [](const QString& path) {
            QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
            coordinator.setCurrent(path, std::nullopt);
            coordinator.showPanel(std::nullopt);
        };
    m_model = std::make_unique<Model>(std::move(environment));
    PageUndoHistory::attach(this, &m_model->undoHistory());
    // Strong focus lets a click or Tab bring the keyboard to the page; keyPressEvent() needs the
    // focus to be here or on a child that passes its keys on.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_actionBar = new WorkflowActionBar(this);
    m_undo = new WorkflowUndoButton(0, false, [this] { undo(); });
    m_undo->setToolTip(localized(QStringLiteral("Undo last action (⌘Z)")));
    // This title and empty action are never used: the refresh() at the end of the constructor
    // makes rebuildActionBar() replace the content or hide the button.
    m_primary = new WorkflowPrimaryButton({localized(QStringLiteral("Organize")), QStringLiteral("checkmark.circle"), false,
                                           true, std::nullopt, [] {}});
    m_actionBar->addTrailing(m_undo);
    m_actionBar->addTrailing(m_primary);
    m_column->addWidget(m_actionBar);
    // The highlight is a child of the page but not part of the column, so it can lie over the
    // content. Its geometry is therefore set by hand in setDropHighlight() and resizeEvent(), and
    // it lets the mouse through to what is below.
    m_highlight = new DropHighlight(this);
    m_highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_highlight->hide();
    // Several changes in one turn of the event loop give one redraw: of three signals in a row,
    // the first sets the flag and queues the timer, and the other two return. The flag is cleared
    // before refresh() runs, so a change signalled during the redraw queues another one instead of
    // being lost. Waiting for the timer also means a button is not replaced while its own click is
    // still being handled.
    connect(m_model.get(), &Model::changed, this, [this] {
        if (m_refreshQueued) return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refresh();
        });
    });
    connect(m_model.get(), &Model::rowsChanged, this, &SmartOrganizerView::updateRows);
    // While there is an inner step to leave, the host gets a closure that returns to the chooser;
    // otherwise it gets null. The closure captures this page, which is why the destructor has to
    // take it back.
    connect(m_model.get(), &Model::innerBackChanged, this, [this](bool inner) {
        if (!m_callbacks.onInnerBackChange) return;
        if (inner) m_callbacks.onInnerBackChange([this] { m_model->goToChooser(); });
        else m_callbacks.onInnerBackChange(nullptr);
    });
    refresh();
}

// Withdraws the back closure from the host, since it would otherwise point at a destroyed page.
// The model can still be asked here because members are destroyed after this body has run.
SmartOrganizerView::~SmartOrganizerView()
{
    if (m_callbacks.onInnerBackChange && m_model->hasInnerBack()) m_callbacks.onInnerBackChange(nullptr);
}

// The order of the tests is the rule. The stage comes first; within the review, a running scan
// hides an earlier error or plan, and an error hides a plan. Rescanning with an old plan of 12
// actions therefore gives "scanning", not "plan". No plan and a plan without actions both give
// "tidy".
QString SmartOrganizerView::contentKey() const
{
    switch (m_model->stage().kind) {
    case Model::StageKind::choose: return QStringLiteral("choose");
    case Model::StageKind::done: return QStringLiteral("done");
    case Model::StageKind::review: break;
    }
    if (m_model->isScanning()) return QStringLiteral("scanning");
    if (m_model->scanError()) return QStringLiteral("error");
    if (m_model->plan() && !m_model->plan()->actions.isEmpty()) return QStringLiteral("plan");
    return QStringLiteral("tidy");
}

void SmartOrganizerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The model's appear() runs at the first show only; when the page is hidden and shown again,
    // it just takes the focus back.
    if (!m_appeared) {
        m_appeared = true;
        m_model->appear();
    }
    setFocus(Qt::OtherFocusReason);
}

void SmartOrganizerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

// Claims the undo command even when there is nothing to undo, in which case it does nothing. The
// undo button's shown state is the test, so the menu follows what the action bar offers. Other
// identifiers return false.
bool SmartOrganizerView::performMenuCommand(const QString& identifier)
{
    if (identifier != QLatin1String("edit.undo")) return false;
    if (m_undo->isShown()) undo();
    return true;
}

void SmartOrganizerView::undo()
{
    // The same condition disables the button in rebuildActionBar(), but the menu command gets here
    // without looking at that, so it is tested again.
    if (m_model->isWorking() || m_model->isScanning()) return;
    m_model->undoHistory().undoNewest();
}

void SmartOrganizerView::refresh()
{
    // The keys stay with the page when the view that had the focus is rebuilt.
    QWidget* focus = QApplication::focusWidget();
    // Read before the rebuild, because a replaced widget takes its focus with it. Focus that is
    // nowhere or inside the page counts as the page's; focus in another part of the window is left
    // there.
    const bool keepsFocus = !focus || focus == this || isAncestorOf(focus);
    rebuildTopBar();
    rebuildContent();
    rebuildActionBar();
    presentModals();
    // Runs after presentModals(), so a question or sheet that has just opened is already known
    // here and keeps the keyboard.
    if (keepsFocus && isVisible() && !m_confirm && !m_sheet) setFocus(Qt::OtherFocusReason);
}

void SmartOrganizerView::rebuildTopBar()
{
    const Model& m = *m_model;
    WorkflowTopBarContent content;
    content.showsSidebar = m_showsSidebar;
    content.isFullScreen = m_isFullScreen;
    content.onToggleSidebar = m_callbacks.onToggleSidebar;
    // One button has two jobs: inside an inner step it goes back to the chooser, and only from the
    // outer level does it close the page. The state is read at the click, not when the bar is
    // built.
    content.onClose = [this] {
        if (m_model->hasInnerBack()) m_model->goToChooser();
        else if (m_callbacks.onClose) m_callbacks.onClose();
    };
    if (m.hasInnerBack()) content.backTitle = m.backTitle();
    content.icon = QStringLiteral("folder.badge.gearshape");
    content.title = localized(QStringLiteral("Smart Organizer"));
    content.subtitle = m.headerSubtitle();
    content.isScanning = m.isScanning() || m.isWorking();
    content.scanMessage = m.scanMessage();
    // Ticking a row changes none of this: the bar stays as it is.
    const QString key = QStringList{QString::number(int(m.stage().kind)), content.backTitle.value_or(QString()),
                                    content.subtitle.value_or(QString()), content.isScanning ? QStringLiteral("1") : QStringLiteral("0"),
                                    content.scanMessage.value_or(QString()), m.methodRaw(), m.folderNameForTexts(),
                                    m.targetDirectory().value_or(QString())}
                            .join(QChar(0x1f));
    // The key joins the model's values that the bar shows, with U+001F between them so that
    // neighbouring fields cannot run together ("ab" and "c" against "a" and "bc"). A new model
    // value shown in the bar must be added to the key, or the bar will keep showing the old one.
    if (m_topBar && key == m_topBarKey) return;
    m_topBarKey = key;
    // The review gets the picker with the refresh and more buttons, the chooser gets a recount
    // button, and the done stage leaves both of these null.
    QWidget* center = nullptr;
    QWidget* trailing = nullptr;
    if (m.stage().kind == Model::StageKind::review) {
        QStringList titles;
        // Segment 0 stays selected when the model's method matches none of the cases.
        int current = 0;
        for (size_t i = 0; i < OrganizeMethods::allCases.size(); ++i) {
            titles << OrganizeMethods::title(OrganizeMethods::allCases[i]);
            if (OrganizeMethods::rawValue(OrganizeMethods::allCases[i]) == m.methodRaw()) current = int(i);
        }
        auto* picker = new SegmentedPicker(titles);
        picker->setCurrentIndex(current);
        picker->setFixedWidth(220);
        picker->setAccessibleName(localized(QStringLiteral("Sort by")));
        picker->setToolTip(localized(QStringLiteral("Sort files by kind, by date, or by where they came from")));
        // The titles were added in the order of allCases, so the picker's index can be used
        // directly to look up the method.
        connect(picker, &SegmentedPicker::chosen, this, [this](int index) {
            m_model->setMethod(OrganizeMethods::rawValue(OrganizeMethods::allCases[size_t(index)]));
        });
        center = new FixedWidth(picker, 220);
        trailing = new QWidget;
        auto* row = new QHBoxLayout(trailing);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new StudioRefreshButton(formatted(QStringLiteral("Look through %@ again"), {m.folderNameForTexts()}),
                                               [this] {
                                                   // The folder is looked up at the click, and nothing
                                                   // happens if there is none by then.
                                                   if (const auto folder = m_model->targetDirectory()) m_model->scan(*folder);
                                               }));
        row->addWidget(new WorkflowMoreMenu(localized(QStringLiteral("More options")),
                                            [this](QMenu& menu) { fillMoreMenu(menu); }));
    } else if (m.stage().kind == Model::StageKind::choose) {
        trailing = new StudioRefreshButton(localized(QStringLiteral("Count files again")),
                                           [this] { m_model->refreshChooser(); });
    }
    auto* bar = new StudioWorkflowTopBar(content, center, trailing);
    if (m_topBar) {
        // replaceWidget() hands back the old layout item, which the caller must delete; the widget
        // itself is not deleted with it and goes separately.
        delete m_column->replaceWidget(m_topBar, bar);
        m_topBar->deleteLater();
    } else {
        m_column->insertWidget(0, bar);
    }
    m_topBar = bar;
}

void SmartOrganizerView::fillMoreMenu(QMenu& menu)
{
    // The menu may be filled more than once, so it starts empty each time. Without a plan it stays
    // empty.
    menu.clear();
    const Model& m = *m_model;
    if (!m.plan()) return;
    // The actions below hold this copy of the list, so they act on the plan as it was when the
    // menu was filled.
    const QList<OrganizerAction> all = m.plan()->actions;
    // Each of the two bulk entries is enabled only if it would change something: with 5 files
    // moving and none staying, this one is off and the one for keeping every file is on.
    menu.addAction(localized(QStringLiteral("Sort Every File")), this, [this, all] { m_model->setMoves(all, true); })
        ->setEnabled(!m.staying().isEmpty());
    menu.addAction(formatted(QStringLiteral("Keep Every File in %@"), {m.folderNameForTexts()}), this,
                   [this, all] { m_model->setMoves(all, false); })
        ->setEnabled(!m.moving().isEmpty());
    menu.addSeparator();
    if (const auto folder = m.targetDirectory())
        menu.addAction(formatted(QStringLiteral("Show %@ in Finder"), {m.folderNameForTexts()}), this,
                       [folder = *folder] { FileManagerReveal::show({folder}); });
    menu.addAction(localized(QStringLiteral("Choose a Different Folder")), this, [this] { m_model->goToChooser(); });
}

void SmartOrganizerView::setContentWidget(QWidget* widget, bool animated)
{
    // A change of stage cross-fades: a picture of the content being left
    // dissolves over the new one, which draws as it is underneath (fading
    // it in as well would draw a long review twice at every step).
    if (m_content && animated && isVisible()) {
        // The picture has to be taken while the old content is still in place, so this comes
        // before the replacement.
        const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
        StudioFadeIn::fadeOutPicture(m_content, motion);
    }
    if (m_content) {
        delete m_column->replaceWidget(m_content, widget);
        // The old widget has left the layout but remains a child of the page until its deferred
        // deletion, so it is hidden at once to keep it from showing over the new one.
        m_content->hide();
        m_content->deleteLater();
    } else {
        // Slot 1 is right only once the top bar is in slot 0, so refresh() must build the bar
        // first. At the start the action bar is alone at 0; inserting the top bar moves it to 1,
        // and inserting the content moves it to 2. The stretch of 1 gives the content the spare
        // height.
        m_column->insertWidget(1, widget, 1);
    }
    m_content = widget;
    // Both casts give null when the content is of another kind, so these pointers never refer to
    // the content that was just replaced. Code that uses them has to test them first.
    m_scroll = qobject_cast<QAbstractScrollArea*>(widget);
    m_review = qobject_cast<OrganizerReviewList*>(widget);
    // A newly added child is stacked on top of its siblings, so the highlight is lifted above it
    // again.
    m_highlight->raise();
}

void SmartOrganizerView::rebuildContent()
{
    const QString key = contentKey();
    const bool stageChanges = key != m_contentKey;
    if (key == u"plan" && m_contentKey == key && m_review) {
        // Still the review: lay it out again in place, keeping the scroll position.
        m_review->fill();
        return;
    }
    // The position is kept only when the same kind of content is built again, such as the chooser
    // after a recount; another stage starts at the top. It must be read before setContentWidget()
    // changes m_scroll.
    const int scrollValue = (m_scroll && key == m_contentKey) ? m_scroll->verticalScrollBar()->value() : 0;
    m_contentKey = key;
    const Model& m = *m_model;
    QWidget* next = nullptr;
    if (key == u"choose") next = buildChoose();
    else if (key == u"done") next = buildDone();
    else if (key == u"plan") next = buildReview();
    else {
        WorkflowStateContent state;
        if (key == u"scanning") {
            state.state = WorkflowState::scanning(formatted(QStringLiteral("Looking through %@…"), {m.folderNameForTexts()}));
        } else if (key == u"error") {
            // Reading the error without a test is allowed because contentKey() returns "error"
            // only when there is one.
            state.state = WorkflowState::error(*m.scanError());
            state.actionTitle = localized(QStringLiteral("Try Again"));
            state.action = [this] {
                if (const auto folder = m_model->targetDirectory()) m_model->scan(*folder);
            };
        } else {
            state.state = WorkflowState::clean(
                formatted(QStringLiteral("%@ Is Already Tidy"), {m.folderNameForTexts()}),
                localized(QStringLiteral("There are no loose files here to sort. Folders, apps and libraries are always left as they are.")));
            state.actionTitle = localized(QStringLiteral("Choose Another Folder"));
            state.action = [this] { m_model->goToChooser(); };
        }
        next = new WorkflowStateView(state);
    }
    setContentWidget(next, stageChanges);
    // The new content has not been laid out yet, so its scroll range may still be zero and a value
    // of 300 would be cut to 0. The zero timer waits for the layout, and the guarded pointer
    // covers content that is replaced again before then.
    if (m_scroll && scrollValue > 0)
        QTimer::singleShot(0, m_scroll, [scroll = QPointer<QAbstractScrollArea>(m_scroll), scrollValue] {
            if (scroll) scroll->verticalScrollBar()->setValue(scrollValue);
        });
}

// Centres a column of limited width in a scroll area. The stretches of 1, 100 and 1 give the
// column nearly all the width until it reaches maxWidth, and the rest is then shared by the two
// sides. On a canvas 1020 wide, a maximum of 700 leaves about 160 on each side.
QWidget* SmartOrganizerView::scrolled(QWidget* column, int maxWidth)
{
    auto* canvas = new Canvas;
    auto* outer = new QHBoxLayout(canvas);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    column->setMaximumWidth(maxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(canvas);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() turns background filling on for its widget, so this has to come after it; the
    // page's own colour from paintEvent() then shows through.
    canvas->setAutoFillBackground(false);
    return scroll;
}

QWidget* SmartOrganizerView::noticeBox()
{
    const auto& notice = m_model->notice();
    if (!notice) {
        // Forgetting the text lets the same notice fade in again when it comes back later. While a
        // notice stays up, the remembered text keeps a rebuild from fading it in a second time.
        m_shownNotice.clear();
        return nullptr;
    }
    auto* box = new Panel(0.04, 8);
    box->setObjectName(QStringLiteral("notice"));
    // A new notice fades in (showing content: 0.15 s ease-in-out).
    if (notice->text != m_shownNotice && isVisible())
        StudioFadeIn::run(box, StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion()));
    m_shownNotice = notice->text;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(organizerSymbol(notice->isProblem ? QStringLiteral("exclamationmark.triangle.fill")
                                                     : QStringLiteral("checkmark.circle.fill"),
                                   12, notice->isProblem ? Tokens::tokenDanger() : Tokens::tokenSuccess()),
                   0, Qt::AlignTop);
    auto* label = text(notice->text, uiFont(12, QFont::Normal, true), SystemColors::primary(), true);
    label->setObjectName(QStringLiteral("noticeText"));
    row->addWidget(label, 1);
    auto* dismiss = new QToolButton;
    dismiss->setAutoRaise(true);
    dismiss->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("xmark"), 10, ComponentPainter::color(SystemColors::secondary()),
                                               devicePixelRatioF())));
    dismiss->setToolTip(localized(QStringLiteral("Dismiss")));
    dismiss->setAccessibleName(localized(QStringLiteral("Dismiss")));
    // Clicking the cross does not take the focus, so the keys go on working on the page.
    dismiss->setFocusPolicy(Qt::NoFocus);
    connect(dismiss, &QToolButton::clicked, this, [this] { m_model->dismissNotice(); });
    row->addWidget(dismiss, 0, Qt::AlignTop);
    return box;
}

// --- action bar, modals

void SmartOrganizerView::rebuildActionBar()
{
    const Model& m = *m_model;
    m_actionBar->setLeadingText(m.actionSummary());
    // The count is only ever 0 or 1, however long the history is: five entries still give 1, since
    // undo() takes back one, the newest.
    m_undo->setCount(m.history().isEmpty() ? 0 : 1);
    m_undo->setDisabled(m.isWorking() || m.isScanning());
    WorkflowPrimaryButton::Content primary;
    switch (m.stage().kind) {
    // The early returns leave the old content on the hidden button; it is replaced before the
    // button is shown again.
    case Model::StageKind::choose: m_primary->hide(); return;
    case Model::StageKind::review:
        if (!m.plan() || m.plan()->actions.isEmpty()) {
            m_primary->hide();
            return;
        }
        primary.title = m.organizeTitle();
        primary.systemImage = QStringLiteral("checkmark.circle");
        primary.isDisabled = !m.organizeEnabled();
        // The button does not start the run. It only marks the model as confirming, and
        // presentModals() opens the question when it finds that mark.
        primary.action = [this] { m_model->setConfirming(true); };
        m_primary->setToolTip(localized(QStringLiteral("Review the summary, then move the ticked files")));
        break;
    case Model::StageKind::done:
        primary.title = localized(QStringLiteral("Done"));
        primary.isDisabled = m.isWorking();
        primary.action = [this] { m_model->goToChooser(); };
        m_primary->setToolTip(QString());
        break;
    }
    m_primary->setContent(primary);
    m_primary->show();
}

void SmartOrganizerView::presentModals()
{
    Model& m = *m_model;
    // refresh() may run many times while the question is open, and the guarded pointer stops a
    // second one from opening. It turns null by itself once the closed box is deleted.
    if (m.isConfirming() && !m_confirm) {
        const QStringList names = m.movingFolderNames();
        // The title shows as the question itself (a window title may be hidden).
        const QString title = OrganizerCopy::confirmTitle(int(m.moving().size()), int(names.size()), m.folderNameForTexts());
        auto* box = new QMessageBox(QMessageBox::NoIcon, title, title, QMessageBox::NoButton, this);
        box->setInformativeText(OrganizerCopy::confirmMessage(m.renamedCount()));
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QPushButton* organize = box->addButton(localized(QStringLiteral("Organize")), QMessageBox::AcceptRole);
        box->addButton(localized(QStringLiteral("Cancel")), QMessageBox::RejectRole);
        box->setDefaultButton(organize);
        // This runs however the box is closed, Escape included. Any answer but Organize must clear
        // the confirming state, or the next refresh would ask again.
        connect(box, &QMessageBox::finished, this, [this, box, organize] {
            const bool go = box->clickedButton() == organize;
            if (go) m_model->organize();
            else m_model->setConfirming(false);
        });
        m_confirm = box;
        box->open();
    }
    const auto& request = m.folderNameRequest();
    // The request's id decides: the same id leaves the open sheet alone with whatever has been
    // typed, while a new id replaces it. The old sheet is deleted rather than rejected, so the new
    // request is not cancelled along with it.
    if (request && (!m_sheet || m_sheetRequest != request->id)) {
        if (m_sheet) m_sheet->deleteLater();
        using Purpose = Model::FolderNameRequest::Purpose;
        NameSheet::Content content;
        content.title = request->purpose == Purpose::rename ? localized(QStringLiteral("Rename Folder"))
                                                            : localized(QStringLiteral("Move to a New Folder"));
        content.message = formatted(QStringLiteral("The folder goes inside %@. If one with this name is already there, the files are added to it."),
                                    {m.folderNameForTexts()});
        content.commitTitle = request->purpose == Purpose::rename ? localized(QStringLiteral("Rename"))
                                                                  : localized(QStringLiteral("Move"));
        content.initialName = request->initialName;
        content.placeholder = localized(QStringLiteral("Folder name"));
        content.validate = [this](const QString& name) { return m_model->validateFolderName(name); };
        content.onCommit = [this](const QString& name) { m_model->commitFolderName(name); };
        auto* sheet = new NameSheet(content, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &QDialog::rejected, this, [this] { m_model->cancelFolderNameRequest(); });
        m_sheet = sheet;
        m_sheetRequest = request->id;
        sheet->open();
    }
}

// --- keys and drops

bool SmartOrganizerView::event(QEvent* event)
{
    // Ctrl+Z is Edit ▸ Undo's: it undoes the page's newest entry (the
    // newest run) wherever the focus is.
    return QWidget::event(event);
}

void SmartOrganizerView::keyPressEvent(QKeyEvent* event)
{
    using K = Model::Key;
    // Enter on the number pad carries the keypad modifier; with that removed, it matches the plain
    // and Ctrl cases below. Other modifiers must match exactly, so Shift+Space stays "other".
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    K key = K::other;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Up: key = K::up; break;
        case Qt::Key_Down: key = K::down; break;
        case Qt::Key_Space: key = K::space; break;
        case Qt::Key_X: key = K::x; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: key = K::returnKey; break;
        default: break;
        }
    } else if (mods == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = K::commandReturn;
        else if (event->key() == Qt::Key_A) key = K::commandA;
    }
    // The model decides whether a key does anything in its present state. A key it turns down goes
    // to the base class, which lets it travel on to the parent.
    if (m_model->handleKey(key)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SmartOrganizerView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag with any URL is accepted at this point; whether its paths are of use is decided at
    // the drop, by handleDroppedPaths().
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    setDropHighlight(true);
}

void SmartOrganizerView::setDropHighlight(bool shows)
{
    if (shows == m_dropHighlight) return;
    m_dropHighlight = shows;
    // Showing and hiding ease out over 0.12 s (0.05 s with reduce motion).
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    if (shows) {
        // The highlight covers the content and leaves the bars free; before there is any content,
        // it covers the page.
        m_highlight->setGeometry(m_content ? m_content->geometry() : rect());
        m_highlight->show();
        m_highlight->raise();
        StudioFadeIn::run(m_highlight, motion);
    } else {
        // If a drag comes back during the fade, the flag is true again by the time this callback
        // runs, and the highlight must then stay visible.
        StudioFadeIn::out(m_highlight, motion, [highlight = QPointer<QWidget>(m_highlight), this] {
            if (highlight && !m_dropHighlight) highlight->hide();
        });
    }
}

void SmartOrganizerView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropHighlight(false);
}

void SmartOrganizerView::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight has to be cleared here as well.
    setDropHighlight(false);
    QStringList paths;
    // URLs that are not local files, such as web links, are skipped. The list may end up empty,
    // and the model is still asked.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (m_model->handleDroppedPaths(paths)) event->acceptProposedAction();
    else event->ignore();
}

void SmartOrganizerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
}

void SmartOrganizerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the highlight, so it has to follow the content by hand while it is
    // visible.
    if (m_highlight->isVisible() && m_content) m_highlight->setGeometry(m_content->geometry());
}
