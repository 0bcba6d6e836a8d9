// The preview's action bar: tool records, the pill's buttons, the two
// arrangements, the sheets and the private-collection confirmation.
#include "previews/PreviewActions.h"
#include "components/MailComposer.h"

#include "Platform/NotificationCenter.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/LayoutPass.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"
#include "organize/SmartRenameHelper.h"
#include "files/FileMenuActions.h"
// >>> opener
#include "opening/Opener.h"
// <<< opener
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/MoreActionsMenu.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewActionSymbols.h"
#include "previews/PreviewNotifications.h"
#include "previews/PreviewSheets.h"
#include "previews/VaultMoveQuestion.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

// Builds the bar for one result row: a wide open button and a pill of icon buttons, side by side
// or stacked by width. The row's kind and name choose the tools, and the first tool becomes the
// pill's primary button. Clicks reach the host's callbacks, a posted notification, a menu, or a
// sheet, of which one at a time is active. The sizes here feed both the painting and the width
// sums that decide when to stack, so they must change together.
constexpr int barHeight = 30;
constexpr int iconButtonSide = 30;
constexpr double iconPixels = 11.5;

QColor primary() { return Tokens::tokenText().current(); }

// The capsule behind the pill's buttons, with the dividers between them.
class Pill final : public QWidget {
public:
    explicit Pill(QWidget* parent) : QWidget(parent) { setFixedHeight(barHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A quarter unit is half of the 0.5 edge pen, so the outline is not clipped at the
        // widget's border.
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        const double radius = box.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tokens::tokenCapsule().current());
        painter.drawRoundedRect(box, radius, radius);
        QColor edge = primary();
        edge.setAlphaF(0.10);
        painter.setPen(QPen(edge, 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
        QColor divider = primary();
        divider.setAlphaF(0.25);
        painter.setPen(QPen(divider, 1));
        // Before every button but the first, midway between it and the one
        // before (the stretched pill of the stacked arrangement spaces them).
        const double top = (height() - 14) / 2.0;
        QList<const QWidget*> buttons;
        // isVisibleTo asks whether a button would show if the pill did, so hidden buttons get no
        // divider.
        for (const QWidget* button : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (button->isVisibleTo(this)) buttons << button;
        // Children come in the order they were added, not by position, and the midpoints below
        // need neighbours from left to right.
        std::sort(buttons.begin(), buttons.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        for (qsizetype i = 1; i < buttons.size(); ++i) {
            // right() is the last pixel inside a button, hence the 1. Buttons at 0 and 30, each 30
            // wide, give (29 + 1 + 30) / 2 = 30, and the half puts the one unit line on a pixel's
            // centre, at 30.5. With the second button spaced out to 50 the line falls at 40.5.
            const double x = std::round((buttons[i - 1]->geometry().right() + 1 + buttons[i]->x()) / 2.0) + 0.5;
            painter.drawLine(QPointF(x, top), QPointF(x, top + 14));
        }
    }
};

// Listeners receive the whole row as the object and its path under a key of its own, so they can
// use either.
void postRow(const QString& name, const ResultRow& row)
{
    NotificationCenter::defaultCenter().post(
        name, {{CoreNotifications::objectKey, QVariant::fromValue(row)}, {PreviewNotifications::pathKey, row.url}});
}

// >>> opener
QString openTitle(const ResultRow& row) { return Opener::shared().openTitle(row); }
// <<< opener

} // namespace

// MARK: names and records

QString PreviewActions::toText(ActiveSheet sheet)
{
    // These texts are also the keys by which PreviewSheets is asked for a sheet, so changing one
    // here cuts the tool off from its sheet.
    switch (sheet) {
    case ActiveSheet::export_: return QStringLiteral("export");
    case ActiveSheet::collection: return QStringLiteral("collection");
    case ActiveSheet::crop: return QStringLiteral("crop");
    case ActiveSheet::smartRename: return QStringLiteral("smartRename");
    case ActiveSheet::pdfCut: return QStringLiteral("pdfCut");
    case ActiveSheet::rename: return QStringLiteral("rename");
    case ActiveSheet::moveToFolder: return QStringLiteral("moveToFolder");
    case ActiveSheet::fileInfo: return QStringLiteral("fileInfo");
    }
    return QString();
}

std::optional<PreviewActions::ActiveSheet> PreviewActions::sheetFromText(const QString& text)
{
    // Reads a name back by comparing it with each sheet's own text, exactly and with case. A new
    // sheet must be added to this list too, or its name gives nullopt.
    for (ActiveSheet sheet : {ActiveSheet::export_, ActiveSheet::collection, ActiveSheet::crop, ActiveSheet::smartRename,
                              ActiveSheet::pdfCut, ActiveSheet::rename, ActiveSheet::moveToFolder, ActiveSheet::fileInfo})
        if (toText(sheet) == text) return sheet;
    return std::nullopt;
}

QString PreviewActions::toText(SecondaryBarAction action)
{
    switch (action) {
    case SecondaryBarAction::primaryTool: return QStringLiteral("primaryTool");
    case SecondaryBarAction::findSimilar: return QStringLiteral("findSimilar");
    case SecondaryBarAction::showInFinder: return QStringLiteral("showInFinder");
    case SecondaryBarAction::share: return QStringLiteral("share");
    case SecondaryBarAction::more: return QStringLiteral("more");
    }
    return QString();
}

std::optional<PreviewActions::SecondaryBarAction> PreviewActions::actionFromText(const QString& text)
{
    // As with the sheets, an action left out of this list can be written as text but not read
    // back.
    for (SecondaryBarAction action : {SecondaryBarAction::primaryTool, SecondaryBarAction::findSimilar,
                                      SecondaryBarAction::showInFinder, SecondaryBarAction::share,
                                      SecondaryBarAction::more})
        if (toText(action) == text) return action;
    return std::nullopt;
}

const PreviewActions::Tool& PreviewActions::cutClip()
{
    // Built at the first call and kept, so the texts stay as say returned them then. The title
    // must end in a single "…" character, because the pill cuts one character off it for the
    // accessible name.
    static const Tool tool{say("Cut Clip…"), QStringLiteral("scissors"), ActiveSheet::export_,
                           say("Cut and save a part of this recording")};
    return tool;
}

const PreviewActions::Tool& PreviewActions::extractPages()
{
    static const Tool tool{say("Extract Pages…"), QStringLiteral("doc.on.doc"), ActiveSheet::pdfCut,
                           say("Save some pages as a new PDF, or split it (⇧⌘X)")};
    return tool;
}

const PreviewActions::Tool& PreviewActions::cropAndSearch()
{
    static const Tool tool{say("Crop & Search…"), QStringLiteral("crop"), ActiveSheet::crop,
                           say("Select part of the picture and find others like it")};
    return tool;
}

const PreviewActions::Tool& PreviewActions::smartRename()
{
    static const Tool tool{say("Rename from Contents…"), QStringLiteral("text.viewfinder"), ActiveSheet::smartRename,
                           say("Suggest a clear name from the text inside (⌥R)")};
    return tool;
}

// The order carries meaning: the front tool is the one the pill shows and perform opens.
QList<PreviewActions::Tool> PreviewActions::tools(std::optional<FileKind> kind, const QString& url)
{
    const bool generic = SmartRenameHelper::isScreenshotOrGenericName(url);
    QList<Tool> list;
    // Pictures get the rename tool whatever their name, and returning here keeps the generic name
    // check below from adding it twice.
    if (kind == FileKind::screenshot || kind == FileKind::image) return {cropAndSearch(), smartRename()};
    if (kind == FileKind::pdf) list = {extractPages(), cropAndSearch()};
    else if (kind == FileKind::video) list = {cutClip(), cropAndSearch()};
    else if (kind == FileKind::audio) list = {cutClip()};
    // Applies to the remaining kinds and to no kind at all. A PDF with a generic name gets three
    // tools with renaming last, while a file of another kind gets renaming alone, which then
    // becomes its primary tool.
    if (generic) list << smartRename();
    return list;
}

QList<PreviewActions::SecondaryBarAction> PreviewActions::secondaryBarActions(std::optional<FileKind> kind,
                                                                              const QString& url, bool compact)
{
    QList<SecondaryBarAction> list;
    // A compact bar drops the primary tool only; the other four actions are present for every row.
    if (!compact && !tools(kind, url).isEmpty()) list << SecondaryBarAction::primaryTool;
    list << SecondaryBarAction::findSimilar << SecondaryBarAction::showInFinder << SecondaryBarAction::share
         << SecondaryBarAction::more;
    return list;
}

PreviewFileActions::Services& PreviewActions::defaultServices()
{
    // One instance serves all bars built in the program. It is returned by a reference that can be
    // written to, so a change made through it is seen by later callers.
    static PreviewFileActions::Services services;
    return services;
}

// MARK: the bar

PreviewActions::PreviewActions(const ResultRow& row, Callbacks callbacks, bool compact, ControlSize controlSize,
                               std::optional<int> currentPage, QWidget* parent)
    : QWidget(parent),
      m_row(row),
      m_callbacks(std::move(callbacks)),
      m_compact(compact),
      m_controlSize(controlSize),
      m_currentPage(currentPage),
      m_fileActions(defaultServices(), this),
      m_menuActions(new FileMenuActions(this))
{
    // Comes before build, since the buttons made there draw their symbols by name from these
    // resources. Later bars pass through at no cost.
    PreviewActionSymbols::ensureRegistered();
    setObjectName(QStringLiteral("PreviewActions"));
    build();
}

PreviewActions::~PreviewActions() = default;

// Judges the row alone: it ignores the compact flag and whether a sheet can be presented, so it
// can be true while the pill shows no primary button.
bool PreviewActions::hasFileSpecificActions() const
{
    if (!tools(m_row.kind, m_row.url).isEmpty()) return true;
    const FileKind kind = m_row.kind;
    return kind == FileKind::screenshot || kind == FileKind::image || kind == FileKind::pdf || kind == FileKind::video;
}

// makePill creates its buttons from this list and pillWidth counts it, so both follow the same
// rule. Only the first tool is looked at: when its sheet is not available the primary button goes,
// and the second tool does not take its place.
QList<PreviewActions::SecondaryBarAction> PreviewActions::shownActions() const
{
    QList<SecondaryBarAction> shown = secondaryBarActions(m_row.kind, m_row.url, m_compact);
    const QList<Tool> list = tools(m_row.kind, m_row.url);
    // The primary tool shows only when its sheet can be presented.
    if (!shown.isEmpty() && shown.front() == SecondaryBarAction::primaryTool &&
        (list.isEmpty() || !PreviewSheets::has(toText(list.front().sheet))))
        shown.removeFirst();
    return shown;
}

TactileButton* PreviewActions::makeIconButton(const QString& symbol, const QString& tooltip,
                                              const QString& accessibleName)
{
    // The drawing function runs long after this call returns, so it holds its own copy of the
    // symbol's name.
    auto* button = new TactileButton(QSize(iconButtonSide, iconButtonSide), TactileButtonStyle{0.92, 0.88},
                                     [symbol](QPainter& painter, const QRectF& rect, bool) {
                                         const double ratio = painter.device()->devicePixelRatioF();
                                         const QPixmap icon = SymbolIcons::pixmap(
                                             symbol, iconPixels + 2, Tokens::tokenTextLabel().current(), ratio);
                                         // The pixmap is made for the screen's pixel ratio, so its
                                         // size is divided back before centring: 27 pixels at
                                         // ratio 2 take up 13.5 units.
                                         const QSizeF size = QSizeF(icon.size()) / icon.devicePixelRatio();
                                         painter.drawPixmap(QPointF(rect.center().x() - size.width() / 2,
                                                                    rect.center().y() - size.height() / 2),
                                                            icon);
                                     });
    button->setShape(TactileButton::Shape::rectangle);
    button->setToolTip(tooltip);
    button->setAccessibleName(accessibleName);
    // The object name is the displayed text as say returns it, so looking a button up by name
    // depends on that text.
    button->setObjectName(accessibleName);
    return button;
}

QWidget* PreviewActions::makePill()
{
    auto* pill = new Pill(this);
    pill->setObjectName(QStringLiteral("PreviewActionsPill"));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QList<Tool> list = tools(m_row.kind, m_row.url);
    int x = 0;
    for (SecondaryBarAction action : shownActions()) {
        TactileButton* button = nullptr;
        switch (action) {
        case SecondaryBarAction::primaryTool: {
            // front() needs a tool to be there; shownActions lists the primary action only when
            // the tool list is not empty.
            const Tool& tool = list.front();
            // Drops the closing "…", so "Cut Clip…" is announced as "Cut Clip".
            button = makeIconButton(tool.symbol, tool.help, tool.title.chopped(1));
            break;
        }
        case SecondaryBarAction::findSimilar:
            button = makeIconButton(QStringLiteral("doc.text.magnifyingglass"), say("Find Similar (⌘S)"),
                                    say("Find Similar"));
            break;
        case SecondaryBarAction::showInFinder:
            button = makeIconButton(QStringLiteral("folder"), say("Show original file in Finder (⌘↩)"),
                                    say("Show in Finder"));
            break;
        case SecondaryBarAction::share:
            button = makeIconButton(QStringLiteral("square.and.arrow.up"), say("Share or AirDrop file…"), say("Share"));
            break;
        case SecondaryBarAction::more:
            button = makeIconButton(QStringLiteral("ellipsis"), say("More Actions"), say("More Actions"));
            break;
        }
        connect(button, &QAbstractButton::clicked, this, [this, action, button] {
            if (action == SecondaryBarAction::share || action == SecondaryBarAction::more) {
                // Menus are built anew at each click, so they reflect the bar's state at that
                // moment.
                QMenu* menu = action == SecondaryBarAction::share ? makeShareMenu(this) : makeMoreMenu(this);
                // popup returns at once and the menu is a child of the bar, so without this each
                // click would leave one more closed menu behind until the bar goes.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(button->mapToGlobal(QPoint(0, button->height())));
                return;
            }
            perform(action);
        });
        row->addWidget(button);
        x += iconButtonSide;
    }
    pill->setMinimumWidth(x);
    return pill;
}

void PreviewActions::build()
{
    // Must be set before the button is made, because openIdealWidth measures this text.
    m_openTitle = openTitle(m_row);
    m_open = new TactileButton(QSize(openIdealWidth(), barHeight), TactileButtonStyle{0.96, 0.88},
                               [this](QPainter& painter, const QRectF& rect, bool) {
                                   // Read from the member at each paint, so a changed title needs
                                   // only an update of the button.
                                   const QString& title = m_openTitle;
                                   painter.setRenderHint(QPainter::Antialiasing);
                                   const QRectF box = rect.adjusted(0.25, 0.25, -0.25, -0.25);
                                   const double radius = box.height() / 2;
                                   painter.setPen(Qt::NoPen);
                                   painter.setBrush(Tokens::tokenSegmentActive().current());
                                   painter.drawRoundedRect(box, radius, radius);
                                   QColor edge = primary();
                                   edge.setAlphaF(0.12);
                                   painter.setPen(QPen(edge, 0.5));
                                   painter.setBrush(Qt::NoBrush);
                                   painter.drawRoundedRect(box, radius, radius);
                                   // Symbol and title centred together, cut when narrow.
                                   const QFont font = AppTypography::system(12, QFont::DemiBold);
                                   const QFontMetricsF metrics(font);
                                   const double ratio = painter.device()->devicePixelRatioF();
                                   const QPixmap icon = SymbolIcons::pixmap(QStringLiteral("arrow.up.forward.app"),
                                                                            iconPixels + 2, primary(), ratio);
                                   const double iconWidth = icon.width() / icon.devicePixelRatio();
                                   // What is left for the title after 12 at each side, the icon
                                   // and a gap of 6: a 140 wide button with a 13.5 icon leaves
                                   // 96.5. The floor of zero covers a button narrower than its
                                   // fixed parts.
                                   const double room = std::max(0.0, rect.width() - 24 - iconWidth - 6);
                                   const QString shown = metrics.elidedText(title, Qt::ElideRight, room);
                                   const double total = iconWidth + 6 + metrics.horizontalAdvance(shown);
                                   double x = rect.center().x() - total / 2;
                                   painter.drawPixmap(QPointF(x, rect.center().y() - icon.height() / icon.devicePixelRatio() / 2), icon);
                                   x += iconWidth + 6;
                                   painter.setFont(font);
                                   // The pen still holds the faint colour of the edge, so it is
                                   // set again for the text.
                                   painter.setPen(primary());
                                   painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()),
                                                    Qt::AlignLeft | Qt::AlignVCenter, shown);
                               });
    m_open->setObjectName(QStringLiteral("PreviewOpenButton"));
    m_open->setAccessibleName(m_openTitle);
    // The title of a media file's open waits for the look-up of its default
    // player: "Open" first, "Open at <time>" once the player is known.
    QPointer<PreviewActions> self(this);
    // The notice is not matched to a row: each bar works out its own title again and compares.
    m_titlesToken = NotificationCenter::defaultCenter().addObserver(
        Opener::openTitlesChanged, [self](const QString&, const NotificationCenter::Payload&) {
            // The notice may come after the bar is gone; the QPointer is null by then.
            if (!self) return;
            const QString title = openTitle(self->m_row);
            if (title == self->m_openTitle) return;
            self->m_openTitle = title;
            self->m_open->setAccessibleName(title);
            self->m_open->update();
            // The title's width is part of sizeHint, so the parent layout has to ask for it again.
            self->updateGeometry();
        });
    m_open->setToolTip(say("Open in default application (↩)"));
    // As wide as the space allows.
    m_open->setMinimumWidth(60);
    m_open->setMaximumWidth(QWIDGETSIZE_MAX);
    m_open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.open) m_callbacks.open();
    });
    // The pill must exist before arrange, which puts both parts into the layout. The bar begins
    // side by side, and its first resize picks the arrangement that fits.
    m_pill = makePill();
    arrange(false);
}

int PreviewActions::openIdealWidth() const
{
    const QFontMetricsF metrics(AppTypography::system(12, QFont::DemiBold));
    // Adds up the same paddings, icon and gap that the button's painting subtracts. A title 80.2
    // wide gives 123.7, rounded up to 124, plus 2 makes 126; painting then has 82.5 left for the
    // title, so it is not cut at this width.
    return int(std::ceil(12 + iconPixels + 2 + 6 + metrics.horizontalAdvance(m_openTitle) + 12)) + 2;
}

// The buttons touch, so four take 120 and five take 150.
int PreviewActions::pillWidth() const { return int(shownActions().size()) * iconButtonSide; }

void PreviewActions::arrange(bool stacked)
{
    // Each resize calls this, so an unchanged arrangement must return early to avoid needless
    // layout work. The first call has no layout yet and goes on whatever the flag says.
    if (m_layout && stacked == m_stacked) return;
    m_stacked = stacked;
    if (!m_layout) {
        m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(m_open, 1);
        m_layout->addWidget(m_pill, 0);
    }
    // Side by side: the pill at its ideal width, the open button taking the
    // rest. Stacked: the open button above the pill, both full width.
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(stacked ? 6 : 8);
    m_layout->setStretch(0, stacked ? 0 : 1);
    m_pill->setMinimumWidth(pillWidth());
    // Stacking lifts the cap so the pill can fill the row; going back must restore it, or the pill
    // would take room from the open button.
    m_pill->setMaximumWidth(stacked ? QWIDGETSIZE_MAX : pillWidth());
    m_pill->setSizePolicy(stacked ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    // Arranged in the resize, after the layout's pass for it.
    LayoutPass::redo(this);
}

void PreviewActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The 8 is the side by side spacing. With an open button of 126 and a pill of 120 the limit is
    // 254: at 253 the bar stacks, at 254 it does not. Only the width counts, so the greater height
    // of the stacked bar does not feed back into the choice.
    arrange(width() < openIdealWidth() + 8 + pillWidth());
}

QSize PreviewActions::sizeHint() const
{
    // Two rows of 30 and the gap of 6 make 66, as wide as the wider part.
    if (m_stacked) return QSize(std::max(openIdealWidth(), pillWidth()), barHeight * 2 + 6);
    return QSize(openIdealWidth() + 8 + pillWidth(), barHeight);
}

// The width is below what side by side needs, so a parent can squeeze the bar far enough to make
// it stack.
QSize PreviewActions::minimumSizeHint() const { return QSize(pillWidth(), barHeight); }

// MARK: actions

void PreviewActions::perform(SecondaryBarAction action)
{
    switch (action) {
    case SecondaryBarAction::primaryTool: {
        const QList<Tool> list = tools(m_row.kind, m_row.url);
        // Opens the sheet of the same front tool the pill shows. This works in a compact bar too,
        // which has no button for it, and does nothing for a row without tools.
        if (!list.isEmpty()) setActiveSheet(list.front().sheet);
        break;
    }
    case SecondaryBarAction::findSimilar: findSimilar(); break;
    case SecondaryBarAction::showInFinder:
        // Unlike the searches below, revealing has no notification to fall back on: without a host
        // callback nothing happens.
        if (m_callbacks.reveal) m_callbacks.reveal();
        break;
    case SecondaryBarAction::share:
    case SecondaryBarAction::more: break;  // menus, opened by their buttons
    }
}

void PreviewActions::copyFile() { m_fileActions.copyFile(m_row, m_callbacks.copy); }

void PreviewActions::findSimilar()
{
    // The host's callback comes first, and the notification is posted only without one, so a
    // request is not handled twice.
    if (m_callbacks.findSimilar) m_callbacks.findSimilar();
    else postRow(PreviewNotifications::findSimilar, m_row);
}

void PreviewActions::findMatchingBRoll()
{
    if (m_callbacks.findMatchingBRoll) m_callbacks.findMatchingBRoll();
    else postRow(PreviewNotifications::findMatchingBRoll, m_row);
}

void PreviewActions::searchCroppedImage(const QImage& image)
{
    // Same choice as for the other searches, but the notification carries the picture alone, with
    // no row or path.
    if (m_callbacks.searchCroppedImage) m_callbacks.searchCroppedImage(image);
    else
        NotificationCenter::defaultCenter().post(PreviewNotifications::searchCroppedImage,
                                                 {{CoreNotifications::objectKey, QVariant::fromValue(image)}});
}

void PreviewActions::toggleFileInfo() { postRow(PreviewNotifications::toggleFileInfo, m_row); }

void PreviewActions::setActiveSheet(std::optional<ActiveSheet> sheet)
{
    // Asking for the sheet already active, or closing when none is, changes nothing and sends no
    // signal.
    if (sheet == m_activeSheet) return;
    if (!sheet) {
        m_activeSheet.reset();
        Q_EMIT activeSheetChanged();
        return;
    }
    // A different sheet is refused, not queued: the caller must close the active one with nullopt
    // first.
    if (m_activeSheet) return;  // one sheet at a time
    QPointer<PreviewActions> self(this);
    // The sheet reports its closing through this callback, which clears the active sheet. It may
    // do so after the bar is gone, hence the QPointer.
    PreviewSheets::Request request{m_row, m_currentPage, this, [self] {
                                       if (self) self->setActiveSheet(std::nullopt);
                                   }};
    // The page tool opens at the page shown: the host's, else the one the
    // previews remember for the row.
    if (*sheet == ActiveSheet::pdfCut && !request.currentPage)
        request.currentPage = PDFPreviewState::shared().currentPage(m_row);
    if (*sheet == ActiveSheet::fileInfo) {
        request.frame = QSize(360, 460);
        // The shield's state is read once, at opening, and travels with the request.
        request.privacyShieldActive = m_fileActions.shield().isActive();
    }
    // A cut-out picture goes to the host, else to the browsing window.
    request.searchCrop = [self](const QImage& picture) {
        if (self) self->searchCroppedImage(picture);
    };
    // Set and announced before opening. A sheet that closes during open then finds the state to
    // clear; set afterwards, it would stay marked as active with nothing showing.
    m_activeSheet = sheet;
    Q_EMIT activeSheetChanged();
    // A sheet that cannot open is taken back at once, so listeners get a second signal. If the
    // closing callback has already run, the check at the top makes this call do nothing.
    if (!PreviewSheets::open(toText(*sheet), request)) setActiveSheet(std::nullopt);
}

void PreviewActions::setShowingVaultConfirm(bool showing)
{
    if (showing == m_showingVaultConfirm) return;
    // Raised before the question is asked, because answerVaultConfirm ignores an answer while the
    // flag is down.
    m_showingVaultConfirm = showing;
    Q_EMIT showingVaultConfirmChanged();
    if (!showing) return;
    // The same question the Item menu asks before the same move.
    QPointer<PreviewActions> self(this);
    VaultMoveQuestion::ask(m_row.name, this, this, [self](bool move) {
        if (self) self->answerVaultConfirm(move);
    });
}

void PreviewActions::answerVaultConfirm(bool move)
{
    // An answer counts only while the question stands. The first one lowers the flag, so a
    // repeated answer, or one that comes after setShowingVaultConfirm(false), moves nothing.
    if (!m_showingVaultConfirm) return;
    // Lowered and announced before the move starts, so listeners no longer see the question as
    // open while the file is moved.
    m_showingVaultConfirm = false;
    Q_EMIT showingVaultConfirmChanged();
    if (move) m_fileActions.moveToVault(m_row);
}

void PreviewActions::sizeMenu(QMenu* menu) const
{
    // The small control size gives the bar's menus the small system font.
    if (m_controlSize == ControlSize::small) {
        // Walks down through the submenus, setting the font on each. It must run once the menu is
        // filled, since a submenu added later is not reached.
        menu->setFont(AppTypography::system(12));
        for (QAction* action : menu->actions())
            if (action->menu()) sizeMenu(action->menu());
    }
}

QMenu* PreviewActions::makeMoreMenu(QWidget* parent)
{
    // The builder is given the bar itself, not just the row, so its entries can use the bar's own
    // actions and state.
    QMenu* menu = MoreActionsMenu::build(*this, parent);
    sizeMenu(menu);
    return menu;
}

QMenu* PreviewActions::makeShareMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Copied out so that the mail entry depends on the path alone and holds no pointer to the bar.
    const QString path = m_row.url;
    // The desktop's mail composer with the file attached, where there is one.
    if (MailComposer::isAvailable())
        menu->addAction(say("Send by Email…"), menu, [path] { MailComposer::send({path}); });
    // Goes through copyFile, so the host's copy callback is handed on here as well.
    menu->addAction(say("Copy"), this, [this] { copyFile(); });
    sizeMenu(menu);
    return menu;
}
