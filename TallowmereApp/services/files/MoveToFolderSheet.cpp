// The move-to-folder sheet: its target rows, the folder dialog and the move
// with its toasts.
#include "files/MoveToFolderSheet.h"
#include "files/UndoableTrash.h"

#include "collections/FilePicker.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "files/PathFormatter.h"
#include "components/SheetFitting.h"
#include "components/SymbolPillButton.h"
#include "components/PanelSymbols.h"
#include "Platform/AppPaths.h"
#include "Platform/PathText.h"
#include "shelf/PinnedFoldersStore.h"

#include <QPointer>
#include <QAbstractButton>
#include <QDir>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

// The macro declares its function in the enclosing namespace, so this stays global.
static void registerFileSymbols() { Q_INIT_RESOURCE(filesymbols); }

namespace {

using namespace ComponentPainter;

constexpr int sheetWidth = 380;
constexpr int listMaxHeight = 220;

// The static initialiser runs once per process, however many sheets are opened. It has to come
// before the first icon is drawn, so the sheet's constructor calls it first.
void ensureSymbols() {
    static const bool done = [] {
        registerFileSymbols();
        PanelSymbols::ensureRegistered();
        return true;
    }();
    (void)done;
}

using PathText::lastComponent;

// One target folder: icon, name with its pin and "(Current)" marks, the
// path line below, and an arrow when the item can move there.
class FolderTargetButton : public QAbstractButton {
public:
    FolderTargetButton(const QString& folder, bool current, bool pinned, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_folder(folder), m_current(current), m_pinned(pinned),
          m_path(MoveToFolderSheet::displayPath(folder)) {
        // The class is local to this file and targetButtons() hands out plain QAbstractButton
        // pointers, so the folder and its two marks are also readable from outside as object name
        // and properties.
        setObjectName(folder);
        setProperty("current", current);
        setProperty("pinned", pinned);
        // A disabled button emits no clicked signal, so the folder the item is already in cannot
        // be picked from the list.
        setEnabled(!current);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The text is painted by hand and the button's own text is never set, so assistive tools
        // depend on this name. It also carries the whole folder name, where the painted one may be
        // cut short.
        setAccessibleName(current ? lastComponent(folder) + u' ' + StringTable::localized(QStringLiteral("(Current)"))
                                  : lastComponent(folder));
        setAccessibleDescription(m_path);
        setToolTip(folder);
    }

    QSize sizeHint() const override {
        const double lines = QFontMetricsF(AppTypography::fileName()).height() + 1 +
                             QFontMetricsF(AppTypography::caption()).height();
        // The width leaves out the list's margins of 12 on each side: 380 - 24 = 356. The 16 added
        // to the two text lines is the top inset of 8 used in paintEvent and as much below;
        // rounding up keeps the last line from being clipped.
        return QSize(sheetWidth - 24, int(std::ceil(lines + 16)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        if (m_hovered)
            painter.fillPath(rounded(bounds, 6), color(SystemColors::primary(), 0.06));
        const double ratio = devicePixelRatioF();
        const QColor accent = color(SystemColors::accent());
        const QColor secondary = color(SystemColors::secondary());
        const QColor tertiary = color(SystemColors::tertiary());

        // x moves in from the left past the icon and right moves in past the arrow; the text gets
        // what is left between them.
        double x = 12;
        const QString icon = m_pinned ? QStringLiteral("pin.circle.fill") : QStringLiteral("folder.fill");
        painter.drawPixmap(QPointF(x, (bounds.height() - 14) / 2),
                           SymbolIcons::pixmap(icon, 14, m_current ? tertiary : accent, ratio));
        x += 14 + 10;

        double right = bounds.width() - 12;
        if (!m_current) {
            painter.drawPixmap(QPointF(right - 13, (bounds.height() - 13) / 2),
                               SymbolIcons::pixmap(QStringLiteral("arrow.right.circle"), 13, tertiary, ratio));
            right -= 13 + 10;
        }

        const QFont nameFont = AppTypography::fileName();
        const QFont captionFont = AppTypography::caption();
        const QFontMetricsF nameMetrics(nameFont);
        const QFontMetricsF captionMetrics(captionFont);
        const double top = 8;
        // In a row 356 wide, x is 12 + 24 = 36. With the arrow, right is 344 - 23 = 321, which
        // leaves 285 for text; the current folder has no arrow and gets 308.
        const double width = right - x;

        // The first line: the name, then the pin and "(Current)" marks.
        const QString current = StringTable::localized(QStringLiteral("(Current)"));
        // The room for the marks is set aside before the name is elided, so a long name gives way
        // and the marks stay visible. A pinned row with 285 for text leaves 273 for the name. The
        // lower bound of 0 below keeps a very narrow row from asking for a negative width.
        double marks = 0;
        if (m_pinned) marks += 4 + 8;
        if (m_current) marks += 4 + captionMetrics.horizontalAdvance(current);
        const QString name =
            nameMetrics.elidedText(lastComponent(m_folder), Qt::ElideRight, std::max(0.0, width - marks));
        const double nameWidth = nameMetrics.horizontalAdvance(name);
        const QRectF nameRect(x, top, nameWidth + 1, nameMetrics.height());
        ComponentPainter::text(painter, nameRect, name, nameFont, color(m_current ? SystemColors::secondary() : SystemColors::primary()),
             Qt::AlignLeft | Qt::AlignVCenter);
        // Measured from the elided name, so the marks follow directly after what is really drawn.
        double markX = x + nameWidth + 4;
        if (m_pinned) {
            painter.drawPixmap(QPointF(markX, nameRect.center().y() - 4),
                               SymbolIcons::pixmap(QStringLiteral("pin.fill"), 8, secondary, ratio));
            markX += 8 + 4;
        }
        if (m_current)
            ComponentPainter::text(painter, QRectF(markX, top, captionMetrics.horizontalAdvance(current) + 1, nameMetrics.height()),
                 current, captionFont, secondary, Qt::AlignLeft | Qt::AlignVCenter);

        // Cut in the middle, so both the start of the path and the folder at its end can still be
        // read.
        const QString path = captionMetrics.elidedText(m_path, Qt::ElideMiddle, width);
        ComponentPainter::text(painter, QRectF(x, top + nameMetrics.height() + 1, width, captionMetrics.height()), path, captionFont,
             secondary, Qt::AlignLeft | Qt::AlignVCenter);
    }

    void enterEvent(QEnterEvent* event) override {
        m_hovered = true;
        update();
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        m_hovered = false;
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    QString m_folder;
    bool m_current;
    bool m_pinned;
    QString m_path;
    bool m_hovered = false;
};

} // namespace

// Builds the list, the footer and the scaffold around them, then fills the list. The row and the
// services are kept as the sheet's own copies; a null service pointer means the shared instance,
// looked up at each use.
MoveToFolderSheet::MoveToFolderSheet(ResultRow row, Services services, QWidget* parent)
    : QDialog(parent), m_row(std::move(row)), m_services(std::move(services)) {
    ensureSymbols();
    setWindowTitle(StringTable::localized(QStringLiteral("Move to Folder")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color(Tokens::finderCanvas()));
    setPalette(palette);

    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    m_targets = new QVBoxLayout(list);
    m_targets->setContentsMargins(12, 12, 12, 12);
    m_targets->setSpacing(4);
    auto* scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_chooseOther = new SymbolPillButton(QStringLiteral("folder.badge.plus"),
                                         StringTable::localized(QStringLiteral("Choose Other Folder…")), 12);
    m_cancel = new SmoothActionButton(StringTable::localized(QStringLiteral("Cancel")), false);
    buttons->addWidget(m_chooseOther);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    connect(m_chooseOther, &QAbstractButton::clicked, this, &MoveToFolderSheet::chooseOtherFolder);
    // Escape reaches QDialog::reject as well.
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);

    SheetScaffoldContent content;
    content.icon = QStringLiteral("folder.badge.gearshape");
    content.title = QStringLiteral("Move to Folder");
    content.subtitle = m_row.name;
    content.iconColor = SystemColors::accent();
    content.contentPadding = 0;
    content.fillHeight = false;
    content.onClose = [this] { reject(); };
    auto* scaffold = new StudioSheetScaffold(content, nullptr, scroll, footer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    // Only now, because it fills m_targets and fits the sheet around m_scroll, so both must exist
    // and be laid out.
    rebuildTargets();
    // The same choice as in rebuildTargets and chooseOtherFolder, so the signal comes from the
    // store that the rows are read from. A pin added or removed while the sheet is open rebuilds
    // them.
    PinnedFoldersStore& pinned = m_services.pinned ? *m_services.pinned : PinnedFoldersStore::shared();
    connect(&pinned, &PinnedFoldersStore::pinnedFoldersChanged, this, &MoveToFolderSheet::rebuildTargets);
}

// The buttons in display order. The pointers hold only until the next rebuildTargets, which
// deletes them all.
QList<QAbstractButton*> MoveToFolderSheet::targetButtons() const {
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < m_targets->count(); ++i)
        if (auto* button = qobject_cast<QAbstractButton*>(m_targets->itemAt(i)->widget())) buttons << button;
    return buttons;
}

// Compares cleaned path text, so links are not resolved. The inner cleanPath matters for folders:
// for "/a/b/" QFileInfo would give "/a/b" as the parent, while the cleaned "/a/b" gives "/a". A
// trailing slash on the target is dropped the same way, so "/a/" matches too.
bool MoveToFolderSheet::isCurrentTarget(const QString& itemPath, const QString& folder) {
    return QDir::cleanPath(QFileInfo(QDir::cleanPath(itemPath)).absolutePath()) == QDir::cleanPath(folder);
}

QString MoveToFolderSheet::displayPath(const QString& folder) {
    // Only a leading home folder, and only as whole folder names: a folder
    // that merely contains the home path's text elsewhere stays as it is.
    const QString home = AppPaths::home();
    // With "/" as home every absolute path would count as lying inside it, so the path is returned
    // whole.
    if (home.isEmpty() || home == QLatin1String("/")) return folder;
    return PathFormatter::format(folder, PathFormatStyle::tilde, home);
}

void MoveToFolderSheet::rebuildTargets() {
    // Deleting a layout item does not delete its widget, so both are deleted here. It happens at
    // once, not through deleteLater, so a rebuild must not be set off from inside a row's own
    // click.
    while (QLayoutItem* item = m_targets->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    PinnedFoldersStore& pinned = m_services.pinned ? *m_services.pinned : PinnedFoldersStore::shared();
    for (const QString& folder : pinned.allTargetFolders()) {
        auto* button = new FolderTargetButton(folder, isCurrentTarget(m_row.url, folder), pinned.isPinned(folder));
        // The folder is captured by value because the click comes long after the loop variable is
        // gone.
        connect(button, &QAbstractButton::clicked, this, [this, folder] { executeMove(folder); });
        m_targets->addWidget(button);
    }
    SheetFitting::fitToContent(this, m_scroll, sheetWidth, listMaxHeight);
}

// Uses the chooser from the services if there is one, else the system dialog. The chosen folder is
// pinned and then takes the same path as a click on a row.
void MoveToFolderSheet::chooseOtherFolder() {
    std::optional<QString> folder;
    if (m_services.chooseFolder) {
        folder = m_services.chooseFolder(this);
    } else {
        FilePickerRequest request;
        request.title = StringTable::localized(QStringLiteral("Choose Destination Folder"));
        request.prompt = StringTable::localized(QStringLiteral("Move Here"));
        // Beside the file being moved.
        request.nearPath = m_row.url;
        folder = FilePicker::system().chooseFolder(request);
    }
    // A dismissed dialog leaves the sheet open, with nothing pinned or moved.
    if (!folder || folder->isEmpty()) return;
    PinnedFoldersStore& pinned = m_services.pinned ? *m_services.pinned : PinnedFoldersStore::shared();
    (void)pinned.pin(*folder);
    // Runs whatever pin returned. Picking the folder the item is already in is not stopped here;
    // it ends in executeMove at the check for empty records, without a toast.
    executeMove(*folder);
}

// Closes the sheet, starts the move and leaves the rest to the callback, which tells four endings
// apart: cancelled, failed, nothing moved, and moved with an undo.
void MoveToFolderSheet::executeMove(const QString& folder) {
    // The sheet goes first; the move and its toasts outlive it.
    FileOperationManager* files = m_services.files ? m_services.files : &FileOperationManager::shared();
    ToastManager* toasts = m_services.toasts ? m_services.toasts : &ToastManager::shared();
    // Name and path are copied out first, and the callback captures no this, because the sheet may
    // be destroyed before the move ends. The manager and the toasts are held as plain pointers and
    // must outlive the move.
    const QString name = m_row.name;
    const QString path = m_row.url;
    // The page the sheet was opened on gets the move's entry.
    const QPointer<PageUndoHistory> history = PageUndoHistory::of(parentWidget());
    accept();
    files->moveItemsAsync({path}, folder, [files, toasts, name, folder, history](MoveOutcome outcome) {
        // Checked before the error, so a cancelled move shows one toast, and not as a failure.
        if (outcome.cancelled) {
            toasts->show(StringTable::localized(QStringLiteral("Move cancelled")), QStringLiteral("xmark.circle"));
            return;
        }
        if (outcome.error) {
            toasts->show(StringTable::localized(QStringLiteral("Could not move file: ")) + outcome.error->description,
                         QStringLiteral("exclamationmark.triangle.fill"));
            return;
        }
        if (outcome.records.empty()) return;  // already there: nothing moved
        // Used by both kinds of undo below, so they end in the same toasts. It is captured by
        // value there, since an undo may be clicked long after this callback has returned.
        const auto report = [toasts, name](const RestoreOutcome& result) {
            // restoreBatch leaves failure unset when the undo was cancelled, so a cancel needs a
            // reason text of its own.
            if (result.cancelled || result.failure) {
                const QString reason = result.failure ? result.failure->description()
                                                      : StringTable::localized(QStringLiteral("The undo was cancelled."));
                toasts->show(StringTable::localized(QStringLiteral("Could not undo move: ")) + reason,
                             QStringLiteral("exclamationmark.triangle.fill"));
            } else if (result.restored.isEmpty()) {
                // This is the empty outcome restoreBatch gives when it finds no records for the
                // batch, for example when the move has already been undone.
                toasts->show(StringTable::localized(QStringLiteral("Nothing to undo")),
                             QStringLiteral("arrow.uturn.backward"));
            } else {
                toasts->show(StringTable::formatted(QStringLiteral("Restored “%@”"), {name}),
                             QStringLiteral("arrow.uturn.backward"));
            }
        };
        // Undo puts back this move: on a page, the page's entry for it (the
        // one Ctrl+Z takes too); elsewhere this batch, named by its id.
        std::function<void()> undo;
        // Null when the sheet was opened outside a page, and also when the page's history has been
        // destroyed during the move; either way the undo by batch id below takes over.
        if (history) {
            undo = history->undoAction(
                history->push(UndoableTrash::moveEntry(*files, outcome, StringTable::localized(QStringLiteral("Move")), report)));
        } else {
            // Undo goes by id and not by "last move", since other moves may have followed. After
            // moving A and then B, the toast for A still restores A. Only the id is kept, as the
            // outcome ends with this callback.
            undo = [files, batch = outcome.batch, report] {
                files->undoMoveBatchAsync(batch, [report](RestoreOutcome result) { report(result); });
            };
        }
        toasts->show(StringTable::formatted(QStringLiteral("Moved “%@” to %@"), {name, lastComponent(folder)}),
                     QStringLiteral("folder"), std::nullopt, StringTable::localized(QStringLiteral("Undo (⌘Z)")), undo);
    });
}
