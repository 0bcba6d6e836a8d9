// RenameItemSheet: see RenameItemSheet.h.
#include "studio/rename/RenameItemSheet.h"

#include "appcore/LogText.h"

#include "Platform/NotificationCenter.h"
#include "Platform/PathText.h"
#include "appcore/AppLog.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "files/UndoableTrash.h"
#include "components/PageUndoHistory.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewPane.h"
#include "appcore/StudioNotifications.h"
#include "components/ElidedLabel.h"
#include "components/StudioCardFamily.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// Outside changes (the item deleted, the name taken) show within this time.
constexpr int recheckMs = 1000;

// A service left null in the sheet's services means the shared instance; toastsOf follows the same
// rule.
FileOperationManager& filesOf(const RenameItemSheetServices& services)
{
    return services.files ? *services.files : FileOperationManager::shared();
}

ToastManager& toastsOf(const RenameItemSheetServices& services)
{
    return services.toasts ? *services.toasts : ToastManager::shared();
}

// The toast of a finished rename. Its look and whether it shows are settled
// by the message without the name: a file called "error log.txt" must not
// turn the confirmation into a long red error toast.
void confirmRename(ToastManager& toasts, const QString& newName)
{
    const QString icon = QStringLiteral("pencil");
    const QString message = StringTable::formatted(QStringLiteral("Renamed to “%@”"), {newName});
    const QString plain = StringTable::formatted(QStringLiteral("Renamed to “%@”"), {QString()});
    const ToastStyle style = ToastManager::settledStyle(plain, icon);
    const bool shows = ToastManager::isWorthShowing(plain, icon, std::nullopt, style, false);
    const ToastStyle byName = ToastManager::settledStyle(message, icon);
    const bool showsByName = ToastManager::isWorthShowing(message, icon, std::nullopt, byName, false);
    // Three outcomes: the name changes nothing and the toast is shown as usual; the name would
    // change the look or hide the toast, so the style of the nameless message is forced; or the
    // nameless message would not show either, and the text is only announced. For "error log.txt"
    // the first test fails if the name alters the style.
    if (style == byName && shows == showsByName) toasts.show(message, icon);
    else if (shows) toasts.show(message, icon, style);
    else toasts.announcer().announce(message);
}

// What the rest of the application hears of a rename by the sheet or of
// its undo.
void announceRename(const QString& oldPath, const QString& newPath)
{
    using namespace StudioNotifications;
    // The two paths are posted twice, as one map under objectKey and as keys of their own, so an
    // observer can read either form.
    const QVariantMap urls{{oldURLKey, oldPath}, {newURLKey, newPath}};
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(fileWasRenamed, {{CoreNotifications::objectKey, urls}, {oldURLKey, oldPath}, {newURLKey, newPath}});
    center.post(recentTimelineWindowChanged);
}

} // namespace

RenameItemSheet::RenameItemSheet(const ResultRow& row, RenamedHandler onRenamed, Services services, QWidget* parent)
    : QDialog(parent), m_row(row), m_onRenamed(std::move(onRenamed)), m_services(services)
{
    setWindowTitle(title());
    setAccessibleName(title());
    // The start-up split: the field shows the base name, the badge the extension.
    const RenameNameSplit split = RenameSheetRules::split(m_row.url, m_row.isFolder);
    // Must be set before build(), which writes the extension into the badge and the check box
    // once; neither text is updated later.
    m_baseName = split.baseName;
    m_fileExtension = split.fileExtension;
    build();
    // setText does not emit textEdited, so setBaseName does not run here and the constructor
    // starts the first probe itself.
    m_field->setText(m_baseName);

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The folder line depends on both shield settings, so a change of either while the sheet is
    // open rewrites it.
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, [this] { m_scaffold->setSubtitle(folderLine()); });
    connect(&shield, &PrivacyShieldStore::maskPathsChanged, this, [this] { m_scaffold->setSubtitle(folderLine()); });

    auto* recheck = new QTimer(this);
    recheck->setInterval(recheckMs);
    connect(recheck, &QTimer::timeout, this, &RenameItemSheet::startProbe);
    recheck->start();
    // The timer first fires after a full interval; without this call the name would stay unchecked
    // on disk for that second.
    startProbe();
    refresh();
}

RenameItemSheet::~RenameItemSheet() = default;

QString RenameItemSheet::title() const
{
    return localized(m_row.isFolder ? QStringLiteral("Rename Folder") : QStringLiteral("Rename File"));
}

QString RenameItemSheet::icon() const
{
    return m_row.isFolder ? QStringLiteral("folder.fill") : QStringLiteral("pencil.line");
}

// The path is masked only when the shield is active and set to mask paths. cleanPath takes off a
// trailing slash first, so that "/data/docs/" gives its parent "/data" and not the folder itself.
QString RenameItemSheet::folderLine() const
{
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    if (shield.isActive() && shield.maskPaths()) return PreviewPane::displayFolder(m_row, true);
    // The home as "~", as the status bar's path shows it: a long home path
    // would leave the sheet room for little more than its own first folders.
    return LogText::abbreviated(QFileInfo(QDir::cleanPath(m_row.url)).absolutePath());
}

QString RenameItemSheet::subtitle() const { return folderLine(); }

QWidget* RenameItemSheet::extensionBadge() const { return m_badge; }

// Runs once, from the constructor. It creates all the widgets that refresh() touches without a
// null check, so refresh() must not run before this is done.
void RenameItemSheet::build()
{
    using AppTypography::system;

    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);

    // Name row: the field and, for a file whose extension is kept, its badge.
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    m_fieldRow = new StudioCardFrame(CardLook::card());
    m_fieldRow->setFixedHeight(28);
    auto* fieldLine = new QHBoxLayout(m_fieldRow);
    fieldLine->setContentsMargins(8, 0, 8, 0);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("renameNameField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(localized(QStringLiteral("File Name")));
    m_field->setAccessibleName(localized(QStringLiteral("File Name")));
    m_field->setFont(system(13));
    QPalette colours = m_field->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, ComponentPainter::color(SystemColors::primary()));
    colours.setColor(QPalette::PlaceholderText, ComponentPainter::color(SystemColors::tertiary()));
    m_field->setPalette(colours);
    // textEdited reports typing only; the setText in setBaseName therefore does not come back
    // through this connection.
    connect(m_field, &QLineEdit::textEdited, this, &RenameItemSheet::setBaseName);
    // QLineEdit also passes Return on to the dialog, whose keyPressEvent submits too. Once the
    // first call has set m_renaming, the second is turned away.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submitRename(); });
    fieldLine->addWidget(m_field);
    nameRow->addWidget(m_fieldRow, 1);

    m_badge = new StudioCardFrame(CardLook::card(5));
    auto* badgeLine = new QHBoxLayout(m_badge);
    badgeLine->setContentsMargins(6, 4, 6, 4);
    badgeLine->addWidget(new ElidedLabel(u'.' + m_fileExtension,
                                         system(12, QFont::Medium, AppTypography::Design::monospaced),
                                         SystemColors::secondary(), 1.0, Qt::ElideNone));
    nameRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    form->addLayout(nameRow);

    // A folder or a file without an extension gets this box as well; refresh() keeps it hidden,
    // along with the badge.
    m_keep = new QCheckBox(StringTable::formatted(QStringLiteral("Keep extension (.%@)"), {m_fileExtension}));
    m_keep->setObjectName(QStringLiteral("renameKeepExtension"));
    m_keep->setFont(system(11));
    QPalette keepColours = m_keep->palette();
    keepColours.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
    m_keep->setPalette(keepColours);
    // Set before the connection below: a toggle at this point would call setPreserveExtension and
    // with it refresh(), while the error line does not exist yet.
    m_keep->setChecked(m_preserveExtension);
    connect(m_keep, &QCheckBox::toggled, this, &RenameItemSheet::setPreserveExtension);
    form->addWidget(m_keep);

    m_errorLine = new QWidget;
    auto* errorRow = new QHBoxLayout(m_errorLine);
    errorRow->setContentsMargins(0, 2, 0, 0);
    errorRow->setSpacing(4);
    m_errorIcon = new QLabel;
    m_errorIcon->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle.fill"), 11,
                                               ComponentPainter::color(SystemColors::red()), devicePixelRatioF()));
    errorRow->addWidget(m_errorIcon, 0, Qt::AlignVCenter);
    // Not elided, since the reason for a refusal should be readable to its end.
    m_errorText = new ElidedLabel({}, system(11), SystemColors::red(), 1.0, Qt::ElideNone);
    m_errorText->setObjectName(QStringLiteral("renameError"));
    errorRow->addWidget(m_errorText, 1, Qt::AlignVCenter);
    form->addWidget(m_errorLine);

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_cancel = new SmoothActionButton(localized(QStringLiteral("Cancel")), false);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_rename = new SmoothActionButton(localized(QStringLiteral("Rename")), true);
    m_rename->setObjectName(QStringLiteral("renameButton"));
    connect(m_rename, &QAbstractButton::clicked, this, [this] { submitRename(); });
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_rename);

    SheetScaffoldContent content;
    content.icon = icon();
    content.title = title();
    content.subtitle = folderLine();
    content.iconColor = SystemColors::accent();
    content.contentPadding = 20;
    content.fillHeight = false;
    content.onClose = [this] { reject(); };
    m_scaffold = new StudioSheetScaffold(content, nullptr, body, footer);
    m_scaffold->setFixedWidth(sheetWidth);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scaffold);
    // The dialog keeps to its layout's size hint, so it grows and shrinks as refresh() shows or
    // hides the error line; the width is held by the scaffold.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void RenameItemSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing schedules the focus. Showing the sheet again must not select text
    // that has been edited since.
    if (m_focusScheduled) return;
    m_focusScheduled = true;
    // The name comes selected, so what is typed replaces it (the extension
    // stays in its badge).
    QTimer::singleShot(focusDelayMs, this, [this] {
        m_field->setFocus(Qt::OtherFocusReason);
        m_field->selectAll();
        if (DebugLogSwitches::studioRows()) AppLog::shared().write(QStringLiteral("debug: rename sheet: the name takes the keys"));
    });
}

// Serves typing as well as calls from code, and leaves field, m_baseName, probe and buttons in
// agreement.
void RenameItemSheet::setBaseName(const QString& text)
{
    m_baseName = text;
    // The message of a failed rename belongs to the name that was tried, so an edit clears it.
    m_errorMessage.reset();
    // While typing, the field already holds this text; setting it again would move the cursor to
    // the end in the middle of an edit.
    if (m_field->text() != text) m_field->setText(text);
    startProbe();
    refresh();
}

void RenameItemSheet::setPreserveExtension(bool keep)
{
    m_preserveExtension = keep;
    m_errorMessage.reset();
    // On a call from code, setChecked emits toggled and enters this method once more with the same
    // value. There the box already agrees, so it goes no deeper; the outer call then starts a
    // newer probe that replaces the inner one.
    if (m_keep->isChecked() != keep) m_keep->setChecked(keep);
    startProbe();
    refresh();
}

// Worked out on each call, so that the probe, the validation and the rename itself all use the
// same name.
QString RenameItemSheet::currentFinalName() const
{
    return RenameSheetRules::finalName(m_baseName, m_fileExtension, m_row.isFolder, m_preserveExtension);
}

// m_probe goes in as it stands: it is empty until the first answer and may belong to the previous
// name until the next one.
std::optional<QString> RenameItemSheet::validationError() const
{
    return RenameSheetRules::validationError(m_row.url, m_row.isFolder, m_baseName, currentFinalName(), m_probe);
}

bool RenameItemSheet::hasChanges() const { return RenameSheetRules::hasChanges(currentFinalName(), m_row.url); }

// A failed rename's message comes before the rules' own. An empty field shows no error line, while
// the Rename button still goes by validationError.
std::optional<QString> RenameItemSheet::displayedError() const
{
    if (m_errorMessage) return m_errorMessage;
    if (!m_baseName.isEmpty()) return validationError();
    return std::nullopt;
}

// After an edit from "a" to "ab" the held probe still has the target for "a", so this is false
// until the answer for "ab" arrives.
bool RenameItemSheet::isProbeCurrent() const
{
    return m_probe && m_probe->target == RenameSheetRules::targetPath(m_row.url, currentFinalName());
}

void RenameItemSheet::startProbe()
{
    // Each start makes earlier answers stale: if an edit moves the count from 4 to 5, the answer
    // carrying 4 is dropped in applyProbe.
    const quint64 generation = ++m_probeGeneration;
    // Path and name are copied here because the worker must not read the widget's members; self is
    // looked at again only on the GUI thread.
    const QString path = m_row.url;
    const QString name = currentFinalName();
    QPointer<RenameItemSheet> self(this);
    // lstat of a folder on a dead mount can take long: never on this thread.
    QThreadPool::globalInstance()->start([self, generation, path, name] {
        const RenameProbe answer = RenameSheetRules::probe(path, name);
        GuiThread::post(
            [self, generation, answer] {
                if (self) self->applyProbe(generation, answer);
            });
    });
}

void RenameItemSheet::applyProbe(quint64 generation, const RenameProbe& probe)
{
    if (generation != m_probeGeneration) return;  // a later edit asked again
    m_probe = probe;
    // The answer can change both the error and the button without an edit, for instance when
    // another program takes the name.
    refresh();
    Q_EMIT probed();
}

// True means that the rename was started, not that it succeeded; the result comes with
// renameFinished. False means that nothing was done.
bool RenameItemSheet::submitRename()
{
    if (m_renaming || validationError() || !hasChanges()) return false;
    m_renaming = true;
    refresh();
    // Whatever the callback needs is copied to locals, because the sheet may be destroyed before
    // it runs. The two services are held as plain pointers and must outlive the rename.
    const QString oldPath = m_row.url;
    const RenamedHandler onRenamed = m_onRenamed;
    ToastManager* toasts = &toastsOf(m_services);
    FileOperationManager* files = &filesOf(m_services);
    // The page the sheet was opened on gets the rename's entry.
    const QPointer<PageUndoHistory> history = PageUndoHistory::of(parentWidget());
    QPointer<RenameItemSheet> self(this);
    filesOf(m_services).renameItemAsync(oldPath, currentFinalName(), [self, oldPath, onRenamed, toasts, files, history](RenameOutcome outcome) {
        if (outcome.error) {
            // A failure changed nothing, so with the sheet gone there is nothing to announce.
            if (!self) return;
            // Reset before refresh(), which then makes the field editable again for another try.
            self->m_renaming = false;
            self->m_errorMessage = outcome.error->description;
            self->refresh();
            Q_EMIT self->renameFinished(false);
            return;
        }
        // The item has its new name even when the sheet went away meanwhile:
        // the rest of the application hears of it all the same.
        const QString newPath = outcome.renamed;
        // Without a page history, or when the path came out unchanged, there is no undo to offer
        // and the plain confirmation is shown.
        if (history && newPath != oldPath) {
            // A rename comes with its undo, as a move does: the toast's
            // Undo is the page's entry, the one Ctrl+Z takes too.
            QPointer<ToastManager> shown(toasts);
            // The undo may run long after the sheet has closed, so its callback holds the new path
            // by value and the toast manager by a guarded pointer, and nothing of the sheet.
            PageUndoHistory::Entry entry = UndoableTrash::renameEntry(
                *files, oldPath, newPath, [shown, newPath](const RenameOutcome& back) {
                    if (back.error) {
                        if (shown) shown->show(StringTable::formatted(QStringLiteral("Could not rename back: %@"),
                                                                      {back.error->description}),
                                               QStringLiteral("exclamationmark.triangle"));
                        return;
                    }
                    // The paths trade places for the undo, and the one announced as new is what
                    // the undo reports, not oldPath.
                    announceRename(newPath, back.renamed);
                    if (shown) shown->show(StringTable::formatted(QStringLiteral("Renamed back to “%@”"),
                                                                  {PathText::lastComponent(back.renamed)}),
                                           QStringLiteral("arrow.uturn.backward"));
                });
            // The result of push ties the toast to the entry just added to the history.
            UndoableTrash::renameToast(*toasts, *history, history->push(std::move(entry)), PathText::lastComponent(newPath));
        } else {
            confirmRename(*toasts, PathText::lastComponent(newPath));
        }
        announceRename(oldPath, newPath);
        // Runs before the check of self below, since the handler may itself destroy the sheet.
        if (onRenamed) onRenamed(newPath);
        if (!self) return;
        self->m_renaming = false;
        Q_EMIT self->renameFinished(true);
        self->accept();
    });
    return true;
}

// Derives every visible state from the members and starts no probe, so it can be called after any
// change, including from applyProbe, without a loop.
void RenameItemSheet::refresh()
{
    const bool file = !m_row.isFolder && !m_fileExtension.isEmpty();
    m_badge->setVisible(file && m_preserveExtension);
    m_keep->setVisible(file);

    const std::optional<QString> error = displayedError();
    m_errorText->setText(error.value_or(QString()));
    m_errorLine->setVisible(error.has_value());

    CardLook edge = CardLook::card(6);
    edge.fill = SystemColors::controlBackground();
    edge.borderWidth = 1;
    edge.border = error ? SystemColors::red() : SystemColors::primary();
    edge.borderOpacity = error ? 0.8 : 0.15;
    m_fieldRow->setLook(edge);

    m_field->setReadOnly(m_renaming);
    // Goes by validationError, not by the displayed error: after a rename failed on disk the edge
    // is red, yet the button stays usable and the same name can be tried again.
    setButtonEnabled(m_rename, !m_renaming && !validationError() && hasChanges());
    if (DebugLogSwitches::studioRows()) {
        // For the end-to-end checks: what Return would do with the name now
        // (the name checked on disk or not yet, or refused) and a rename under
        // way, once per change.
        const QString line = QStringLiteral("debug: rename sheet: %1 %2%3")
                                 .arg(currentFinalName(),
                                      error ? QStringLiteral("refused") : isProbeCurrent() ? QStringLiteral("checked") : QStringLiteral("unchecked"),
                                      m_renaming ? QStringLiteral(", renaming") : QString());
        // The timer's probes lead here about once a second; without this comparison an idle sheet
        // would keep writing the same line.
        if (line != m_loggedState) AppLog::shared().write(line);
        m_loggedState = line;
    }
}

void RenameItemSheet::keyPressEvent(QKeyEvent* event)
{
    // Return is handled here and not passed to QDialog, which would click its default button
    // instead.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submitRename();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape cancels
}

void RenameItemSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
}
