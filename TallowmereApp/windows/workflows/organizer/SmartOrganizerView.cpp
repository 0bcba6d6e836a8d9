// The smart organizer page: see SmartOrganizerView.h.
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
#include "workflows/kit/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowUndoButton.h"
#include "workflows/organizer/OrganizerCopy.h"
#include "components/NameSheet.h"
#include "components/SmoothActionButton.h"
#include "workflows/organizer/OrganizerReviewList.h"
#include "workflows/organizer/OrganizerRowComponents.h"
#include "Platform/AppPaths.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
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

namespace {

QString lastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    return QFileInfo(trimmed).fileName();
}

QLabel* text(const QString& value, const QFont& font, const TokenColor& color, bool wraps = false)
{
    auto* label = new QLabel(value);
    label->setFont(font);
    label->setWordWrap(wraps);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(color));
    label->setPalette(palette);
    return label;
}

QFont uiFont(double size, QFont::Weight weight = QFont::Normal, bool digits = false)
{
    return AppTypography::system(size, weight, AppTypography::Design::standard, digits);
}

// The desktop's folder icon, `side` square (the views name only folders).
class FolderIcon : public QWidget {
public:
    FolderIcon(QString path, int side) : m_path(std::move(path))
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ThumbnailView::paint(painter, QRectF(rect()), m_path, true, QImage());
    }

private:
    QString m_path;
};

QWidget* folderIcon(const QString& path, int side) { return new FolderIcon(path, side); }

// A view held at a fixed width that also reports it as its size hint
// (the top bar's slots take their content's hint).
class FixedWidth : public QWidget {
public:
    FixedWidth(QWidget* content, int width) : m_width(width)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setFixedWidth(width);
    }
    QSize sizeHint() const override { return {m_width, layout()->sizeHint().height()}; }

private:
    int m_width;
};

// A plain area that runs an action when clicked (the group toggles).
class ClickArea : public QWidget {
public:
    explicit ClickArea(std::function<void()> action) : m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action) m_action();
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_action;
};

// Two lines stacked 2 apart, centred in their row.
QVBoxLayout* lines()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    return column;
}

// A rounded panel in the primary colour at `opacity`.
class Panel : public QWidget {
public:
    Panel(double opacity, double radius) : m_opacity(opacity), m_radius(radius) {}
    std::function<QColor()> fill;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(path, fill ? fill() : ComponentPainter::color(SystemColors::primary(), m_opacity));
    }

private:
    double m_opacity;
    double m_radius;
};

// A header that takes dropped rows, tinted while a drag hovers it.
class DropHeader : public QWidget {
public:
    std::function<bool(const QStringList&)> onDrop;
    std::function<void(bool)> onHover;
    // The drop highlight's tint, 0…1 (it eases in and out).
    std::function<double()> highlight;

    DropHeader() { setAcceptDrops(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
        const double level = highlight ? highlight() : 0.0;
        if (level > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            const QMargins m = contentsMargins();
            path.addRoundedRect(QRectF(rect().marginsRemoved(QMargins(0, m.top() - 4, 0, m.bottom() - 4))), 8, 8);
            painter.fillPath(path, ComponentPainter::color(SystemColors::accent(), 0.14 * level));
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!event->mimeData()->hasText()) return;
        event->acceptProposedAction();
        if (onHover) onHover(true);
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        if (onHover) onHover(false);
    }
    void dropEvent(QDropEvent* event) override
    {
        const QStringList items = event->mimeData()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (onDrop && onDrop(items)) event->acceptProposedAction();
        else event->ignore();
    }
};

// The canvas-coloured column inside a scroll area (the scroll area itself
// would paint the palette's grey).
class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
    }
};

// The highlight over the content while a folder is dragged onto the page.
class DropHighlight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(12, 12, -12, -12);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        const QColor accent = ComponentPainter::color(SystemColors::accent());
        painter.fillPath(path, ComponentPainter::color(SystemColors::accent(), 0.06));
        painter.setPen(QPen(accent, 2));
        painter.drawPath(path.translated(0, 0));
        const QPixmap symbol = SymbolIcons::pixmap(QStringLiteral("folder.badge.plus"), 28, accent, devicePixelRatioF());
        const QSizeF symbolSize = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        const QString caption = localized(QStringLiteral("Drop to Review This Folder"));
        const QFont captionFont = uiFont(15, QFont::DemiBold);
        const QFontMetricsF metrics(captionFont);
        const double total = symbolSize.height() + 8 + metrics.height();
        const double top = box.center().y() - total / 2;
        painter.drawPixmap(QPointF(box.center().x() - symbolSize.width() / 2, top), symbol);
        painter.setFont(captionFont);
        painter.drawText(QRectF(box.left(), top + symbolSize.height() + 8, box.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, caption);
    }
};

} // namespace

SmartOrganizerView::SmartOrganizerView(Model::Environment environment, StudioPageCallbacks callbacks, bool showsSidebar,
                                       bool isFullScreen, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_showsSidebar(showsSidebar), m_isFullScreen(isFullScreen)
{
    // The page's own hooks for what the model asks of the desktop.
    if (!environment.openFile)
        environment.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!environment.reveal) environment.reveal = [](const QStringList& paths) { FileManagerReveal::show(paths); };
    if (!environment.quickLook)
        environment.quickLook = [](const QString& path) {
            QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
            coordinator.setCurrent(path, std::nullopt);
            coordinator.showPanel(std::nullopt);
        };
    m_model = std::make_unique<Model>(std::move(environment));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_actionBar = new WorkflowActionBar(this);
    m_undo = new WorkflowUndoButton(0, false, [this] { undo(); });
    m_undo->setToolTip(localized(QStringLiteral("Undo last action (⌘Z)")));
    m_primary = new WorkflowPrimaryButton({localized(QStringLiteral("Organize")), QStringLiteral("checkmark.circle"), false,
                                           true, std::nullopt, [] {}});
    m_actionBar->addTrailing(m_undo);
    m_actionBar->addTrailing(m_primary);
    m_column->addWidget(m_actionBar);
    m_highlight = new DropHighlight(this);
    m_highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_highlight->hide();
    connect(m_model.get(), &Model::changed, this, [this] {
        if (m_refreshQueued) return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refresh();
        });
    });
    connect(m_model.get(), &Model::rowsChanged, this, &SmartOrganizerView::updateRows);
    connect(m_model.get(), &Model::innerBackChanged, this, [this](bool inner) {
        if (!m_callbacks.onInnerBackChange) return;
        if (inner) m_callbacks.onInnerBackChange([this] { m_model->goToChooser(); });
        else m_callbacks.onInnerBackChange(nullptr);
    });
    refresh();
}

SmartOrganizerView::~SmartOrganizerView()
{
    if (m_callbacks.onInnerBackChange && m_model->hasInnerBack()) m_callbacks.onInnerBackChange(nullptr);
}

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

void SmartOrganizerView::undo()
{
    if (m_model->isWorking() || m_model->isScanning()) return;
    if (const auto report = m_model->undoTarget()) m_model->undo(*report);
}

void SmartOrganizerView::refresh()
{
    // The keys stay with the page when the view that had the focus is rebuilt.
    QWidget* focus = QApplication::focusWidget();
    const bool keepsFocus = !focus || focus == this || isAncestorOf(focus);
    rebuildTopBar();
    rebuildContent();
    rebuildActionBar();
    presentModals();
    if (keepsFocus && isVisible() && !m_confirm && !m_sheet) setFocus(Qt::OtherFocusReason);
}

void SmartOrganizerView::rebuildTopBar()
{
    const Model& m = *m_model;
    WorkflowTopBarContent content;
    content.showsSidebar = m_showsSidebar;
    content.isFullScreen = m_isFullScreen;
    content.onToggleSidebar = m_callbacks.onToggleSidebar;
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
    if (m_topBar && key == m_topBarKey) return;
    m_topBarKey = key;
    QWidget* center = nullptr;
    QWidget* trailing = nullptr;
    if (m.stage().kind == Model::StageKind::review) {
        QStringList titles;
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
        delete m_column->replaceWidget(m_topBar, bar);
        m_topBar->deleteLater();
    } else {
        m_column->insertWidget(0, bar);
    }
    m_topBar = bar;
}

void SmartOrganizerView::fillMoreMenu(QMenu& menu)
{
    menu.clear();
    const Model& m = *m_model;
    if (!m.plan()) return;
    const QList<OrganizerAction> all = m.plan()->actions;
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
        const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
        StudioFadeIn::fadeOutPicture(m_content, motion);
    }
    if (m_content) {
        delete m_column->replaceWidget(m_content, widget);
        m_content->hide();
        m_content->deleteLater();
    } else {
        m_column->insertWidget(1, widget, 1);
    }
    m_content = widget;
    m_scroll = qobject_cast<QAbstractScrollArea*>(widget);
    m_review = qobject_cast<OrganizerReviewList*>(widget);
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
    if (m_scroll && scrollValue > 0)
        QTimer::singleShot(0, m_scroll, [scroll = QPointer<QAbstractScrollArea>(m_scroll), scrollValue] {
            if (scroll) scroll->verticalScrollBar()->setValue(scrollValue);
        });
}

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
    canvas->setAutoFillBackground(false);
    return scroll;
}

QWidget* SmartOrganizerView::noticeBox()
{
    const auto& notice = m_model->notice();
    if (!notice) {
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
    dismiss->setFocusPolicy(Qt::NoFocus);
    connect(dismiss, &QToolButton::clicked, this, [this] { m_model->dismissNotice(); });
    row->addWidget(dismiss, 0, Qt::AlignTop);
    return box;
}

// --- choose

QWidget* SmartOrganizerView::buildChoose()
{
    const Model& m = *m_model;
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(24, 32, 24, 32);
    stack->setSpacing(24);
    if (QWidget* notice = noticeBox()) stack->addWidget(notice);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(text(localized(QStringLiteral("Which folder needs tidying?")), uiFont(17, QFont::DemiBold),
                           SystemColors::primary()));
    titles->addWidget(text(localized(QStringLiteral("Smart Organizer sorts the loose files in a folder into a few clear subfolders. "
                                                    "You’ll see where every file goes before anything moves. Nothing is deleted, "
                                                    "and you can undo it any time.")),
                           uiFont(13), SystemColors::secondary(), true));
    stack->addLayout(titles);
    auto* folders = new QVBoxLayout;
    folders->setSpacing(8);
    auto* box = new OrganizerGroupBox;
    box->setObjectName(QStringLiteral("commonFolders"));
    const QString home = AppPaths::home();
    for (int i = 0; i < m.commonFolders().size(); ++i) {
        const FolderClutterInfo info = m.commonFolders()[i];
        if (i > 0) box->addRow(new OrganizerRowDivider);
        auto* row = new OrganizerHoverRow([this, path = info.url] { m_model->open(path); });
        row->setToolTip(formatted(QStringLiteral("Review %@"), {info.name}));
        row->setAccessibleName(info.name);
        row->content()->addWidget(folderIcon(info.url, 28));
        auto* names = lines();
        names->addWidget(text(info.name, uiFont(13, QFont::Medium), SystemColors::primary()));
        QString shown = info.url;
        if (shown == home || shown.startsWith(home + QLatin1Char('/'))) shown = QLatin1Char('~') + shown.mid(home.size());
        names->addWidget(new ElidedLabel(shown, uiFont(11), SystemColors::secondary(), 1.0, Qt::ElideMiddle));
        names->addStretch(1);
        row->content()->addLayout(names, 1);
        row->content()->addSpacing(12);
        row->content()->addWidget(text(OrganizerCopy::filesToSort(info.looseCount), uiFont(12, QFont::Normal, true),
                                       SystemColors::secondary()));
        row->content()->addWidget(organizerSymbol(QStringLiteral("chevron.right"), 11, SystemColors::tertiary()));
        box->addRow(row);
    }
    if (m.isCountingFolders() && m.commonFolders().isEmpty()) {
        auto* progress = new WorkflowStateView(WorkflowStateContent{WorkflowState::scanning(QString())});
        progress->setFixedHeight(52);
        box->addRow(progress);
    }
    if (!m.commonFolders().isEmpty()) box->addRow(new OrganizerRowDivider);
    auto* another = new OrganizerHoverRow([this] { chooseFolder(); });
    another->setObjectName(QStringLiteral("chooseAnother"));
    another->setAccessibleName(localized(QStringLiteral("Choose Another Folder…")));
    another->content()->addWidget(organizerSymbol(QStringLiteral("folder.badge.plus"), 17, Tokens::tokenIconMono(), 28));
    another->content()->addWidget(text(localized(QStringLiteral("Choose Another Folder…")), uiFont(13, QFont::Medium),
                                       SystemColors::primary()));
    another->content()->addStretch(1);
    box->addRow(another);
    folders->addWidget(box);
    folders->addWidget(text(localized(QStringLiteral("You can also drag a folder from Finder onto this window.")), uiFont(11),
                            SystemColors::tertiary()));
    stack->addLayout(folders);
    if (!m.history().isEmpty()) {
        auto* history = new QVBoxLayout;
        history->setSpacing(8);
        history->addWidget(text(localized(QStringLiteral("Recently Organized")), uiFont(13, QFont::DemiBold),
                                SystemColors::primary()));
        auto* runs = new OrganizerGroupBox;
        runs->setObjectName(QStringLiteral("history"));
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        const int shown = std::min<int>(5, int(m.history().size()));
        for (int i = 0; i < shown; ++i) {
            const OrganizerRunReport report = m.history()[i];
            if (i > 0) runs->addRow(new OrganizerRowDivider);
            auto* row = new QWidget;
            row->setMinimumHeight(52);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 0, 12, 0);
            line->setSpacing(8);
            line->addWidget(folderIcon(report.root, 28));
            auto* names = lines();
            const QString rootName = lastComponent(report.root);
            names->addWidget(text(rootName, uiFont(13, QFont::Medium), SystemColors::primary()));
            const QString counts = OrganizerCopy::files(report.fileCount) + localized(QStringLiteral(" into ")) +
                                   OrganizerCopy::folders(int(report.folders.size()));
            names->addWidget(text(formatted(QStringLiteral("%@ · %@"), {counts, Model::relativeDate(report.date, now)}),
                                  uiFont(11, QFont::Normal, true), SystemColors::secondary()));
            names->addStretch(1);
            line->addLayout(names, 1);
            line->addSpacing(12);
            auto* show = new SmoothActionButton(localized(QStringLiteral("Show")), false);
            show->setToolTip(formatted(QStringLiteral("Show %@ in Finder"), {rootName}));
            connect(show, &QAbstractButton::clicked, this, [root = report.root] { FileManagerReveal::show({root}); });
            line->addWidget(show);
            auto* undo = new SmoothActionButton(localized(QStringLiteral("Undo")), false);
            undo->setObjectName(QStringLiteral("historyUndo"));
            undo->setEnabled(!m.isWorking());
            undo->setToolTip(formatted(QStringLiteral("Put these %@ back where they were"), {OrganizerCopy::files(report.fileCount)}));
            connect(undo, &QAbstractButton::clicked, this, [this, report] { m_model->undo(report); });
            line->addWidget(undo);
            runs->addRow(row);
        }
        history->addWidget(runs);
        history->addWidget(text(localized(QStringLiteral("Undo puts every file back where it was, and removes the folders it made once they’re empty.")),
                                uiFont(11), SystemColors::tertiary(), true));
        stack->addLayout(history);
    }
    stack->addStretch(1);
    return scrolled(column, 560 + 48);
}

void SmartOrganizerView::chooseFolder()
{
    auto* dialog = new QFileDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, localized(QStringLiteral("Review Folder")));
    dialog->setWindowTitle(localized(QStringLiteral("Choose a folder to sort. Nothing moves until you approve it.")));
    if (const auto folder = m_model->targetDirectory()) dialog->setDirectory(*folder);
    connect(dialog, &QFileDialog::accepted, this, [this, dialog] {
        const QStringList chosen = dialog->selectedFiles();
        if (!chosen.isEmpty()) m_model->open(chosen.front());
    });
    dialog->open();
}

// --- review

QWidget* SmartOrganizerView::buildReview()
{
    OrganizerReviewList::Hooks hooks;
    hooks.intro = [this] { return reviewIntro(); };
    hooks.refreshIntro = [this](QWidget* intro) {
        if (!m_introHeadline || !m_introDetail || !intro->isAncestorOf(m_introHeadline)) return false;
        const Model& m = *m_model;
        m_introHeadline->setText(OrganizerCopy::reviewHeadline(m.movingCount(), int(m.movingFolderNames().size())));
        m_introDetail->setText(OrganizerCopy::reviewDetail(m.stayingCount(), m.renamedCount(), m.folderNameForTexts()));
        return true;
    };
    hooks.folderHeader = [this](const QString& name, int count, qint64 bytes) { return folderHeader(name, count, bytes); };
    hooks.stayingHeader = [this] { return stayingHeader(); };
    hooks.leftAlone = [this] { return leftAloneSection(); };
    hooks.moveMenu = [this](QMenu& menu, const OrganizerAction& action) { fillMoveMenu(menu, action); };
    hooks.contextMenu = [this](QMenu& menu, const OrganizerAction& action) { fillRowContextMenu(menu, action); };
    hooks.open = [](const OrganizerAction& action) { QDesktopServices::openUrl(QUrl::fromLocalFile(action.sourceURL)); };
    hooks.focusPage = [this] { setFocus(Qt::MouseFocusReason); };
    m_review = nullptr;
    return new OrganizerReviewList(*m_model, std::move(hooks));
}

QWidget* SmartOrganizerView::reviewIntro()
{
    const Model& m = *m_model;
    auto* introBox = new QWidget;
    auto* intro = new QVBoxLayout(introBox);
    intro->setContentsMargins(0, 24, 0, 4);
    intro->setSpacing(12);
    if (QWidget* notice = noticeBox()) intro->addWidget(notice);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(12);
    if (const auto folder = m.targetDirectory()) summary->addWidget(folderIcon(*folder, 40), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QStringList names = m.movingFolderNames();
    m_introHeadline = text(OrganizerCopy::reviewHeadline(m.movingCount(), int(names.size())), uiFont(15, QFont::DemiBold, true),
                           SystemColors::primary());
    texts->addWidget(m_introHeadline);
    m_introDetail = text(OrganizerCopy::reviewDetail(m.stayingCount(), m.renamedCount(), m.folderNameForTexts()),
                         uiFont(12, QFont::Normal, true), SystemColors::secondary(), true);
    texts->addWidget(m_introDetail);
    const OrganizeMethod method = OrganizeMethods::fromRawValue(m.methodRaw()).value_or(OrganizeMethod::kind);
    auto* explanation = text(formatted(QStringLiteral("%@ Drag a file onto another folder to move it."),
                                       {OrganizeMethods::explanation(method)}),
                             uiFont(11), SystemColors::tertiary(), true);
    texts->addSpacing(2);
    texts->addWidget(explanation);
    summary->addLayout(texts, 1);
    summary->addSpacing(12);
    auto* change = new SmoothActionButton(localized(QStringLiteral("Change Folder…")), false);
    connect(change, &QAbstractButton::clicked, this, [this] { m_model->goToChooser(); });
    summary->addWidget(change, 0, Qt::AlignTop);
    intro->addLayout(summary);
    return introBox;
}

QWidget* SmartOrganizerView::folderHeader(const QString& name, int count, qint64 bytes)
{
    const Model& m = *m_model;
    const bool collapsed = m.collapsedFolders().contains(name);
    const bool exists = m.existingFolders().contains(name);
    auto* header = new DropHeader;
    header->setObjectName(QStringLiteral("folderHeader:") + name);
    header->setContentsMargins(4, 16 + 4, 4, 4 + 4);
    const Model::DropTarget target = Model::DropTarget::toFolder(name);
    header->onDrop = [this, target](const QStringList& items) { return m_model->dropFiles(items, target); };
    header->onHover = [this, name, target](bool on) { m_model->setDropHover(on, QStringLiteral("header:") + name, target); };
    header->highlight = [this, target] { return m_review ? m_review->dropTint(target) : 0.0; };
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(8);
    auto* toggle = new ClickArea([this, name] { m_model->toggleCollapsed(name); });
    toggle->setAccessibleName(name + QStringLiteral(", ") +
                              localized(collapsed ? QStringLiteral("collapsed") : QStringLiteral("expanded")));
    toggle->setToolTip(exists ? localized(QStringLiteral("Files are added to the folder that’s already there."))
                              : formatted(QStringLiteral("This folder will be made inside %@."), {m.folderNameForTexts()}));
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(8);
    toggleRow->addWidget(organizerSymbol(collapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"), 10,
                                         SystemColors::secondary(), 12));
    toggleRow->addWidget(organizerSymbol(QStringLiteral("folder.fill"), 13, Tokens::tokenIconMono()));
    auto* title = new ElidedLabel(Model::displayName(name), uiFont(13, QFont::DemiBold), SystemColors::primary(), 1.0,
                                  Qt::ElideMiddle);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggleRow->addWidget(title);
    auto* state = text(exists ? formatted(QStringLiteral("Already in %@"), {m.folderNameForTexts()})
                              : localized(QStringLiteral("New folder")),
                       uiFont(11), SystemColors::secondary());
    state->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggleRow->addWidget(state);
    row->addWidget(toggle, 0);
    row->addStretch(1);
    QString summary = count == 1 ? localized(QStringLiteral("1 file")) : formatted(QStringLiteral("%lld files"), {qint64(count)});
    if (bytes > 0) summary += QStringLiteral(" · ") + Formatters::byteCount(bytes);
    row->addWidget(text(summary, uiFont(11, QFont::Normal, true), SystemColors::secondary()));
    row->addWidget(new WorkflowMoreMenu(formatted(QStringLiteral("Options for %@"), {name}),
                                        [this, name](QMenu& menu) { fillFolderMenu(menu, name); }));
    return header;
}

void SmartOrganizerView::fillFolderMenu(QMenu& menu, const QString& name)
{
    menu.clear();
    const Model& m = *m_model;
    if (!m.plan()) return;
    QSet<QUuid> ids;
    QList<OrganizerAction> actions;
    for (const OrganizerAction& action : m.moving())
        if (action.folderName == name) {
            ids.insert(action.id);
            actions.push_back(action);
        }
    if (!name.contains(QLatin1Char('/')))
        menu.addAction(localized(QStringLiteral("Rename Folder…")), this, [this, name] { m_model->requestRename(name); });
    QMenu* moveTo = menu.addMenu(localized(QStringLiteral("Move These Files To")));
    for (const QString& other : m.plan()->targetFolderNames()) {
        if (other == name) continue;
        moveTo->addAction(Model::displayName(other), this, [this, ids, other] { m_model->reassign(ids, other); });
    }
    moveTo->addSeparator();
    moveTo->addAction(localized(QStringLiteral("New Folder…")), this, [this, ids] { m_model->requestNewFolder(ids); });
    menu.addAction(formatted(QStringLiteral("Keep These Files in %@"), {m.folderNameForTexts()}), this,
                   [this, actions] { m_model->setMoves(actions, false); });
    if (m.existingFolders().contains(name) && m.targetDirectory()) {
        menu.addSeparator();
        menu.addAction(localized(QStringLiteral("Show Folder in Finder")), this,
                       [path = *m.targetDirectory() + QLatin1Char('/') + name] { FileManagerReveal::show({path}); });
    }
}

QWidget* SmartOrganizerView::stayingHeader()
{
    const Model& m = *m_model;
    auto* header = new DropHeader;
    header->setObjectName(QStringLiteral("stayingHeader"));
    header->setContentsMargins(4, 24 + 4, 4, 4 + 4);
    header->onDrop = [this](const QStringList& items) { return m_model->dropFiles(items, Model::DropTarget::stay()); };
    header->onHover = [this](bool on) { m_model->setDropHover(on, QStringLiteral("header:stay"), Model::DropTarget::stay()); };
    header->highlight = [this] { return m_review ? m_review->dropTint(Model::DropTarget::stay()) : 0.0; };
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(8);
    row->addWidget(organizerSymbol(QStringLiteral("pin"), 12, Tokens::tokenIconMono(), 20));
    row->addWidget(text(formatted(QStringLiteral("Stays in %@"), {m.folderNameForTexts()}), uiFont(13, QFont::DemiBold),
                        SystemColors::primary()));
    row->addWidget(text(localized(QStringLiteral("Unticked files don’t move")), uiFont(11), SystemColors::secondary()));
    row->addStretch(1);
    row->addWidget(text(OrganizerCopy::files(m.stayingCount()), uiFont(11, QFont::Normal, true),
                        SystemColors::secondary()));
    auto* sort = new QPushButton(localized(QStringLiteral("Sort These Too")));
    sort->setFlat(true);
    sort->setFont(uiFont(11, QFont::Medium));
    sort->setFocusPolicy(Qt::NoFocus);
    connect(sort, &QPushButton::clicked, this, [this] { m_model->setMoves(m_model->staying(), true); });
    row->addWidget(sort);
    return header;
}

QWidget* SmartOrganizerView::leftAloneSection()
{
    const Model& m = *m_model;
    const QList<OrganizerSkippedItem>& skipped = m.plan()->skipped;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("leftAlone"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* toggle = new ClickArea([this] { m_model->setShowsLeftAlone(!m_model->showsLeftAlone()); });
    toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(toggle);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(8);
    line->addWidget(organizerSymbol(m.showsLeftAlone() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 10,
                                    SystemColors::secondary(), 12));
    line->addWidget(text(localized(QStringLiteral("Left as they are")), uiFont(13, QFont::DemiBold), SystemColors::primary()));
    line->addWidget(text(Formatters::groupedInteger(skipped.size()), uiFont(11, QFont::Normal, true), SystemColors::secondary()));
    line->addStretch(1);
    column->addWidget(toggle);
    if (m.showsLeftAlone()) {
        auto* box = new OrganizerGroupBox;
        bool first = true;
        for (const auto reason : {OrganizerSkippedItem::Reason::folder, OrganizerSkippedItem::Reason::appOrLibrary,
                                  OrganizerSkippedItem::Reason::sharedCompanion,
                                  OrganizerSkippedItem::Reason::unmatchedCompanion}) {
            QStringList names;
            for (const OrganizerSkippedItem& item : skipped)
                if (item.reason == reason) names << lastComponent(item.url);
            if (names.isEmpty()) continue;
            if (!first) box->addRow(new OrganizerRowDivider(12));
            first = false;
            auto* entry = new QWidget;
            auto* lines = new QVBoxLayout(entry);
            lines->setContentsMargins(12, 10, 12, 10);
            lines->setSpacing(2);
            lines->addWidget(text(OrganizerCopy::skipTitle(reason, int(names.size())), uiFont(12, QFont::Medium, true),
                                  SystemColors::primary()));
            lines->addWidget(text(OrganizerCopy::skipExplanation(reason), uiFont(11), SystemColors::secondary(), true));
            auto* list = text(names.join(QStringLiteral(", ")), uiFont(11), SystemColors::tertiary(), true);
            list->setMaximumHeight(QFontMetrics(list->font()).lineSpacing() * 2 + 2);
            lines->addWidget(list);
            box->addRow(entry);
        }
        column->addWidget(box);
    }
    return section;
}

void SmartOrganizerView::fillMoveMenu(QMenu& menu, const OrganizerAction& action)
{
    const Model& m = *m_model;
    if (!m.plan()) return;
    for (const QString& name : m.plan()->targetFolderNames()) {
        if (action.isSelected && name == action.folderName) continue;
        menu.addAction(Model::displayName(name), this, [this, id = action.id, name] { m_model->reassign({id}, name); });
    }
    menu.addSeparator();
    menu.addAction(localized(QStringLiteral("New Folder…")), this, [this, id = action.id] { m_model->requestNewFolder({id}); });
    if (action.isSelected)
        menu.addAction(formatted(QStringLiteral("Keep in %@"), {m.folderNameForTexts()}), this,
                       [this, id = action.id] { m_model->setMoves(QList<QUuid>{id}, false); });
}

void SmartOrganizerView::fillRowContextMenu(QMenu& menu, const OrganizerAction& action)
{
    const Model& m = *m_model;
    menu.addAction(localized(QStringLiteral("Quick Look")), this, [this, action] { m_model->quickLook(action); });
    menu.addAction(localized(QStringLiteral("Open")), this,
                   [path = action.sourceURL] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    menu.addAction(localized(QStringLiteral("Show in Finder")), this,
                   [path = action.sourceURL] { FileManagerReveal::show({path}); });
    menu.addAction(localized(QStringLiteral("Copy Path")), this, [path = action.sourceURL] {
        SafeClipboard::copy(path, PrivacyShieldStore::shared().isActive());
    });
    menu.addSeparator();
    QMenu* moveTo = menu.addMenu(localized(QStringLiteral("Move To")));
    fillMoveMenu(*moveTo, action);
    menu.addAction(action.isSelected ? formatted(QStringLiteral("Keep in %@"), {m.folderNameForTexts()})
                                     : localized(QStringLiteral("Sort This File")),
                   this, [this, id = action.id, selected = action.isSelected] {
                       m_model->setMoves(QList<QUuid>{id}, !selected);
                   });
}

void SmartOrganizerView::updateRows()
{
    // The list redraws its rows and the headers in view, and brings a newly
    // focused row into view.
    if (m_review) m_review->updateFlags();
}

// --- done

QWidget* SmartOrganizerView::buildDone()
{
    const OrganizerRunReport report = *m_model->stage().report;
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(24, 40, 24, 40);
    stack->setSpacing(16);
    stack->addWidget(organizerSymbol(QStringLiteral("checkmark.circle"), 28, Tokens::tokenSuccess()), 0, Qt::AlignHCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    const QString rootName = lastComponent(report.root);
    auto* title = text(formatted(QStringLiteral("%@ Is Organized"), {rootName}), uiFont(15, QFont::DemiBold), SystemColors::primary());
    title->setAlignment(Qt::AlignHCenter);
    titles->addWidget(title);
    auto* detail = text(localized(QStringLiteral("Moved ")) + OrganizerCopy::files(report.fileCount) +
                            localized(QStringLiteral(" into ")) + OrganizerCopy::folders(int(report.folders.size())) +
                            localized(QStringLiteral(". Nothing was deleted.")),
                        uiFont(12, QFont::Normal, true), SystemColors::secondary());
    detail->setAlignment(Qt::AlignHCenter);
    titles->addWidget(detail);
    stack->addLayout(titles);
    auto* box = new OrganizerGroupBox;
    box->setObjectName(QStringLiteral("doneFolders"));
    box->setFixedWidth(400);
    for (int i = 0; i < report.folders.size(); ++i) {
        const FolderCount folder = report.folders[i];
        if (i > 0) box->addRow(new OrganizerRowDivider);
        const QString path = report.root + QLatin1Char('/') + folder.name;
        auto* row = new OrganizerHoverRow([path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
        row->setToolTip(formatted(QStringLiteral("Open %@ in Finder"), {folder.name}));
        row->content()->addWidget(organizerSymbol(QStringLiteral("folder.fill"), 15, Tokens::tokenIconMono(), 28));
        row->content()->addWidget(new ElidedLabel(Model::displayName(folder.name), uiFont(13), SystemColors::primary()), 1);
        row->content()->addSpacing(12);
        row->content()->addWidget(text(OrganizerCopy::files(folder.count), uiFont(12, QFont::Normal, true), SystemColors::secondary()));
        row->content()->addWidget(organizerSymbol(QStringLiteral("arrow.up.forward"), 11, SystemColors::tertiary()));
        box->addRow(row);
    }
    stack->addWidget(box, 0, Qt::AlignHCenter);
    auto* show = new SmoothActionButton(formatted(QStringLiteral("Show %@ in Finder"), {rootName}), false);
    connect(show, &QAbstractButton::clicked, this, [root = report.root] { FileManagerReveal::show({root}); });
    stack->addWidget(show, 0, Qt::AlignHCenter);
    auto* footer = text(localized(QStringLiteral("Changed your mind? Undo puts every file back. It stays available under Recently Organized.")),
                        uiFont(11), SystemColors::tertiary(), true);
    footer->setAlignment(Qt::AlignHCenter);
    footer->setFixedWidth(340);
    footer->setMinimumHeight(footer->heightForWidth(340));
    stack->addWidget(footer, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return scrolled(column, 4000);
}

// --- action bar, modals

void SmartOrganizerView::rebuildActionBar()
{
    const Model& m = *m_model;
    m_actionBar->setLeadingText(m.actionSummary());
    m_undo->setCount(m.history().isEmpty() ? 0 : 1);
    m_undo->setDisabled(m.isWorking() || m.isScanning());
    WorkflowPrimaryButton::Content primary;
    switch (m.stage().kind) {
    case Model::StageKind::choose: m_primary->hide(); return;
    case Model::StageKind::review:
        if (!m.plan() || m.plan()->actions.isEmpty()) {
            m_primary->hide();
            return;
        }
        primary.title = m.organizeTitle();
        primary.systemImage = QStringLiteral("checkmark.circle");
        primary.isDisabled = !m.organizeEnabled();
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
        connect(box, &QMessageBox::finished, this, [this, box, organize] {
            const bool go = box->clickedButton() == organize;
            if (go) m_model->organize();
            else m_model->setConfirming(false);
        });
        m_confirm = box;
        box->open();
    }
    const auto& request = m.folderNameRequest();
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
    // Ctrl+Z undoes the newest run here, before the window's Undo sees it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && key->key() == Qt::Key_Z &&
            m_undo->isShown()) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SmartOrganizerView::keyPressEvent(QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && event->key() == Qt::Key_Z) {
        undo();
        event->accept();
        return;
    }
    using K = Model::Key;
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
    if (m_model->handleKey(key)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SmartOrganizerView::dragEnterEvent(QDragEnterEvent* event)
{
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
        m_highlight->setGeometry(m_content ? m_content->geometry() : rect());
        m_highlight->show();
        m_highlight->raise();
        StudioFadeIn::run(m_highlight, motion);
    } else {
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
    setDropHighlight(false);
    QStringList paths;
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
    if (m_highlight->isVisible() && m_content) m_highlight->setGeometry(m_content->geometry());
}
