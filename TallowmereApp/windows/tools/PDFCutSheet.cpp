// The PDF page tool sheet: its model (modes, document check, destinations,
// derived texts), its views and the run of a cut.
#include "tools/PDFCutSheet.h"

#include "Platform/Error.h"
#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/GuiThreadInbox.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/SymbolIcons.h"
#include "components/FileManagerReveal.h"
#include "Platform/PathText.h"
#include "previewrender/Previews.h"
#include "components/SegmentedPicker.h"
#include "components/ElidedLabel.h"
#include "components/StudioCardFamily.h"
#include "previews/ToolSymbols.h"
#include "components/ToolTextButton.h"
#include "Platform/AppPaths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using AppTypography::system;
using StringTable::formatted;
using StringTable::localized;

namespace {

// The scaffold is fixed to this width, and the dialog takes its size from the scaffold, so this
// one number sets the width of the whole sheet.
constexpr int sheetWidth = 480;
// Applied by refresh() to the inputs and the destination block while isBlocked() holds. They stay
// visible but faded, so the sheet keeps its layout.
constexpr double blockedOpacity = 0.55;

// One Desktop for the whole process, made on first use. A hook that is left empty means that
// openFile() and reveal() go to the system instead.
PDFCutSheet::Desktop& desktopHooks() {
    static PDFCutSheet::Desktop desktop;
    return desktop;
}

using PathText::lastComponent;
// The result is the folder that holds the path, also when the path is itself a folder:
// "/docs/a.pdf" and "/docs/out" both give "/docs". The destination row relies on this in split
// mode, where it shows the parent below the folder's name.
QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// For display only, as the short form is not a path that can be opened. The slash is part of the
// test so that a neighbour of the home folder is left alone: with home "/home/u", "/home/u/x"
// becomes "~/x" while "/home/u2/x" stays whole.
QString withHomeAbbreviated(const QString& path) {
    const QString home = AppPaths::home();
    if (path == home) return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

// Expects text without outer spaces, since only the last character is looked at. "1-3," and "4-"
// count as unfinished, as does a range ending in an en dash, em dash or minus sign. Empty text
// returns false, so callers test for it on their own.
bool endsUnfinished(const QString& trimmed) {
    static const QString marks = QStringLiteral(",-\u2013\u2014\u2212");
    return !trimmed.isEmpty() && marks.contains(trimmed.back());
}

ElidedLabel* label(const QString& text, const QFont& font, const TokenColor& color,
                  Qt::TextElideMode elide = Qt::ElideNone) {
    auto* label = new ElidedLabel(text, font, color, 1.0, elide);
    // A cut line takes the width it is given and never widens the sheet.
    if (elide != Qt::ElideNone) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

// A card of the sheet: the content inset by 10 and stretched to the width.
StudioCardFrame* card(QLayout* content, int vertical = 10) {
    auto* surface = new StudioCardFrame(CardLook::card(8));
    // This replaces margins that were set on the layout before the call. A row that wants other
    // side margins has to set them after card() returns, as the opening row and the path row do.
    content->setContentsMargins(10, vertical, 10, vertical);
    surface->setLayout(content);
    return surface;
}

// The tinted notice of a locked or unreadable document.
QWidget* statusBanner(const QString& icon, const TokenColor& tint, const QString& title, const QString& message,
                      const std::optional<QString>& actionTitle, std::function<void()> action,
                      ElidedLabel** messageLabel = nullptr) {
    auto* banner = new StudioCardFrame(CardLook::tinted(tint, 0.10, 0.22, 8));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(ToolSymbols::label(icon, 17, tint));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(label(title, system(12, QFont::DemiBold), SystemColors::primary()));
    ElidedLabel* text = label(message, system(11), SystemColors::secondary());
    lines->addWidget(text);
    // Lets the caller change the message later. The unreadable banner is built with an empty text,
    // because the error is only known once the document check has finished.
    if (messageLabel) *messageLabel = text;
    row->addLayout(lines, 1);
    row->addSpacing(8);
    // The button needs both a title and an action; with either missing the banner is text only.
    // The connection keeps its own copy of the action and ends with the banner.
    if (actionTitle && action) {
        auto* button = new SmoothActionButton(*actionTitle, false);
        QObject::connect(button, &QAbstractButton::clicked, banner, [action] { action(); });
        row->addWidget(button);
    }
    return banner;
}

// The picture of the summary card: the page on white, or the placeholder.
class PageThumbnail : public QWidget {
public:
    // The page box is 48 by 62, and the extra 6 each way are room for the shadow. paintEvent()
    // puts the box at (3, 2), which leaves 3 at both sides, 2 above and 4 below, where the shadow
    // is shifted to.
    PageThumbnail() { setFixedSize(48 + 6, 62 + 6); }
    // A null image brings the placeholder back, which is how loadPreviewThumbnail() clears the
    // picture.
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
        const QRectF box(3, 2, 48, 62);
        const QPainterPath shape = rounded(box, 5);
        shadow(painter, shape, QColor(0, 0, 0, 26), 3, {0, 1});
        if (m_image.isNull()) {
            // Two layers: the opaque sheet background first, then a 5 percent tint on it. The tint
            // alone would let the shadow show through.
            fillAndStroke(painter, shape, color(Tokens::tokenBg()), Qt::transparent);
            fillAndStroke(painter, shape, color(SystemColors::primary(), 0.05), Qt::transparent);
            symbol(painter, QStringLiteral("doc.richtext"), box, 17, color(SystemColors::secondary()));
        } else {
            // The clip rounds the corners of the page. It has to be undone before the border is
            // drawn, or the outer half of that stroke would be cut off.
            painter.save();
            painter.setClipPath(shape);
            painter.fillRect(box, Qt::white);
            // Fits the whole page into the box and centres it, with white filling what is left. A
            // 180 by 90 image becomes 48 by 24 and starts at y = 33 - 12 = 21.
            const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                                     fitted.width(), fitted.height()),
                              m_image);
            painter.restore();
        }
        fillAndStroke(painter, shape, Qt::transparent, color(SystemColors::primary(), 0.1));
    }

private:
    QImage m_image;
};

// The linear bar of a split's progress.
class LinearProgress : public QWidget {
public:
    LinearProgress() {
        setFixedHeight(6);
        // Equal minimum and maximum fix the width at 280, whatever the layout offers.
        setMaximumWidth(280);
        setMinimumWidth(280);
    }
    void setProgress(int completed, int total) {
        // A total of zero gives an empty bar instead of a division by zero, and the clamp keeps a
        // count beyond the total inside the track. 3 of 12 gives 0.25, a fill 70 wide.
        m_fraction = total > 0 ? std::clamp(double(completed) / total, 0.0, 1.0) : 0.0;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(0, 0, width(), height());
        fillAndStroke(painter, capsule(track), color(SystemColors::primary(), 0.1), Qt::transparent);
        // The fill is at least as wide as the track is high, so its round ends keep their shape. 1
        // of 200 would be 1.4 wide and is drawn 6 wide. At zero nothing is drawn.
        if (m_fraction > 0)
            fillAndStroke(painter, capsule(QRectF(0, 0, std::max(track.height(), track.width() * m_fraction), height())),
                          color(SystemColors::accent()), Qt::transparent);
    }

private:
    double m_fraction = 0;
};

// A square chevron button of the page stepper.
class StepButton : public QAbstractButton {
public:
    explicit StepButton(const QString& symbolName) : m_symbol(symbolName) {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        // The button has no text, so this name is all a screen reader gets. Every symbol other
        // than "chevron.left" is announced as the next page.
        setAccessibleName(symbolName == QStringLiteral("chevron.left") ? QStringLiteral("Previous Page")
                                                                       : QStringLiteral("Next Page"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The button is painted by hand, so the disabled look has to be made here too.
        painter.setOpacity(isEnabled() ? 1.0 : 0.35);
        // Half a pixel inwards puts the one-pixel border on pixel centres, where it is drawn
        // sharp.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        fillAndStroke(painter, rounded(box, 5), color(SystemColors::controlBackground(), isDown() ? 0.6 : 1.0),
                      color(SystemColors::primary(), 0.15));
        symbol(painter, m_symbol, box, 10, color(SystemColors::primary()));
    }

private:
    QString m_symbol;
};

} // namespace

// ---------------------------------------------------------------- model

QString PDFCutSheet::rawValue(CutMode mode) {
    // These strings are keys and not display text: the picker passes them through localized(), and
    // cutMode() matches them as they stand. Changing one breaks both its translation and the
    // lookup of values kept elsewhere.
    switch (mode) {
    case CutMode::extractCurrent: return QStringLiteral("This Page");
    case CutMode::customRange: return QStringLiteral("Page Range");
    case CutMode::splitAll: return QStringLiteral("Split All");
    case CutMode::deletePages: return QStringLiteral("Remove Pages");
    }
    return {};
}

std::optional<PDFCutSheet::CutMode> PDFCutSheet::cutMode(const QString& rawValue) {
    // The match is exact, so "Split All" gives splitAll, while "split all" gives nullopt. Going
    // through allModes() keeps this the inverse of rawValue() with no second table.
    for (CutMode mode : allModes())
        if (PDFCutSheet::rawValue(mode) == rawValue) return mode;
    return std::nullopt;
}

const QList<PDFCutSheet::CutMode>& PDFCutSheet::allModes() {
    // The order here is the order of the picker's segments. A chosen index is turned into a mode
    // through this list and refresh() turns the mode back with indexOf(), so index 2 is splitAll
    // in both directions. A new mode has to be added here to be selectable.
    static const QList<CutMode> modes{CutMode::extractCurrent, CutMode::customRange, CutMode::splitAll,
                                      CutMode::deletePages};
    return modes;
}

// Replaces all hooks at once for every sheet in the process. Passing a default Desktop brings the
// system behaviour back.
void PDFCutSheet::setDesktop(Desktop desktop) { desktopHooks() = std::move(desktop); }

// The order of the calls matters. build() makes the widgets that refresh() writes to without
// testing them. validateDocument() then marks the check as running, so the last call draws no
// picture: it records the key and makes any load that refresh() started stale.
PDFCutSheet::PDFCutSheet(const QString& sourceURL, int initialPage, QWidget* parent)
    : QDialog(parent), m_sourceURL(sourceURL) {
    ToolSymbols::ensureRegistered();
    GuiThreadInbox::shared();  // made here, on the GUI thread, before any worker posts to it
    // Pages are counted from 1 in this class, and zero or less becomes page 1. The upper limit
    // can't be applied yet, as the page count is unknown until applyValidation().
    m_initialPage = std::max(initialPage, 1);
    m_currentPage = m_initialPage;
    m_extractRangeText = QString::number(m_initialPage);
    m_removeRangeText = QString::number(m_initialPage);
    // PDFManipulator counts pages from 0, hence the minus one: page 3 is passed as index 2. The
    // same step is needed wherever a page number leaves this class.
    m_destinationFileURL = PDFManipulator::defaultDestination(m_sourceURL, {m_initialPage - 1});
    m_splitDirectoryURL = PDFManipulator::defaultSplitDirectory(m_sourceURL);
    setWindowTitle(localized(QStringLiteral("Extract Pages")));
    setAccessibleName(windowTitle());
    build();
    refresh();
    validateDocument();
    loadPreviewThumbnail();
}

PDFCutSheet::~PDFCutSheet() {
    // Does not wait for the worker. The cancel reaches it through its own copy of the token, and
    // whatever it still posts is dropped because its QPointer to the sheet is null by then.
    if (m_processingTask) m_processingTask->cancel();
}

QString PDFCutSheet::pageCountText(int count) {
    // One has a string of its own, and every other count, zero included, takes the plural form.
    // The cast to qint64 matches the %lld in the string.
    return count == 1 ? localized(QStringLiteral("1 page")) : formatted(QStringLiteral("%lld pages"), {qint64(count)});
}

QString PDFCutSheet::fileCountText(int count) {
    return count == 1 ? localized(QStringLiteral("1 file")) : formatted(QStringLiteral("%lld files"), {qint64(count)});
}

const QString& PDFCutSheet::activeRangeText() const {
    // Removal has its own text, so pages typed for extraction never turn into pages to remove when
    // the mode changes. The modes without a range field get the extraction text.
    return m_mode == CutMode::deletePages ? m_removeRangeText : m_extractRangeText;
}

QString PDFCutSheet::activeDestinationURL() const {
    // A picked path wins over the default. The split folder and the output file are remembered
    // apart, so a folder chosen for splitting says nothing about the file modes, while those three
    // share one picked file.
    if (m_mode == CutMode::splitAll) return m_customSplitDirectoryURL.value_or(m_splitDirectoryURL);
    return m_customFileURL.value_or(m_destinationFileURL);
}

bool PDFCutSheet::hasCustomDestinationForCurrentMode() const {
    return m_mode == CutMode::splitAll ? m_customSplitDirectoryURL.has_value() : m_customFileURL.has_value();
}

int PDFCutSheet::previewPageNumber() const {
    // Before the check has delivered a count, page 1 stands in. That also avoids std::clamp with
    // an upper bound below its lower one, which is undefined.
    const int clamped = m_totalPages < 1 ? 1 : std::clamp(m_currentPage, 1, m_totalPages);
    switch (m_mode) {
    case CutMode::extractCurrent: return clamped;
    case CutMode::splitAll: return 1;
    case CutMode::customRange:
    case CutMode::deletePages: {
        // The range modes preview the first page of the parsed set, so a set that begins with
        // index 4 shows page 5. Text that yields no pages, as happens halfway through typing,
        // falls back to the current page.
        const PageIndexSet pages = PDFManipulator::parsePageRange(activeRangeText(), m_totalPages);
        return pages.empty() ? clamped : *pages.begin() + 1;
    }
    }
    return clamped;
}

bool PDFCutSheet::isSinglePageDocument() const {
    // The count alone is not enough, because applyValidation() sets it to at least 1 for a locked
    // or unreadable file too. Only a document that passed the check can be called a single-page
    // one.
    return !m_isValidating && !m_validationError && !m_isLocked && m_totalPages < 2;
}

bool PDFCutSheet::isCurrentModeUnavailableForSinglePage() const {
    // Splitting and removing both need two pages: one page is already a single file, and removing
    // it would leave nothing. Like isSinglePageDocument(), this stays false until the check has
    // passed.
    return !m_isValidating && !m_validationError && !m_isLocked && m_totalPages <= 1 &&
           (m_mode == CutMode::splitAll || m_mode == CutMode::deletePages);
}

bool PDFCutSheet::isActionDisabled() const {
    // Covers the state, the mode and the range text. Lock, read errors and the running check are
    // not looked at here, so callers have to add those tests, as isRunButtonEnabled() does.
    if (m_state.kind == ProcessState::Kind::processing) return true;
    if (isCurrentModeUnavailableForSinglePage()) return true;
    if (m_mode == CutMode::extractCurrent || m_mode == CutMode::splitAll) return false;
    const QString trimmed = activeRangeText().trimmed();
    // Tested before parsing, in the same order as in rangeFeedback(), so the button and the line
    // below the field agree about empty and half-typed text.
    if (trimmed.isEmpty() || endsUnfinished(trimmed)) return true;
    PageIndexSet pages;
    try {
        pages = PDFManipulator::validateAndParsePageRange(trimmed, m_totalPages);
    } catch (const std::exception&) {
        // The reason is dropped here because rangeFeedback() parses the same text and shows the
        // message of the same exception.
        return true;
    }
    if (pages.empty()) return true;
    // A removal must leave at least one page. With 5 pages, "1-5" selects 5 and disables the
    // action, while "1-4" is accepted. Extracting all pages is allowed.
    return m_mode == CutMode::deletePages && int(pages.size()) >= m_totalPages;
}

bool PDFCutSheet::isRunButtonEnabled() const {
    // While the check runs the page count is not settled, so a range could not be judged against
    // it.
    return !m_isValidating && !m_isLocked && !m_validationError && !isActionDisabled();
}

QString PDFCutSheet::sheetSubtitle() const {
    const QString name = lastComponent(m_sourceURL);
    // Shows the bare name until the check is done, then for example "report.pdf · 12 pages". Lock
    // is tested before the error.
    if (m_isValidating) return name;
    QString status;
    if (m_isLocked) status = localized(QStringLiteral("Locked"));
    else if (m_validationError) status = localized(QStringLiteral("Unreadable"));
    else status = pageCountText(m_totalPages);
    return name + QStringLiteral(" · ") + status;
}

QString PDFCutSheet::actionButtonTitle() const {
    switch (m_mode) {
    case CutMode::extractCurrent: return formatted(QStringLiteral("Extract Page %lld"), {qint64(m_currentPage)});
    case CutMode::customRange: return localized(QStringLiteral("Extract Pages"));
    case CutMode::splitAll:
        return m_totalPages == 1 ? localized(QStringLiteral("Split Page"))
                                 : formatted(QStringLiteral("Split %lld Pages"), {qint64(m_totalPages)});
    case CutMode::deletePages: return localized(QStringLiteral("Save Without Removed"));
    }
    return {};
}

QString PDFCutSheet::splitPatternDescription() const {
    const QString base = QFileInfo(m_sourceURL).completeBaseName();
    // Page numbers are padded to the digits of the page count, so that files sort in page order:
    // 120 pages give "001" and "120", 9 pages give "1" and "9". This only describes the names. It
    // has to be kept in step with what the split writes, as nothing here reads them back.
    const int width = std::max<int>(1, QString::number(m_totalPages).size());
    const QString first = QStringLiteral("%1").arg(1, width, 10, QLatin1Char('0'));
    const QString last = QStringLiteral("%1").arg(m_totalPages, width, 10, QLatin1Char('0'));
    return formatted(QStringLiteral("Files: “%@ (Page %@).pdf” … “(Page %@).pdf”"), {base, first, last});
}

QString PDFCutSheet::actionSummaryLine() const {
    switch (m_mode) {
    case CutMode::extractCurrent:
        return formatted(QStringLiteral("Extracts page %lld into a new document"), {qint64(m_currentPage)});
    case CutMode::customRange: {
        // The lenient parser is used for texts that follow the typing: no pages means a hint is
        // shown. Whether the range may be run is decided by the strict parser in
        // isActionDisabled().
        const PageIndexSet pages = PDFManipulator::parsePageRange(m_extractRangeText, m_totalPages);
        if (pages.empty()) return localized(QStringLiteral("Specify pages to extract"));
        return formatted(QStringLiteral("Extracts %@ into a new document"), {pageCountText(int(pages.size()))});
    }
    case CutMode::splitAll:
        if (m_totalPages < 2) return localized(QStringLiteral("Requires at least 2 pages to split"));
        return formatted(QStringLiteral("Splits every page into %@"), {fileCountText(m_totalPages)});
    case CutMode::deletePages: {
        const PageIndexSet pages = PDFManipulator::parsePageRange(m_removeRangeText, m_totalPages);
        if (pages.empty()) return localized(QStringLiteral("Specify pages to remove"));
        // With 10 pages and "2, 4-6", four are removed and the line says that 6 pages are kept.
        // The lower bound of 0 rules out a negative count.
        const int removed = int(pages.size());
        return formatted(QStringLiteral("Keeps %@ after removing %lld"),
                         {pageCountText(std::max(m_totalPages - removed, 0)), qint64(removed)});
    }
    }
    return {};
}

PDFCutSheet::RangeFeedback PDFCutSheet::rangeFeedback(bool isRemoval) const {
    // The text belongs to the current mode, so isRemoval has to fit that mode. refresh() sees to
    // this by asking only for the input that goes with it.
    const QString trimmed = activeRangeText().trimmed();
    if (trimmed.isEmpty())
        return {localized(isRemoval ? QStringLiteral("Enter one or more page numbers to remove.")
                                    : QStringLiteral("Enter one or more page numbers to extract.")),
                false};
    // A trailing comma or dash is a normal stop while typing, so it gets a neutral hint instead of
    // the red error the strict parser would lead to.
    if (endsUnfinished(trimmed)) return {localized(QStringLiteral("Finish typing the page range…")), false};
    PageIndexSet pages;
    try {
        pages = PDFManipulator::validateAndParsePageRange(trimmed, m_totalPages);
    } catch (const std::exception& error) {
        return {failureText(error), true};
    }
    const int chosen = int(pages.size());
    if (!isRemoval)
        return {formatted(QStringLiteral("%lld of %@ selected"), {qint64(chosen), pageCountText(m_totalPages)}), false};
    // With 10 pages, "2, 4-6" reads as 4 pages removed and 6 remaining. "1-10" leaves 0 and is
    // shown as an error, in line with the action being disabled for it.
    const int remaining = m_totalPages - chosen;
    return {formatted(QStringLiteral("%@ removed · %@ remaining"), {pageCountText(chosen), pageCountText(remaining)}),
            remaining == 0};
}

void PDFCutSheet::setMode(CutMode mode) {
    // Choosing the segment that is already selected changes nothing, so the focus and the
    // destination stay as they are.
    if (mode == m_mode) return;
    m_mode = mode;
    // Comes before refresh(), which displays the destination.
    updateDestination();
    if ((mode == CutMode::customRange || mode == CutMode::deletePages) && !isBlocked()) {
        QPointer<PDFCutSheet> self(this);
        // The field is still hidden here and only appears in the refresh() below, so the focus is
        // set on the next turn of the event loop. If the mode has changed again by then,
        // rangeField() gives the field of the new mode or null.
        QTimer::singleShot(0, this, [self] {
            if (self && self->rangeField()) self->rangeField()->setFocus();
        });
    } else if (QWidget* focused = focusWidget();
               focused && (focused == m_extractField || focused == m_removeField)) {
        // Takes the focus off a range field that is about to be hidden. keyPressEvent() leaves
        // Return to a focused range field, so a hidden one would keep Return from starting the
        // run.
        focused->clearFocus();
    }
    refresh();
}

void PDFCutSheet::setCurrentPage(int page) {
    // With no page count yet the upper bound is 1, which keeps the range of the clamp valid.
    const int clamped = std::clamp(page, 1, std::max(m_totalPages, 1));
    if (clamped == m_currentPage) return;
    m_currentPage = clamped;
    // Only this mode names its default file after the current page, so the others keep theirs.
    if (m_mode == CutMode::extractCurrent) updateDestination();
    refresh();
}

void PDFCutSheet::setActiveRangeText(const QString& text) {
    if (m_mode == CutMode::deletePages) {
        // Set even if the text turns out the same. From the first edit on, applyValidation()
        // leaves this text alone instead of filling in the current page.
        m_hasEditedRemoveRange = true;
        if (text == m_removeRangeText) return;
        m_removeRangeText = text;
    } else {
        m_hasEditedExtractRange = true;
        if (text == m_extractRangeText) return;
        m_extractRangeText = text;
    }
    if (m_mode == CutMode::customRange || m_mode == CutMode::deletePages) updateDestination();
    refresh();
}

void PDFCutSheet::updateDestination() {
    if (m_mode == CutMode::splitAll) {
        // Defaults are worked out anew only while nothing has been picked. A path chosen by the
        // user survives changes of mode, page and range until resetCustomDestination().
        if (!m_customSplitDirectoryURL) m_splitDirectoryURL = PDFManipulator::defaultSplitDirectory(m_sourceURL);
        return;
    }
    if (m_customFileURL) return;
    switch (m_mode) {
    case CutMode::extractCurrent: {
        const int page = m_totalPages < 1 ? 1 : std::clamp(m_currentPage, 1, m_totalPages);
        // The clamped page is turned into a 0-based index here, so page 3 is named from {2}.
        m_destinationFileURL = PDFManipulator::defaultDestination(m_sourceURL, {page - 1});
        break;
    }
    case CutMode::customRange: {
        PageIndexSet pages = PDFManipulator::parsePageRange(m_extractRangeText, m_totalPages);
        // A text that gives no pages is named as if page 1 were chosen, so the row has a path to
        // show while the user types.
        if (pages.empty()) pages = {0};
        m_destinationFileURL = PDFManipulator::defaultDestination(m_sourceURL, pages);
        break;
    }
    case CutMode::deletePages: {
        const PageIndexSet pages = PDFManipulator::parsePageRange(m_removeRangeText, m_totalPages);
        if (pages.empty()) {
            // With nothing to remove yet the name is built from the whole document: 4 pages give
            // the indexes 0 to 3. Once there are pages to remove, the name comes from those.
            PageIndexSet every;
            for (int index = 0; index < m_totalPages; ++index) every.insert(index);
            m_destinationFileURL = PDFManipulator::defaultDestination(m_sourceURL, every);
        } else {
            m_destinationFileURL = PDFManipulator::defaultDestinationAfterRemoving(m_sourceURL, pages);
        }
        break;
    }
    case CutMode::splitAll: break;
    }
}

void PDFCutSheet::resetCustomDestination() {
    // Forgets the choice of the current mode only, so a picked file outlives a reset made in split
    // mode.
    if (m_mode == CutMode::splitAll) m_customSplitDirectoryURL.reset();
    else m_customFileURL.reset();
    // Needed because picking a path also wrote it into the field of the default. Without a new
    // calculation "Use Default" would go on showing the picked path.
    updateDestination();
    refresh();
}

void PDFCutSheet::chooseDestination() {
    QPointer<PDFCutSheet> self(this);
    auto* dialog = new QFileDialog(this);
    // open() returns at once and the dialog lives on by itself, so it has to delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (m_mode == CutMode::splitAll) {
        dialog->setWindowTitle(localized(QStringLiteral("Choose Output Folder")));
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setLabelText(QFileDialog::Accept, localized(QStringLiteral("Select Folder")));
        const QString active = activeDestinationURL();
        // The default split folder may not exist yet, and the dialog then starts in the folder of
        // the source.
        dialog->setDirectory(QFileInfo::exists(active) ? active : folderOf(m_sourceURL));
        connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
            if (self && !path.isEmpty()) self->applyChosenFolder(path);
        });
    } else {
        dialog->setWindowTitle(localized(QStringLiteral("Save Extracted PDF")));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(QStringLiteral("PDF (*.pdf)"));
        // A name typed without an ending gets one: "part" is returned as "part.pdf".
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
        dialog->setLabelText(QFileDialog::Accept, localized(QStringLiteral("Save PDF")));
        dialog->setDirectory(folderOf(activeDestinationURL()));
        dialog->selectFile(lastComponent(activeDestinationURL()));
        // Replacing a file is asked about once, here, and then allowed.
        connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
            if (self && !path.isEmpty()) self->applyChosenFile(path);
        });
    }
    dialog->open();
}

void PDFCutSheet::applyChosenFile(const QString& path) {
    // Refused before anything is stored, so an earlier choice stays in force. The message appears
    // in the result view in place of the form, and tryAgain() leads back to the form.
    if (PDFManipulator::resolvesToSameFile(m_sourceURL, path)) {
        setState(ProcessState::failure(PDFManipulatorError::cannotOverwriteSource().message()));
        return;
    }
    // Besides naming the output, this value is what lets executeCut() replace an existing file. It
    // must therefore only be set from a path the user confirmed in the save dialog.
    m_customFileURL = path;
    m_destinationFileURL = path;
    refresh();
}

void PDFCutSheet::applyChosenFolder(const QString& path) {
    m_customSplitDirectoryURL = path;
    m_splitDirectoryURL = path;
    refresh();
}

void PDFCutSheet::validateDocument() {
    m_isValidating = true;
    // The worker gets copies and never touches the sheet. It only carries the QPointer along,
    // which is tested in the posted function, where the result is applied.
    QPointer<PDFCutSheet> self(this);
    const QString source = m_sourceURL;
    QThreadPool::globalInstance()->start([self, source] {
        const PDFValidationResult result = PDFManipulator::validate(source);
        GuiThreadInbox::shared().post([self, result] {
            if (self) self->applyValidation(result);
        });
    });
}

void PDFCutSheet::applyValidation(const PDFValidationResult& result) {
    m_isValidating = false;
    if (result.isValid) {
        m_validationError.reset();
        m_isLocked = false;
        // The count is at least 1 from here on, which the clamps and texts below depend on. A
        // sheet opened for page 9 of a 4-page file moves to page 4.
        m_totalPages = std::max(result.pageCount, 1);
        m_currentPage = std::clamp(m_currentPage, 1, m_totalPages);
        // The constructor filled in the page asked for, which may lie past the end. A field the
        // user has not touched follows the corrected page, while typed text is kept.
        if (!m_hasEditedExtractRange) m_extractRangeText = QString::number(m_currentPage);
        if (!m_hasEditedRemoveRange)
            m_removeRangeText = m_totalPages >= 2 ? QString::number(m_currentPage) : QString();
    } else {
        m_totalPages = std::max(result.pageCount, 1);
        m_isLocked = result.isLocked;
        // Lock and read error exclude each other: a locked file shows only the lock banner, and an
        // error without a message gets a general one.
        if (m_isLocked) m_validationError.reset();
        else m_validationError = result.errorMessage.value_or(localized(QStringLiteral("This PDF could not be opened.")));
    }
    // The page, the count and the range texts are settled above and the default file name depends
    // on them, so this comes after them and before refresh().
    updateDestination();
    refresh();
    // The picture key leaves out whether the check is running, so a one-page
    // file opened on page 1 keeps its key through the check: load it now.
    if (!m_isLocked && !m_validationError && m_previewImage.isNull()) loadPreviewThumbnail();
    // Sent last, so a receiver sees the sheet in its final state, for failed checks as well.
    Q_EMIT validated();
}

QString PDFCutSheet::thumbnailKey() const {
    auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Holds what decides the picture, for example "a.pdf-3-12-false-false". refresh() compares it
    // with the key of the last load and starts a new one only on a difference, so typing that
    // leaves the previewed page alone draws nothing again.
    return m_sourceURL + u'-' + QString::number(previewPageNumber()) + u'-' + QString::number(m_totalPages) + u'-' +
           flag(m_isLocked) + u'-' + flag(m_validationError.has_value());
}

void PDFCutSheet::loadPreviewThumbnail() {
    // Stored before the early return too, otherwise every refresh() of a locked file would come
    // back here.
    m_thumbnailKey = thumbnailKey();
    const quint64 load = ++m_thumbnailLoad;  // a newer load makes this one stale
    if (m_isValidating || m_isLocked || m_validationError) {
        if (!m_previewImage.isNull()) {
            m_previewImage = QImage();
            // The cast is valid because buildConfiguration() makes this widget as a PageThumbnail.
            // The two places have to change together.
            static_cast<PageThumbnail*>(m_thumbnailView)->setImage({});
            Q_EMIT previewChanged();
        }
        return;
    }
    QPointer<PDFCutSheet> self(this);
    const QString source = m_sourceURL;
    const int page = previewPageNumber();
    QThreadPool::globalInstance()->start([self, source, page, load] {
        const QImage image = Previews::page(page, source, 180, {});
        GuiThreadInbox::shared().post([self, image, load] {
            // Quick paging can have several loads under way that end in any order, and only the
            // newest may show its picture. A load that yields no image leaves the current picture
            // in place.
            if (!self || load != self->m_thumbnailLoad || image.isNull()) return;
            QImage shown = image;
            shown.setDevicePixelRatio(2.0);  // 180 pixels show as 90 points
            self->m_previewImage = shown;
            static_cast<PageThumbnail*>(self->m_thumbnailView)->setImage(shown);
            Q_EMIT self->previewChanged();
        });
    });
}

// ---------------------------------------------------------------- the run

void PDFCutSheet::setState(const ProcessState& state) {
    // An equal state does nothing, so a repeated progress report causes no refresh and no signal.
    if (state == m_state) return;
    m_state = state;
    // The views are brought up to date before the signal, so a receiver finds the buttons and
    // texts of the new state.
    refresh();
    Q_EMIT stateChanged();
}

void PDFCutSheet::submitRange() {
    // Return inside a range field arrives here, while Return elsewhere in the sheet goes through
    // keyPressEvent(). The checks are needed because the field sends the signal for text that
    // can't be run as well.
    if (!isActionDisabled() && !m_isLocked && !m_validationError) executeCut();
}

void PDFCutSheet::executeCut() {
    // All values the worker needs are copied here on the GUI thread, so nothing that changes in
    // the sheet later can affect a running cut. The callers check beforehand that the action is
    // allowed.
    const CutMode mode = m_mode;
    const int page = std::min(std::max(m_totalPages, 1), std::max(m_currentPage, 1));
    const QString rangeText = activeRangeText();
    const int pageCount = m_totalPages;
    const QString source = m_sourceURL;
    const QString destination = activeDestinationURL();
    // Only a file the user picked in the save dialog may be replaced.
    const bool allowOverwrite = mode != CutMode::splitAll && m_customFileURL && *m_customFileURL == destination;

    const CancellationToken token;
    m_processingTask = token;
    // Reports carry this number, and one from an earlier run is ignored once a new run has begun.
    const quint64 run = ++m_runNumber;
    // The total chooses the view: a split gets a bar that counts pages, and the other modes pass 1
    // and get a spinner.
    setState(ProcessState::processing(0, mode == CutMode::splitAll ? pageCount : 1));

    QPointer<PDFCutSheet> self(this);
    // Takes every outcome back to the GUI thread. The worker must not call finishRun() itself, as
    // that changes widgets.
    auto report = [self, run](const ProcessState& state) {
        GuiThreadInbox::shared().post([self, run, state] {
            if (self) self->finishRun(state, run);
        });
    };
    QThreadPool::globalInstance()->start([=] {
        try {
            token.check();
            ProcessState outcome;
            switch (mode) {
            case CutMode::extractCurrent: {
                const QString written = PDFManipulator::extractPages(source, {page - 1}, destination, allowOverwrite, token);
                // A cancel that arrives while the file is being written ends here as a cancel and
                // is not reported as a success.
                token.check();
                outcome = ProcessState::success(
                    formatted(QStringLiteral("Saved Page %lld to “%@”"), {qint64(page), lastComponent(written)}),
                    {written});
                break;
            }
            case CutMode::customRange: {
                // The text is parsed again with the strict parser, and its exception becomes the
                // failure message. The count passed in is the one copied at the start.
                const PageIndexSet pages = PDFManipulator::validateAndParsePageRange(rangeText, pageCount);
                if (pages.empty()) throw PDFManipulatorError::noPagesSelected();
                token.check();
                const QString written = PDFManipulator::extractPages(source, pages, destination, allowOverwrite, token);
                token.check();
                outcome = ProcessState::success(formatted(QStringLiteral("Saved %@ to “%@”"),
                                                          {pageCountText(int(pages.size())), lastComponent(written)}),
                                                {written});
                break;
            }
            case CutMode::splitAll: {
                auto progress = [self, run](int done, int count) {
                    GuiThreadInbox::shared().post([self, run, done, count] {
                        // Progress travels by the inbox too and can arrive late. Without the test
                        // of the state it could put a finished sheet back to processing.
                        if (!self || run != self->m_runNumber || self->m_state.kind != ProcessState::Kind::processing)
                            return;
                        self->setState(ProcessState::processing(done, count));
                    });
                };
                // get() waits for the split on this pool thread, so the GUI stays free. The
                // progress function may run on yet another thread, which is why it only posts.
                const QStringList files = PDFManipulator::splitAllPagesAsync(source, destination, progress, token).get();
                token.check();
                outcome = ProcessState::success(formatted(QStringLiteral("Created %@ in “%@”"),
                                                          {fileCountText(int(files.size())), lastComponent(destination)}),
                                                files);
                break;
            }
            case CutMode::deletePages: {
                const PageIndexSet pages = PDFManipulator::validateAndParsePageRange(rangeText, pageCount);
                if (pages.empty()) throw PDFManipulatorError::noPagesSelected();
                token.check();
                const QString written = PDFManipulator::deletePages(source, pages, destination, allowOverwrite, token);
                token.check();
                // Taken from the count at the start: 10 pages less 4 removed gives 6. The single
                // remaining page has its own sentence.
                const int remaining = std::max(pageCount - int(pages.size()), 0);
                const QString message =
                    remaining == 1
                        ? formatted(QStringLiteral("Saved 1 remaining page to “%@”"), {lastComponent(written)})
                        : formatted(QStringLiteral("Saved %lld remaining pages to “%@”"),
                                    {qint64(remaining), lastComponent(written)});
                outcome = ProcessState::success(message, {written});
                break;
            }
            }
            report(outcome);
        } catch (const CancellationError&) {
            // Caught ahead of the general handler, so a cancel leads back to the form and is not
            // shown as a failure.
            report(ProcessState::idle());
        } catch (const std::exception& error) {
            report(ProcessState::failure(failureText(error)));
        }
    });
}

void PDFCutSheet::finishRun(const ProcessState& state, quint64 run) {
    // Only the latest run may change the state.
    if (run != m_runNumber) return;
    setState(state);
}

void PDFCutSheet::cancelAndDismiss() {
    // The token is cancelled before the sheet closes and is then let go. done() is called and not
    // reject(), because reject() leads back to this function while idle or processing.
    if (m_processingTask) m_processingTask->cancel();
    m_processingTask.reset();
    done(QDialog::Rejected);
}

// The form was only hidden during the run, so the mode, ranges and destination come back as they
// were.
void PDFCutSheet::tryAgain() { setState(ProcessState::idle()); }

void PDFCutSheet::reject() {
    // Escape and the close button: a running cut stops with the sheet.
    if (m_state.kind == ProcessState::Kind::idle || m_state.kind == ProcessState::Kind::processing)
        cancelAndDismiss();
    else
        QDialog::reject();
}

void PDFCutSheet::openFile(const QString& path) const {
    if (desktopHooks().open) desktopHooks().open(path);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void PDFCutSheet::reveal(const QStringList& paths) const {
    // Receives all output files together, so that a split is shown with one call.
    if (desktopHooks().reveal) desktopHooks().reveal(paths);
    else FileManagerReveal::show(paths);
}

// ---------------------------------------------------------------- views

void PDFCutSheet::build() {
    // Builds every widget once, for all modes and states. Afterwards refresh() only shows, hides
    // and fills them. The exception is the run view, which rebuildRunView() makes anew and adds to
    // m_content next to the configuration.
    auto* body = new QWidget;
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    m_configuration = buildConfiguration();
    m_content->addWidget(m_configuration);

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_cancel = new SmoothActionButton(localized(QStringLiteral("Cancel")), false);
    connect(m_cancel, &QAbstractButton::clicked, this, &PDFCutSheet::cancelAndDismiss);
    m_close = new SmoothActionButton(localized(QStringLiteral("Close")), false);
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    m_run = new SmoothActionButton(actionButtonTitle(), true);
    connect(m_run, &QAbstractButton::clicked, this, [this] {
        // Tested again at the click, so the cut depends on the state at that moment and not on how
        // the button was last drawn.
        if (isRunButtonEnabled()) executeCut();
    });
    m_done = new SmoothActionButton(localized(QStringLiteral("Done")), true);
    connect(m_done, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
    m_tryAgain = new SmoothActionButton(localized(QStringLiteral("Try Again")), true);
    connect(m_tryAgain, &QAbstractButton::clicked, this, &PDFCutSheet::tryAgain);
    // All five buttons are in the row from the start, and refresh() shows those that fit the
    // state. Cancel and Close sit left of the stretch, the main actions right of it.
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    buttons->addWidget(m_run);
    buttons->addWidget(m_done);
    buttons->addWidget(m_tryAgain);

    SheetScaffoldContent content;
    content.icon = QStringLiteral("scissors");
    content.title = QStringLiteral("Extract Pages");
    content.subtitle = sheetSubtitle();
    content.iconColor = SystemColors::accent();
    content.contentPadding = 18;
    content.fillHeight = false;
    content.onClose = [this] { cancelAndDismiss(); };
    auto* scaffold = new StudioSheetScaffold(content, nullptr, body, footer);
    // refresh() finds the scaffold by this name to renew the subtitle. With another name here the
    // subtitle would silently stop changing.
    scaffold->setObjectName(QStringLiteral("scaffold"));
    scaffold->setFixedWidth(sheetWidth);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold);
    // Ties the dialog to the size its content asks for, so the sheet grows and shrinks as parts
    // are shown and hidden, and the user can't resize it.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* PDFCutSheet::buildConfiguration() {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // 1. Status slot.
    auto* opening = new QHBoxLayout;
    opening->setSpacing(10);
    opening->addWidget(new ActivitySpinner(ActivitySpinner::Size::small));
    opening->addWidget(label(localized(QStringLiteral("Opening PDF…")), system(12), SystemColors::secondary()), 1);
    m_opening = card(opening, 12);
    // Has to follow card(), which has just set the side margins to 10.
    opening->setContentsMargins(12, 12, 12, 12);
    column->addWidget(m_opening);

    const QString source = m_sourceURL;
    m_lockedBanner = statusBanner(
        QStringLiteral("lock.shield.fill"), SystemColors::orange(), localized(QStringLiteral("Password-Protected PDF")),
        localized(QStringLiteral("This document is encrypted. Unlock and save a decrypted copy in Preview first.")),
        localized(QStringLiteral("Open in Preview")), [this, source] { openFile(source); });
    column->addWidget(m_lockedBanner);
    m_unreadableBanner = statusBanner(QStringLiteral("exclamationmark.triangle.fill"), SystemColors::red(),
                                      localized(QStringLiteral("Can’t Open This PDF")), QString(), std::nullopt, {},
                                      &m_unreadableMessage);
    column->addWidget(m_unreadableBanner);

    auto* summary = new QHBoxLayout;
    summary->setSpacing(12);
    m_thumbnailView = new PageThumbnail;
    summary->addWidget(m_thumbnailView);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    lines->addStretch(1);
    lines->addWidget(label(lastComponent(m_sourceURL), system(13, QFont::DemiBold), SystemColors::primary(),
                           Qt::ElideMiddle));
    m_previewingLine = label({}, system(11, QFont::Medium, AppTypography::Design::standard, true),
                             SystemColors::secondary(), Qt::ElideRight);
    lines->addWidget(m_previewingLine);
    m_summaryLine =
        label({}, system(11, QFont::Normal, AppTypography::Design::standard, true), SystemColors::secondary(), Qt::ElideRight);
    lines->addWidget(m_summaryLine);
    lines->addStretch(1);
    summary->addLayout(lines, 1);
    m_summary = card(summary);
    column->addWidget(m_summary);

    // 2. Mode picker.
    auto* pickerColumn = new QVBoxLayout;
    pickerColumn->setSpacing(6);
    pickerColumn->addWidget(label(localized(QStringLiteral("Action")), system(11, QFont::DemiBold), SystemColors::secondary()));
    QStringList titles;
    // Goes through allModes() so that segment and mode share one index. setMode() below is reached
    // by the same index.
    for (CutMode mode : allModes()) titles << localized(rawValue(mode));
    m_picker = new SegmentedPicker(titles);
    m_picker->setAccessibleName(localized(QStringLiteral("Action")));
    connect(m_picker, &SegmentedPicker::chosen, this, [this](int index) { setMode(allModes().value(index)); });
    pickerColumn->addWidget(m_picker);
    column->addLayout(pickerColumn);

    // 3. Mode inputs.
    m_inputs = new QWidget;
    auto* inputs = new QVBoxLayout(m_inputs);
    inputs->setContentsMargins(0, 0, 0, 0);
    inputs->setSpacing(0);
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(localized(QStringLiteral("Page to Extract")), system(12, QFont::Medium), SystemColors::primary()));
        m_thisPageLine = label({}, system(11, QFont::Normal, AppTypography::Design::standard, true), SystemColors::secondary());
        texts->addWidget(m_thisPageLine);
        row->addLayout(texts, 1);
        row->addSpacing(8);
        m_stepper = new QWidget;
        auto* stepper = new QHBoxLayout(m_stepper);
        stepper->setContentsMargins(0, 0, 0, 0);
        stepper->setSpacing(4);
        m_back = new StepButton(QStringLiteral("chevron.left"));
        connect(m_back, &QAbstractButton::clicked, this, [this] {
            if (m_currentPage >= 2) setCurrentPage(m_currentPage - 1);
        });
        m_counter = label({}, system(11, QFont::DemiBold, AppTypography::Design::monospaced, true), SystemColors::primary());
        m_counter->setAlignment(Qt::AlignCenter);
        // Holds the width while the numbers change, so the step buttons stay put under the pointer
        // for short counts.
        m_counter->setMinimumWidth(48);
        m_forward = new StepButton(QStringLiteral("chevron.right"));
        connect(m_forward, &QAbstractButton::clicked, this, [this] {
            if (m_currentPage < m_totalPages) setCurrentPage(m_currentPage + 1);
        });
        stepper->addWidget(m_back);
        stepper->addWidget(m_counter);
        stepper->addWidget(m_forward);
        row->addWidget(m_stepper);
        m_thisPage = card(row);
        inputs->addWidget(m_thisPage);
    }
    m_rangeInput = buildRangeInput(false);
    inputs->addWidget(m_rangeInput);
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(ToolSymbols::label(QStringLiteral("square.split.2x2"), 15, SystemColors::accent()));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_splitLine = label({}, system(12, QFont::Medium, AppTypography::Design::standard, true), SystemColors::primary(),
                            Qt::ElideMiddle);
        m_splitPattern = label({}, system(11, QFont::Normal, AppTypography::Design::standard, true),
                               SystemColors::secondary(), Qt::ElideMiddle);
        texts->addWidget(m_splitLine);
        texts->addWidget(m_splitPattern);
        row->addLayout(texts, 1);
        m_split = card(row);
        inputs->addWidget(m_split);
    }
    auto notice = [](const QString& message) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(ToolSymbols::label(QStringLiteral("info.circle"), 15, SystemColors::secondary()));
        row->addWidget(label(message, system(11), SystemColors::secondary()), 1);
        return card(row);
    };
    m_splitNotice = notice(localized(
        QStringLiteral("This document has only 1 page. At least 2 pages are required to split into separate files.")));
    inputs->addWidget(m_splitNotice);
    m_removeInput = buildRangeInput(true);
    inputs->addWidget(m_removeInput);
    m_removeNotice =
        notice(localized(QStringLiteral("This document has only 1 page. Removing its only page would leave an empty PDF.")));
    inputs->addWidget(m_removeNotice);
    // Child widgets have no opacity of their own, so an effect on the container fades them as a
    // group. The container owns the effect, and the pointer is kept for refresh().
    m_inputsDim = new QGraphicsOpacityEffect(m_inputs);
    m_inputsDim->setOpacity(1.0);
    m_inputs->setGraphicsEffect(m_inputsDim);
    column->addWidget(m_inputs);

    // 4. Destination.
    m_destination = new QWidget;
    auto* destination = new QVBoxLayout(m_destination);
    destination->setContentsMargins(0, 0, 0, 0);
    destination->setSpacing(6);
    auto* heading = new QHBoxLayout;
    m_destinationHeading = label({}, system(11, QFont::DemiBold), SystemColors::secondary());
    heading->addWidget(m_destinationHeading);
    heading->addStretch(1);
    m_useDefault = new ToolTextButton(localized(QStringLiteral("Use Default")), system(11, QFont::Medium),
                                      SystemColors::accent());
    connect(m_useDefault, &QAbstractButton::clicked, this, &PDFCutSheet::resetCustomDestination);
    heading->addWidget(m_useDefault);
    destination->addLayout(heading);
    auto* path = new QHBoxLayout;
    path->setSpacing(10);
    m_pathIcon = new QLabel;
    m_pathIcon->setFixedSize(16, 16);
    path->addWidget(m_pathIcon);
    auto* pathLines = new QVBoxLayout;
    pathLines->setSpacing(2);
    m_pathName = label({}, system(11, QFont::Medium), SystemColors::primary(), Qt::ElideMiddle);
    m_pathFolder = label({}, system(10), SystemColors::tertiary(), Qt::ElideLeft);
    pathLines->addWidget(m_pathName);
    pathLines->addWidget(m_pathFolder);
    path->addLayout(pathLines, 1);
    path->addSpacing(8);
    m_change = new SmoothActionButton(localized(QStringLiteral("Change…")), false);
    connect(m_change, &QAbstractButton::clicked, this, &PDFCutSheet::chooseDestination);
    path->addWidget(m_change);
    m_pathRow = card(path);
    path->setContentsMargins(10, 8, 10, 8);
    destination->addWidget(m_pathRow);
    m_destinationDim = new QGraphicsOpacityEffect(m_destination);
    m_destinationDim->setOpacity(1.0);
    m_destination->setGraphicsEffect(m_destinationDim);
    column->addWidget(m_destination);

    // 5. Note.
    auto* note = new QHBoxLayout;
    note->setContentsMargins(0, 2, 0, 0);
    note->setSpacing(6);
    note->addWidget(ToolSymbols::label(QStringLiteral("checkmark.shield"), 11, SystemColors::green()));
    note->addWidget(label(localized(QStringLiteral("Your original PDF isn’t changed.")), system(11), SystemColors::secondary()),
                    1);
    column->addLayout(note);
    return view;
}

QWidget* PDFCutSheet::buildRangeInput(bool isRemoval) {
    // Serves both range modes. The last lines store the field and its feedback line in the members
    // of the mode, so each call has to use a different isRemoval.
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->addWidget(label(localized(isRemoval ? QStringLiteral("Pages to Remove") : QStringLiteral("Pages to Extract")),
                             system(11, QFont::DemiBold), SystemColors::secondary()));
    heading->addStretch(1);
    heading->addWidget(label(localized(isRemoval ? QStringLiteral("e.g. 2, 4-6") : QStringLiteral("e.g. 1-3, 5, 8-10")),
                             system(11), SystemColors::tertiary()));
    column->addLayout(heading);
    auto* field = new QLineEdit;
    field->setFrame(false);
    field->setFont(system(13));
    QPalette colours = field->palette();
    // The field paints no background of its own, so the fill and border of the box around it show.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, ComponentPainter::color(SystemColors::primary()));
    colours.setColor(QPalette::PlaceholderText, ComponentPainter::color(SystemColors::tertiary()));
    field->setPalette(colours);
    field->setPlaceholderText(localized(isRemoval ? QStringLiteral("Enter page numbers or ranges to remove")
                                                  : QStringLiteral("Enter page numbers or ranges")));
    field->setAccessibleName(localized(isRemoval ? QStringLiteral("Pages to Remove") : QStringLiteral("Pages to Extract")));
    field->setText(isRemoval ? m_removeRangeText : m_extractRangeText);
    // textEdited is sent for the user's typing and not for setText(). refresh() can therefore
    // write the text back without ending up in setActiveRangeText() again.
    connect(field, &QLineEdit::textEdited, this, &PDFCutSheet::setActiveRangeText);
    connect(field, &QLineEdit::returnPressed, this, &PDFCutSheet::submitRange);
    CardLook edge = CardLook::card(5);
    edge.fill = SystemColors::controlBackground();
    edge.border = SystemColors::primary();
    edge.borderOpacity = 0.15;
    auto* box = new StudioCardFrame(edge);
    box->setFixedHeight(26);
    auto* boxLine = new QHBoxLayout(box);
    boxLine->setContentsMargins(7, 0, 7, 0);
    boxLine->addWidget(field);
    column->addWidget(box);
    ElidedLabel* feedback = label({}, system(11, QFont::Normal, AppTypography::Design::standard, true), SystemColors::secondary());
    column->addWidget(feedback);
    (isRemoval ? m_removeField : m_extractField) = field;
    (isRemoval ? m_removeFeedback : m_extractFeedback) = feedback;
    return view;
}

QLineEdit* PDFCutSheet::rangeField() const {
    // Null for the modes without a range, so callers have to test the result.
    if (m_mode == CutMode::customRange) return m_extractField;
    if (m_mode == CutMode::deletePages) return m_removeField;
    return nullptr;
}

QString PDFCutSheet::shownTitle() const { return m_shownTitle; }
QList<QAbstractButton*> PDFCutSheet::resultButtons() const { return m_resultButtons; }

void PDFCutSheet::rebuildRunView() {
    if (m_runView) {
        m_content->removeWidget(m_runView);
        // Deleted later because a signal from one of its widgets may still be running. It leaves
        // the layout at once, so the new view can take its place.
        m_runView->deleteLater();
        m_runView = nullptr;
    }
    // These pointed into the view that was just dropped. refresh() tests them before use, so they
    // have to be null until the new view sets them.
    m_processingText = nullptr;
    m_progressBar = nullptr;
    m_resultButtons.clear();
    m_shownTitle.clear();
    // Remembers which kind the view was built for. refresh() rebuilds only when the kind changes,
    // so a split keeps the same bar from page to page.
    m_shownKind = m_state.kind;
    if (m_state.kind == ProcessState::Kind::idle) return;

    m_runView = new QWidget;
    m_runView->setMinimumHeight(220);
    auto* column = new QVBoxLayout(m_runView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_state.kind == ProcessState::Kind::processing ? 14 : 12);
    column->addStretch(1);
    auto centred = [column](QWidget* widget) {
        if (auto* text = qobject_cast<ElidedLabel*>(widget); text && text->maximumWidth() > 360) text->setWordWrap(false);
        if (auto* text = qobject_cast<QLabel*>(widget); text && text->maximumWidth() > 360) text->setWordWrap(false);
        column->addWidget(widget, 0, Qt::AlignHCenter);
    };
    auto message = [](const QString& text, double size, bool digits) {
        ElidedLabel* line = label(text, system(size, QFont::Normal, AppTypography::Design::standard, digits),
                                 SystemColors::secondary());
        line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Centred in the column, so the layout would not ask its height for
        // the width: both are fixed here.
        line->setFixedWidth(360);
        line->setFixedHeight(line->heightForWidth(360));
        return line;
    };
    switch (m_state.kind) {
    case ProcessState::Kind::processing:
        // The text below the spinner or bar is created empty. refresh() fills it right after this
        // function and again at each step.
        if (m_state.total < 2) {
            centred(new ActivitySpinner(ActivitySpinner::Size::regular));
        } else {
            auto* bar = new LinearProgress;
            m_progressBar = bar;
            centred(bar);
        }
        m_processingText = label({}, system(13, QFont::DemiBold, AppTypography::Design::standard, true),
                                 SystemColors::primary());
        centred(m_processingText);
        break;
    case ProcessState::Kind::success: {
        // The mode can still be read here, as the picker is hidden during the run and in the
        // result.
        const bool split = m_mode == CutMode::splitAll;
        m_shownTitle = localized(split ? QStringLiteral("Split Complete") : QStringLiteral("PDF Saved"));
        centred(ToolSymbols::label(QStringLiteral("checkmark.circle.fill"), 38, SystemColors::green()));
        centred(label(m_shownTitle, system(15, QFont::DemiBold), SystemColors::primary()));
        centred(message(m_state.message, 12, true));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 0);
        row->setSpacing(10);
        row->addStretch(1);
        // Copied for the buttons, which must keep their paths whatever happens to m_state.
        const QStringList urls = m_state.outputURLs;
        auto* show = new SmoothActionButton(localized(QStringLiteral("Show in Finder")), false);
        connect(show, &QAbstractButton::clicked, this, [this, urls] {
            if (!urls.isEmpty()) reveal(urls);
        });
        row->addWidget(show);
        m_resultButtons << show;
        if (!urls.isEmpty()) {
            // One file is opened itself, several open the folder that holds the first. A split
            // that returned a single file therefore also offers "Open PDF". Opening closes the
            // sheet as accepted, while showing the files leaves it open.
            const bool one = urls.size() == 1;
            auto* open = new SmoothActionButton(localized(one ? QStringLiteral("Open PDF") : QStringLiteral("Open Folder")),
                                                false);
            connect(open, &QAbstractButton::clicked, this, [this, urls, one] {
                openFile(one ? urls.first() : folderOf(urls.first()));
                done(QDialog::Accepted);
            });
            row->addWidget(open);
            m_resultButtons << open;
        }
        row->addStretch(1);
        column->addLayout(row);
        break;
    }
    case ProcessState::Kind::failure:
        m_shownTitle = localized(QStringLiteral("Couldn’t Save the Pages"));
        centred(ToolSymbols::label(QStringLiteral("exclamationmark.triangle.fill"), 38, SystemColors::red()));
        centred(label(m_shownTitle, system(15, QFont::DemiBold), SystemColors::primary()));
        centred(message(m_state.message, 11, false));
        break;
    case ProcessState::Kind::idle: break;
    }
    column->addStretch(1);
    m_content->addWidget(m_runView);
}

void PDFCutSheet::refresh() {
    // Content and footer follow the state.
    if (m_state.kind != m_shownKind || (m_state.kind != ProcessState::Kind::processing &&
                                        m_state.kind != ProcessState::Kind::idle && m_runView == nullptr))
        rebuildRunView();
    // Comes after the rebuild above, which creates the processing text and the bar used below.
    const bool idle = m_state.kind == ProcessState::Kind::idle;
    m_configuration->setVisible(idle);
    if (m_state.kind == ProcessState::Kind::processing && m_processingText) {
        if (m_state.total < 2) m_processingText->setText(localized(QStringLiteral("Saving…")));
        else
            m_processingText->setText(formatted(QStringLiteral("Splitting page %lld of %lld…"),
                                                {qint64(m_state.completed), qint64(m_state.total)}));
        // The bar exists only for totals of 2 and more, and rebuildRunView() makes it as a
        // LinearProgress, which the cast depends on.
        if (m_progressBar) static_cast<LinearProgress*>(m_progressBar)->setProgress(m_state.completed, m_state.total);
    }
    // True for the form and for a cut in progress, the two states with Cancel and the run button.
    // During the cut the run button stays visible but is disabled through isActionDisabled().
    const bool running = idle || m_state.kind == ProcessState::Kind::processing;
    m_cancel->setVisible(running);
    m_run->setVisible(running);
    m_done->setVisible(m_state.kind == ProcessState::Kind::success);
    m_close->setVisible(m_state.kind == ProcessState::Kind::failure);
    m_tryAgain->setVisible(m_state.kind == ProcessState::Kind::failure);
    m_run->setText(actionButtonTitle());
    // The title changes with the mode and the page, so the layout has to ask for the width again.
    m_run->updateGeometry();
    setButtonEnabled(m_run, isRunButtonEnabled());

    if (auto* scaffold = findChild<StudioSheetScaffold*>(QStringLiteral("scaffold")))
        scaffold->setSubtitle(sheetSubtitle());

    // Status slot.
    m_opening->setVisible(m_isValidating);
    m_lockedBanner->setVisible(!m_isValidating && m_isLocked);
    m_unreadableBanner->setVisible(!m_isValidating && !m_isLocked && m_validationError);
    if (m_validationError) m_unreadableMessage->setText(*m_validationError);
    m_summary->setVisible(!m_isValidating && !isBlocked());
    m_previewingLine->setText(formatted(QStringLiteral("Previewing Page %lld of %lld"),
                                        {qint64(previewPageNumber()), qint64(m_totalPages)}));
    m_summaryLine->setText(actionSummaryLine());

    // Picker and inputs.
    m_picker->setCurrentIndex(int(allModes().indexOf(m_mode)));
    m_picker->setEnabled(!isHeld());
    m_inputs->setEnabled(!isHeld());
    m_inputsDim->setOpacity(isBlocked() ? blockedOpacity : 1.0);
    m_thisPage->setVisible(m_mode == CutMode::extractCurrent);
    m_thisPageLine->setText(formatted(QStringLiteral("Saves page %lld as a new PDF."), {qint64(m_currentPage)}));
    m_stepper->setVisible(m_totalPages >= 2);
    m_back->setEnabled(m_currentPage >= 2);
    m_forward->setEnabled(m_currentPage < m_totalPages);
    m_counter->setText(QString::number(m_currentPage) + QStringLiteral(" / ") + QString::number(m_totalPages));
    m_rangeInput->setVisible(m_mode == CutMode::customRange);
    m_removeInput->setVisible(m_mode == CutMode::deletePages && !isSinglePageDocument());
    m_split->setVisible(m_mode == CutMode::splitAll && !isSinglePageDocument());
    m_splitNotice->setVisible(m_mode == CutMode::splitAll && isSinglePageDocument());
    m_removeNotice->setVisible(m_mode == CutMode::deletePages && isSinglePageDocument());
    // Written only on a difference, because setText() moves the cursor to the end, which would
    // disturb typing in the middle of the text.
    if (m_extractField->text() != m_extractRangeText) m_extractField->setText(m_extractRangeText);
    if (m_removeField->text() != m_removeRangeText) m_removeField->setText(m_removeRangeText);
    for (const bool removal : {false, true}) {
        // Picks the removal line in removal mode and the extraction line in all others. Only that
        // one is filled, as rangeFeedback() reads the text of the current mode.
        const bool shown = (m_mode == CutMode::deletePages) == removal;
        ElidedLabel* line = removal ? m_removeFeedback : m_extractFeedback;
        if (!shown) continue;
        const RangeFeedback feedback = rangeFeedback(removal);
        line->setText(feedback.text);
        line->setColor(feedback.isError ? SystemColors::red() : SystemColors::secondary());
    }
    m_splitLine->setText(formatted(QStringLiteral("Creates %@ inside “%@”"),
                                   {fileCountText(m_totalPages), lastComponent(activeDestinationURL())}));
    m_splitPattern->setText(splitPatternDescription());

    // Destination.
    const bool split = m_mode == CutMode::splitAll;
    m_destinationDim->setOpacity(isBlocked() ? blockedOpacity : 1.0);
    m_destinationHeading->setText(localized(split ? QStringLiteral("Destination Folder") : QStringLiteral("Save As")));
    m_useDefault->setVisible(hasCustomDestinationForCurrentMode());
    // Drawn anew at each refresh, so it follows both the mode and the pixel ratio of the screen
    // the sheet is on.
    m_pathIcon->setPixmap(SymbolIcons::pixmap(split ? QStringLiteral("folder.fill") : QStringLiteral("doc.fill"), 13,
                                              ComponentPainter::color(SystemColors::secondary()), devicePixelRatioF()));
    const QString destination = activeDestinationURL();
    m_pathName->setText(lastComponent(destination));
    m_pathFolder->setText(withHomeAbbreviated(folderOf(destination)));
    m_pathRow->setToolTip(destination);
    setButtonEnabled(m_change, !isHeld());

    // Last, because the key depends on the mode, page and range shown above. The load stores the
    // new key first and does not call refresh(), so this can't go round in circles.
    if (thumbnailKey() != m_thumbnailKey) loadPreviewThumbnail();
}

void PDFCutSheet::keyPressEvent(QKeyEvent* event) {
    // Return is used up here in every state, so QDialog never gets to press a default button with
    // it. It runs the cut, closes after success or goes back after a failure. Other keys go on to
    // QDialog, where Escape leads to reject().
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        switch (m_state.kind) {
        case ProcessState::Kind::idle:
            // A line edit sends returnPressed and then lets the key travel on to the dialog.
            // submitRange() has already dealt with it, so acting here as well would handle one key
            // press twice.
            if (QWidget* focused = focusWidget(); focused && (focused == m_extractField || focused == m_removeField))
                return;  // the field's own Return
            if (isRunButtonEnabled()) executeCut();
            return;
        case ProcessState::Kind::processing: return;
        case ProcessState::Kind::success: done(QDialog::Accepted); return;
        case ProcessState::Kind::failure: tryAgain(); return;
        }
    }
    QDialog::keyPressEvent(event);
}

void PDFCutSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
}
