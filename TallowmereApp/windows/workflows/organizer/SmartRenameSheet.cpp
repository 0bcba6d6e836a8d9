// The rename-from-contents sheet.
#include "workflows/organizer/SmartRenameSheet.h"

#include "Platform/Error.h"
#include "Platform/NotificationCenter.h"
#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/GuiThreadInbox.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/SymbolIcons.h"
#include "components/Thumbnails.h"
#include "organize/SmartRenameHelper.h"
#include "workflows/organizer/RenameSuggestionChip.h"
#include "Platform/PathText.h"
#include "prefs/CoreNotifications.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/StudioNotifications.h"
#include "components/StudioCardFamily.h"
#include "previews/ToolSymbols.h"
#include "components/ToolTextButton.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

using StringTable::localized;

namespace {

// Renames one file, offering names taken from its contents. Opening the sheet puts the current
// stem in the field and starts a chain: the thumbnail is loaded, the text is read on a pool
// thread, and applySuggestions() receives the result on the GUI thread. Typing, the case buttons
// and the chips go through setBaseName() to refresh(), which works out errors, clashes and button
// states from the field's text and the disk; a timer repeats that every second. submitRename()
// checks once more, renames, passes the new path to everything that follows the file, and then
// closes the sheet.
constexpr int sheetWidth = 460;
// An upper limit: seven candidates give four chips, two give two.
constexpr int shownChips = 4;

// One source shared by all sheets in the process, kept in a local static so that it exists from
// its first use. While it is empty, loadSuggestion() uses SmartRenameHelper instead.
SmartRenameSheet::SuggestionSource& suggestionSource() {
    static SmartRenameSheet::SuggestionSource source;
    return source;
}

// Shared in the same way; while it is empty, submitRename() skips that step.
SmartRenameSheet::PathFollower& collectionsFollower() {
    static SmartRenameSheet::PathFollower follower;
    return follower;
}

using PathText::extensionOf;
using PathText::lastComponent;
using PathText::stemOf;

// lstat() looks at a symbolic link itself, so a link whose target is gone still counts as present.
// Any failure gives nullopt, not just a missing file.
std::optional<struct stat> lstatOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return info;
}

// The 80 × 60 picture of the current-file card: the thumbnail fitted and
// rounded, or the placeholder.
class FilePicture : public QWidget {
public:
    FilePicture() { setFixedSize(80, 60); }
    void setImage(const QImage& image) {
        m_image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        if (m_image.isNull()) {
            fillAndStroke(painter, rounded(box, 6), color(SystemColors::primary(), 0.05), Qt::transparent);
            symbol(painter, QStringLiteral("photo"), box, 17, color(SystemColors::secondary()));
            return;
        }
        // The image is scaled to fit inside 80 × 60 and then centred. A 160 × 90 image becomes 80
        // × 45 with its top at 30 - 22.5 = 7.5. The rounded shape follows the picture, not the
        // whole box.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        const QPainterPath shape = rounded(target, 6);
        painter.save();
        painter.setClipPath(shape);
        painter.drawImage(target, m_image);
        // The clip has to be gone before the border is drawn, or the outer half of the line would
        // be cut off.
        painter.restore();
        fillAndStroke(painter, shape, Qt::transparent, color(SystemColors::primary(), 0.1));
    }

private:
    QImage m_image;
};

QLabel* symbolLabel(const QString& name, double pixels, const QColor& colour) {
    auto* label = new QLabel;
    label->setPixmap(SymbolIcons::pixmap(name, pixels, colour, qApp->devicePixelRatio()));
    return label;
}

} // namespace

// The source is read when a sheet's thumbnail arrives, so a change also reaches an open sheet that
// is still waiting for its picture.
void SmartRenameSheet::setSuggestionSource(SuggestionSource source) { suggestionSource() = std::move(source); }
void SmartRenameSheet::setCollectionsFollower(PathFollower follower) { collectionsFollower() = std::move(follower); }

SmartRenameSheet::SmartRenameSheet(const ResultRow& row, RenamedHandler onRenamed, QWidget* parent)
    : QDialog(parent), m_row(row), m_onRenamed(std::move(onRenamed)) {
    ToolSymbols::ensureRegistered();
    GuiThreadInbox::shared();  // made here, on the GUI thread, before any worker posts to it
    setWindowTitle(localized(QStringLiteral("Rename from Contents")));
    setAccessibleName(windowTitle());
    // The widgets must exist before loadSuggestion(), which writes to the field and calls
    // refresh().
    build();
    loadSuggestion();
    // The file may vanish (or a clashing name appear) while the sheet is open.
    auto* watch = new QTimer(this);
    watch->setInterval(1000);
    connect(watch, &QTimer::timeout, this, &SmartRenameSheet::refresh);
    watch->start();
}

SmartRenameSheet::~SmartRenameSheet() = default;

void SmartRenameSheet::build() {
    using AppTypography::system;

    auto* body = new QWidget;
    auto* blocks = new QVBoxLayout(body);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(16);

    // Current file card.
    auto* card = new StudioCardFrame(CardLook::card(8));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(10, 10, 10, 10);
    cardRow->setSpacing(12);
    // applySuggestions() casts this pointer back to FilePicture without a test, so it must stay
    // that type.
    m_picture = new FilePicture;
    cardRow->addWidget(m_picture);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(3);
    facts->addStretch(1);
    facts->addWidget(new ElidedLabel(localized(QStringLiteral("Current name")), system(11, QFont::Medium),
                                     SystemColors::secondary()));
    facts->addWidget(new ElidedLabel(m_row.name, system(12, QFont::Medium), SystemColors::primary(), 1.0,
                                     Qt::ElideMiddle));
    facts->addWidget(new ElidedLabel(m_row.folder, system(11), SystemColors::secondary()));
    facts->addStretch(1);
    cardRow->addLayout(facts, 1);
    blocks->addWidget(card);

    // New name.
    auto* nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new ElidedLabel(localized(QStringLiteral("New name")), system(11, QFont::Medium),
                                      SystemColors::secondary()));
    header->addStretch(1);
    m_caseButtons = new QWidget;
    auto* caseRow = new QHBoxLayout(m_caseButtons);
    caseRow->setContentsMargins(0, 0, 0, 0);
    caseRow->setSpacing(8);
    auto* titleCase = new ToolTextButton(localized(QStringLiteral("Title Case")), system(11, QFont::Medium),
                                         SystemColors::secondary());
    titleCase->setToolTip(localized(QStringLiteral("Capitalize Each Word")));
    connect(titleCase, &QAbstractButton::clicked, this, &SmartRenameSheet::applyTitleCase);
    auto* kebab = new ToolTextButton(localized(QStringLiteral("words-with-dashes")), system(11, QFont::Medium),
                                     SystemColors::secondary());
    kebab->setToolTip(localized(QStringLiteral("lowercase, with dashes between words")));
    connect(kebab, &QAbstractButton::clicked, this, &SmartRenameSheet::applyKebabCase);
    caseRow->addWidget(titleCase);
    caseRow->addWidget(new ElidedLabel(QStringLiteral("\u2022"), system(10), SystemColors::tertiary(), 1.0, Qt::ElideNone));
    caseRow->addWidget(kebab);
    header->addWidget(m_caseButtons);
    nameBlock->addLayout(header);

    m_fieldRow = new StudioCardFrame(CardLook::card());
    m_fieldRow->setFixedHeight(34);
    auto* fieldLine = new QHBoxLayout(m_fieldRow);
    fieldLine->setContentsMargins(10, 0, 10, 0);
    fieldLine->setSpacing(8);
    m_field = new QLineEdit;
    m_field->setFrame(false);
    m_field->setPlaceholderText(localized(QStringLiteral("Name")));
    m_field->setFont(system(13));
    m_field->setAccessibleName(localized(QStringLiteral("New name")));
    QPalette fieldColours = m_field->palette();
    fieldColours.setColor(QPalette::Base, Qt::transparent);
    fieldColours.setColor(QPalette::Text, ComponentPainter::color(SystemColors::primary()));
    fieldColours.setColor(QPalette::PlaceholderText, ComponentPainter::color(SystemColors::tertiary()));
    m_field->setPalette(fieldColours);
    // The field's edge depends on the focus, and eventFilter() is how the sheet learns that it has
    // changed.
    m_field->installEventFilter(this);
    // textEdited is sent for the user's typing but not for setText(), so setBaseName() can write
    // to the field without calling itself again.
    connect(m_field, &QLineEdit::textEdited, this, &SmartRenameSheet::setBaseName);
    fieldLine->addWidget(m_field, 1);
    m_spinner = new ActivitySpinner(ActivitySpinner::Size::small);
    fieldLine->addWidget(m_spinner);
    // The extension is fixed here and shown as a badge beside the field, which holds just the
    // stem: for "report.pdf" that is "report" next to ".pdf". The validation and the rename put
    // the two together again.
    m_fileExtension = extensionOf(lastComponent(m_row.url));
    if (!m_fileExtension.isEmpty()) {
        auto* badge = new StudioCardFrame(CardLook::tinted(SystemColors::primary(), 0.06, 0, 4));
        auto* badgeLine = new QHBoxLayout(badge);
        badgeLine->setContentsMargins(6, 2, 6, 2);
        badgeLine->addWidget(new ElidedLabel(QLatin1Char('.') + m_fileExtension,
                                             system(11, QFont::DemiBold, AppTypography::Design::monospaced),
                                             SystemColors::secondary(), 1.0, Qt::ElideNone));
        fieldLine->addWidget(badge, 0, Qt::AlignVCenter);
    }
    nameBlock->addWidget(m_fieldRow);

    m_message = new QWidget;
    auto* messageLine = new QHBoxLayout(m_message);
    messageLine->setContentsMargins(0, 2, 0, 0);
    messageLine->setSpacing(4);
    m_messageIcon = new QLabel;
    messageLine->addWidget(m_messageIcon, 0, Qt::AlignTop);
    m_messageText = new ElidedLabel({}, system(11), SystemColors::red(), 1.0, Qt::ElideNone);
    messageLine->addWidget(m_messageText, 1);
    nameBlock->addWidget(m_message);
    blocks->addLayout(nameBlock);

    // Suggestions.
    m_suggestions = new QWidget;
    auto* suggestionColumn = new QVBoxLayout(m_suggestions);
    suggestionColumn->setContentsMargins(0, 0, 0, 0);
    suggestionColumn->setSpacing(6);
    m_chipBlock = new QWidget;
    auto* chipColumn = new QVBoxLayout(m_chipBlock);
    chipColumn->setContentsMargins(0, 0, 0, 0);
    chipColumn->setSpacing(6);
    chipColumn->addWidget(new ElidedLabel(localized(QStringLiteral("Suggestions from the text inside")),
                                          system(11, QFont::Medium), SystemColors::secondary()));
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->viewport()->setAutoFillBackground(false);
    auto* chipStrip = new QWidget;
    chipStrip->setAutoFillBackground(false);
    m_chipRow = new QHBoxLayout(chipStrip);
    m_chipRow->setContentsMargins(0, 2, 0, 2);
    m_chipRow->setSpacing(6);
    // The stretch at the end keeps the chips to the left; rebuildChips() inserts them in front of
    // it.
    m_chipRow->addStretch(1);
    scroller->setWidget(chipStrip);
    scroller->setAutoFillBackground(false);
    chipStrip->setAutoFillBackground(false);  // setWidget turned it on
    scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // A throwaway chip is measured to learn the height with the current font. The 4 added pixels
    // are the row's margins, 2 above and 2 below.
    scroller->setFixedHeight(RenameSuggestionChip(QStringLiteral("Ag")).sizeHint().height() + 4);
    chipColumn->addWidget(scroller);
    suggestionColumn->addWidget(m_chipBlock);
    m_noText = new ElidedLabel(localized(QStringLiteral("No readable text was found in this file, so there are no "
                                                       "suggestions. You can still type a name.")),
                              system(11), SystemColors::secondary(), 1.0, Qt::ElideNone);
    suggestionColumn->addWidget(m_noText);
    blocks->addWidget(m_suggestions);

    // Footer.
    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_cancel = new SmoothActionButton(localized(QStringLiteral("Cancel")), false);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_rename = new SmoothActionButton(localized(QStringLiteral("Rename")), true);
    connect(m_rename, &QAbstractButton::clicked, this, [this] { submitRename(); });
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_rename);

    SheetScaffoldContent content;
    content.icon = QStringLiteral("text.viewfinder");
    content.title = QStringLiteral("Rename from Contents");
    content.subtitle = m_row.folder;
    content.iconColor = SystemColors::accent();
    content.contentPadding = 20;
    content.fillHeight = false;
    content.onClose = [this] { reject(); };
    auto* scaffold = new StudioSheetScaffold(content, nullptr, body, footer);
    scaffold->setFixedWidth(sheetWidth);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold);
    // The sheet always takes the size its contents ask for, so it grows and shrinks as refresh()
    // shows or hides the message and the suggestions.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void SmartRenameSheet::loadSuggestion() {
    // The field shows the stem at once and takes the keyboard.
    m_stem = stemOf(lastComponent(m_row.url));
    // As long as the two are equal, the name counts as untouched; applySuggestions() relies on
    // this.
    m_baseName = m_stem;
    m_field->setText(m_baseName);
    m_field->setFocus();
    refresh();

    QPointer<SmartRenameSheet> self(this);
    const QString path = m_row.url;
    Thumbnails::shared().load(path, 160, 2, [self, path](const QImage& image) {
        // The sheet may be gone or closed by the time the picture arrives, and no recognition is
        // started then.
        if (!self || self->m_finished) return;
        SuggestionSource source = suggestionSource();
        // The worker gets copies of the path, the image, the source and the cancel flag's pointer,
        // so it reads nothing from the sheet itself. It merely carries the guarded pointer along
        // for the last step.
        QThreadPool::globalInstance()->start([self, path, image, source, cancel = self->m_cancelRecognition] {
            // The cancel flag reaches the built-in helper only; a source that was set receives
            // just the path.
            QList<SmartRenameCandidate> found =
                source ? source(path) : SmartRenameHelper::suggestCandidates(path, {}, cancel.get());
            // Widgets may be touched on the GUI thread alone, so the result goes back through the
            // inbox. The pointer is tested there, because the sheet may have been deleted while
            // the worker ran.
            GuiThreadInbox::shared().post([self, image, found] {
                if (self) self->applySuggestions(image, found);
            });
        });
    });
}

void SmartRenameSheet::applySuggestions(const QImage& thumbnail, const QList<SmartRenameCandidate>& candidates) {
    m_thumbnail = thumbnail;
    static_cast<FilePicture*>(m_picture)->setImage(thumbnail);
    m_candidates = candidates;
    // A name typed meanwhile is never replaced.
    if (!candidates.isEmpty() && m_baseName == m_stem) {
        // With the stem "IMG_0012" and a first candidate "Invoice March", the field changes if it
        // still says "IMG_0012" and stays if "Rent" was typed. setText() does not reach
        // setBaseName(), so the name and the old error are updated by hand.
        m_baseName = candidates.first().baseName;
        m_errorMessage.reset();
        m_field->setText(m_baseName);
    }
    // Cleared before refresh(), which needs it to hide the spinner and, if nothing was found, to
    // show the notice about missing text.
    m_isAnalyzing = false;
    rebuildChips();
    refresh();
    Q_EMIT suggestionsApplied();
}

void SmartRenameSheet::rebuildChips() {
    for (RenameSuggestionChip* chip : std::as_const(m_chips)) chip->deleteLater();
    m_chips.clear();
    // A chip and its candidate share the same index, which both the click and the selection in
    // refresh() depend on. The candidates change in applySuggestions() alone, and it rebuilds the
    // chips straight afterwards.
    for (int index = 0; index < std::min<int>(shownChips, m_candidates.size()); ++index) {
        auto* chip = new RenameSuggestionChip(m_candidates[index].baseName);
        connect(chip, &QAbstractButton::clicked, this, [this, index] { chooseCandidate(index); });
        m_chipRow->insertWidget(index, chip);
        m_chips.append(chip);
    }
}

void SmartRenameSheet::setBaseName(const QString& text) {
    m_baseName = text;
    // A message from a failed rename belonged to the previous name, so an edit removes it.
    m_errorMessage.reset();
    // When the text came from the field they are already equal; writing it again would send the
    // cursor to the end in the middle of typing.
    if (m_field->text() != text) m_field->setText(text);
    refresh();
}

void SmartRenameSheet::applyTitleCase() { setBaseName(SmartRenameHelper::formatTitleCase(m_baseName)); }
void SmartRenameSheet::applyKebabCase() { setBaseName(SmartRenameHelper::formatKebabCase(m_baseName)); }

void SmartRenameSheet::chooseCandidate(int index) {
    if (index < 0 || index >= m_candidates.size()) return;
    setBaseName(m_candidates[index].baseName);
}

QString SmartRenameSheet::folderPath() const { return QFileInfo(m_row.url).absolutePath(); }

// Builds the name the checks work with. With the extension "pdf", " Report " gives "Report.pdf",
// while "Report.pdf" typed in full is not extended a second time; letter case is ignored in that
// test. A blank field gives an empty name, not a bare ".pdf".
QString SmartRenameSheet::currentFinalName() const {
    const QString trimmed = m_baseName.trimmed();
    if (trimmed.isEmpty() || m_fileExtension.isEmpty()) return trimmed;
    if (trimmed.toLower().endsWith(QLatin1Char('.') + m_fileExtension.toLower())) return trimmed;
    return trimmed + QLatin1Char('.') + m_fileExtension;
}

std::optional<QString> SmartRenameSheet::validationError() const {
    // The file's existence is tested first, since no name can help once it is gone. Together with
    // the timer, this shows the message within about a second of the file vanishing.
    if (!lstatOf(m_row.url))
        return localized(QStringLiteral("“%@” no longer exists in this folder"))
            .replace(QStringLiteral("%@"), lastComponent(m_row.url));
    const QString trimmed = m_baseName.trimmed();
    if (trimmed.isEmpty()) return localized(QStringLiteral("Name cannot be empty"));
    // A slash would turn the name into a path to some other folder.
    if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) ||
        trimmed.contains(QLatin1Char(':')) || trimmed.contains(QChar(0)))
        return localized(QStringLiteral("Name cannot contain slashes, backslashes, or colons"));
    // The dots are tested on the finished name, so this matters for files without an extension:
    // "." stays "." there, but with "pdf" it becomes "..pdf" and passes.
    const QString final = currentFinalName();
    if (final == QStringLiteral(".") || final == QStringLiteral(".."))
        return localized(QStringLiteral("Name cannot be “.” or “..”"));
    return std::nullopt;
}

// Letter case counts, so going from "notes.txt" to "Notes.txt" is a change. An empty name is not
// one.
bool SmartRenameSheet::hasChanges() const {
    const QString final = currentFinalName();
    if (final.isEmpty()) return false;
    // Canonically equivalent spellings are the same name.
    return final.normalized(QString::NormalizationForm_C) !=
           lastComponent(m_row.url).normalized(QString::NormalizationForm_C);
}

// A failed rename's message comes first and stays until the next edit. An empty field shows no
// error, so clearing it to type afresh does not turn it red; the Rename button is still off,
// because refresh() asks validationError() directly for that.
std::optional<QString> SmartRenameSheet::displayedError() const {
    if (m_errorMessage) return m_errorMessage;
    if (!m_baseName.isEmpty()) return validationError();
    return std::nullopt;
}

bool SmartRenameSheet::isCollision() const {
    // An invalid name is never a clash, so the disk is searched only for names that could be used.
    if (validationError() || m_baseName.trimmed().isEmpty()) return false;
    const QString destination = folderPath() + QLatin1Char('/') + currentFinalName();
    const auto there = lstatOf(destination);
    if (!there) return false;
    // The file itself under this or another spelling of its name is no clash;
    // on a case-sensitive volume another file that differs only in letter case
    // is one, and the rename numbers the name for it.
    const auto source = lstatOf(m_row.url);
    if (source && there->st_dev == source->st_dev && there->st_ino == source->st_ino) return false;
    return true;
}

// A preview of the numbered name for the message. Another file may appear before the rename, so
// submitRename() uses the path that performRename() returns, not this one.
std::optional<QString> SmartRenameSheet::collisionName() const {
    if (!isCollision()) return std::nullopt;
    return lastComponent(SmartRenameHelper::disambiguate(folderPath() + QLatin1Char('/') + currentFinalName()));
}

// isHidden() is true only for a widget that was itself hidden, so this works even before the sheet
// is on screen, when isVisible() would be false for everything.
QString SmartRenameSheet::messageText() const { return m_message->isHidden() ? QString() : m_messageText->text(); }

QWidget* SmartRenameSheet::noTextNotice() const { return m_noText; }

// Tests in the same order as the colours in refresh(): error, clash, focus, plain. The two have to
// be changed together.
QString SmartRenameSheet::fieldEdge() const {
    if (displayedError()) return QStringLiteral("error");
    if (isCollision()) return QStringLiteral("clash");
    if (m_field->hasFocus()) return QStringLiteral("focus");
    return QStringLiteral("plain");
}

bool SmartRenameSheet::submitRename() {
    // Return gets here even while the button is disabled, and the disk may have changed since the
    // last refresh, so the conditions are checked again.
    if (validationError() || !hasChanges()) return false;
    QString name = m_baseName.trimmed();
    if (name.isEmpty()) return false;
    // An extension typed by hand is cut off and the file's own spelling put back: for a "pdf"
    // file, "Report.PDF" loses 3 + 1 characters and becomes "Report.pdf".
    if (!m_fileExtension.isEmpty() && name.toLower().endsWith(QLatin1Char('.') + m_fileExtension.toLower()))
        name.chop(m_fileExtension.size() + 1);
    if (!m_fileExtension.isEmpty()) name += QLatin1Char('.') + m_fileExtension;

    const QString oldPath = m_row.url;
    QString newPath;
    try {
        newPath = SmartRenameHelper::performRename(oldPath, name);
    } catch (const TallowmereError& error) {
        // The sheet stays open with the reason shown, and the name can be edited or tried again.
        m_errorMessage = error.message();
        refresh();
        return false;
    } catch (const std::exception& error) {
        m_errorMessage = QString::fromUtf8(error.what());
        refresh();
        return false;
    }

    // From here on the file has moved, so whatever remembers the old path is told. The returned
    // path is used because it may carry a number that was not typed.
    if (const PathFollower& follow = collectionsFollower()) follow(oldPath, newPath);
    StagingShelfStore::shared().updatePath(oldPath, newPath);

    const QString announcement = localized(QStringLiteral("Renamed ")) + lastComponent(newPath);
    Q_EMIT announced(announcement);
    // The parent's window is preferred for the spoken alert, as the sheet is about to close.
    // Without a parent or an active window the alert is skipped, though the signal has already
    // gone out.
    if (QWidget* window = parentWidget() ? parentWidget()->window() : QApplication::activeWindow()) {
        window->setAccessibleDescription(announcement);
        QAccessibleEvent event(window, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }

    using namespace StudioNotifications;
    const QVariantMap urls{{oldURLKey, oldPath}, {newURLKey, newPath}};
    // Both paths are sent twice, as a map under the object key and as separate entries, so a
    // listener can read either form.
    NotificationCenter::defaultCenter().post(fileWasRenamed, {{CoreNotifications::objectKey, urls},
                                                              {oldURLKey, oldPath},
                                                              {newURLKey, newPath}});
    // The caller's handler runs before accept(), so it gets the new path while the sheet is still
    // open.
    if (m_onRenamed) m_onRenamed(newPath);
    accept();
    return true;
}

void SmartRenameSheet::refresh() {
    using ComponentPainter::color;
    const std::optional<QString> error = displayedError();
    const bool clash = !error && isCollision();

    CardLook edge = CardLook::card(6);
    edge.fill = SystemColors::controlBackground();
    edge.borderWidth = 1;
    if (error) {
        edge.border = SystemColors::red();
        edge.borderOpacity = 0.8;
    } else if (clash) {
        edge.border = SystemColors::orange();
        edge.borderOpacity = 1.0;
    } else if (m_field->hasFocus()) {
        edge.border = SystemColors::accent();
        edge.borderOpacity = 0.6;
    } else {
        edge.border = SystemColors::primary();
        edge.borderOpacity = 0.12;
    }
    m_fieldRow->setLook(edge);

    if (error || clash) {
        const TokenColor& tint = error ? SystemColors::red() : SystemColors::orange();
        m_messageIcon->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle.fill"), 10, color(tint),
                                                     devicePixelRatioF()));
        m_messageText->setColor(tint);
        m_messageText->setText(error ? *error
                                     : localized(QStringLiteral("That name is taken, so it will be saved as “%@”"))
                                           .replace(QStringLiteral("%@"), collisionName().value_or(QString())));
        m_message->show();
    } else {
        m_messageText->clear();
        m_message->hide();
    }

    m_caseButtons->setVisible(!m_baseName.isEmpty());
    m_spinner->setVisible(m_isAnalyzing);
    // validationError() is used here, not displayedError(): an empty name turns the button off
    // without a message, while a failed rename leaves it on for another try.
    setButtonEnabled(m_rename, !validationError() && hasChanges());

    // Letter case is ignored, so typing "invoice march" marks the chip "Invoice March".
    const QString chosen = m_baseName.toLower();
    for (int index = 0; index < m_chips.size(); ++index)
        m_chips[index]->setSelected(m_candidates[index].baseName.toLower() == chosen);
    m_chipBlock->setVisible(!m_candidates.isEmpty());
    // There are three states: nothing found yet hides the whole section, a finished search without
    // results shows this notice, and any candidate shows the chips.
    m_noText->setVisible(!m_isAnalyzing && m_candidates.isEmpty());
    m_suggestions->setVisible(!m_candidates.isEmpty() || !m_isAnalyzing);
}

bool SmartRenameSheet::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the field does, so the redraw waits for the next turn of
    // the event loop, when the focus change is complete.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        QTimer::singleShot(0, this, &SmartRenameSheet::refresh);
    return QDialog::eventFilter(watched, event);
}

// accept() and reject() both end here, so a rename, Cancel, Escape and the close button all stop
// the background work in the same way. The finished flag keeps a thumbnail that arrives late from
// starting a recognition.
void SmartRenameSheet::done(int result) {
    m_finished = true;
    // A recognition already running stops at its next progress check.
    m_cancelRecognition->store(true);
    QDialog::done(result);
}

void SmartRenameSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The event is not passed on: QDialog would answer Return by clicking its default button
        // as well.
        submitRename();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape cancels
}

void SmartRenameSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
}
