// See StaleCleanerSheets.h.
#include "workflows/stale/StaleCleanerSheets.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/PictureDrawing.h"
#include "Platform/AppPaths.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// Wall-clock time as seconds with a fraction, so 1500 ms becomes 1.5.
double nowSeconds() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString colorCss(const TokenColor& token, double opacity = 1.0) {
    // HexArgb writes the alpha in front of the colour (#AARRGGBB), so the opacity survives inside
    // a style sheet. The plain name() would drop it.
    return ComponentPainter::color(token, opacity).name(QColor::HexArgb);
}

// Made without a parent; the layout it is added to hands it to the dialog, which then owns it. The
// other helpers here rely on the same.
QFrame* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(colorCss(SystemColors::separator())));
    return line;
}

QLabel* label(const QString& text, const QFont& font, const TokenColor& color, double opacity = 1.0) {
    auto* made = new QLabel(text);
    made->setFont(font);
    // The transparent background lets a tinted banner or row show through behind the text.
    made->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(colorCss(color, opacity)));
    return made;
}

// A rounded row filled with the primary colour at a given opacity.
class RowFrame : public QWidget {
public:
    explicit RowFrame(double opacity) : m_opacity(opacity) {}
    void setOpacity(double opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    // Draws the fill itself, with a corner radius of 8, and the child widgets are painted on top
    // of it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, ComponentPainter::color(SystemColors::primary(), m_opacity));
    }

private:
    double m_opacity;
};

QLabel* iconLabel(const QString& path, int side) {
    // The themed icon, else the kit's drawn sheet: never an empty slot.
    auto* icon = new QLabel;
    const qreal ratio = qApp->devicePixelRatio();
    // The bitmap is sized in device pixels but drawn in logical ones: side 22 at ratio 2 gives 44
    // by 44 pixels, and the ratio set next lets the painter keep using 22. Without it the icon
    // would look blurred on dense screens.
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new QPixmap holds undefined pixels, so it has to be cleared before an icon with
    // see-through parts is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    PictureDrawing::drawFileIcon(painter, QRectF(0, 0, side, side), path, false);
    // Painting is finished before the pixmap is handed to the label.
    painter.end();
    icon->setPixmap(picture);
    icon->setFixedSize(side, side);
    icon->setObjectName(QStringLiteral("fileIcon"));
    return icon;
}

} // namespace

// --- review state

DownloadTrashReviewState::DownloadTrashReviewState(std::vector<StaleDownloadItem> items) : initialItems(std::move(items)) {
    // Every file starts out included. The loop reads the member, because the parameter has already
    // been moved from.
    for (const StaleDownloadItem& item : initialItems) includedIDs.insert(item.id);
}

DownloadTrashReviewState::Row DownloadTrashReviewState::row(const QUuid& id) const {
    // Kept is tested first and wins over included. An id found in neither set is excluded, so that
    // state needs no set of its own.
    if (keptIDs.contains(id)) return Row::kept;
    return includedIDs.contains(id) ? Row::included : Row::excluded;
}

// Switches between included and excluded. On a kept row the checkbox withdraws the keep and puts
// the file back in the queue.
void DownloadTrashReviewState::toggleCheckbox(const QUuid& id) {
    switch (row(id)) {
    case Row::kept:
        keptIDs.remove(id);
        includedIDs.insert(id);
        break;
    case Row::included: includedIDs.remove(id); break;
    case Row::excluded: includedIDs.insert(id); break;
    }
}

// Taking back a keep always leads to included, even if the row was excluded before: excluded, then
// Keep twice, ends as included.
void DownloadTrashReviewState::toggleKeep(const QUuid& id) {
    if (row(id) == Row::kept) {
        keptIDs.remove(id);
        includedIDs.insert(id);
        return;
    }
    // Both sets change together so that an id is never in both.
    keptIDs.insert(id);
    includedIDs.remove(id);
}

// Walks initialItems rather than the id set, because a hash set has no stable order and the result
// should follow the order shown in the sheet.
std::vector<StaleDownloadItem> DownloadTrashReviewState::queuedItems() const {
    std::vector<StaleDownloadItem> list;
    for (const StaleDownloadItem& item : initialItems)
        if (includedIDs.contains(item.id) && !keptIDs.contains(item.id)) list.push_back(item);
    return list;
}

std::vector<StaleDownloadItem> DownloadTrashReviewState::keptItems() const {
    std::vector<StaleDownloadItem> list;
    for (const StaleDownloadItem& item : initialItems)
        if (keptIDs.contains(item.id)) list.push_back(item);
    return list;
}

int DownloadTrashReviewState::cautionCount(double now) const {
    int count = 0;
    // Counts queued files alone, so unchecking or keeping a file with a caution lowers the number,
    // and at zero the banner goes away.
    for (const StaleDownloadItem& item : queuedItems())
        if (item.cautionMessage(now)) ++count;
    return count;
}

std::int64_t DownloadTrashReviewState::queuedTotalBytes() const {
    std::int64_t bytes = 0;
    for (const StaleDownloadItem& item : queuedItems()) bytes += item.size;
    return bytes;
}

QString DownloadTrashReviewState::summary() const {
    // The count and the byte total both come from queuedItems(), so kept and excluded files affect
    // neither.
    const qsizetype count = qsizetype(queuedItems().size());
    const QString files = count == 1 ? localized(QStringLiteral("1 file")) : QStringLiteral("%1 files").arg(count);
    return files + QStringLiteral(" · ") + Formatters::byteCount(queuedTotalBytes()) + QStringLiteral(" · ")
           + localized(QStringLiteral("Moved to macOS Trash (recoverable)"));
}

QString DownloadTrashReviewState::cautionText(double now) const {
    const int count = cautionCount(now);
    // The empty text doubles as a signal: refresh() hides the banner when it gets one.
    if (count < 1) return {};
    if (count == 1)
        return localized(QStringLiteral(
            "1 item opened recently or not verified in /Applications. You can uncheck or mark Keep below."));
    // The number is joined in front of the translated text, which is why the key begins with a
    // space. The footer note is built the same way.
    return QString::number(count)
           + localized(QStringLiteral(" items opened recently or not verified in /Applications. You can uncheck or mark Keep below."));
}

QString DownloadTrashReviewState::footerNote() const {
    if (!keptIDs.isEmpty())
        return QString::number(keptIDs.size()) + localized(QStringLiteral(" will be ignored in future suggestions"));
    return localized(QStringLiteral("Items go to macOS Trash, never permanent deletion."));
}

QString DownloadTrashReviewState::confirmLabel() const {
    const qsizetype queued = qsizetype(queuedItems().size());
    // The keep wording appears only when nothing is queued. With 2 files queued and 1 kept the
    // button speaks of moving 2 to the trash, yet confirm() reports the kept file as well.
    if (queued == 0 && !keptIDs.isEmpty()) return QStringLiteral("Save Keep List (%1)").arg(keptIDs.size());
    return QStringLiteral("Move %1 to Trash (%2)").arg(queued).arg(Formatters::byteCount(queuedTotalBytes()));
}

bool DownloadTrashReviewState::confirmEnabled() const {
    // Keeping files is enough to confirm. With everything merely excluded there is nothing to do,
    // and the button is disabled.
    return !queuedItems().empty() || !keptIDs.isEmpty();
}

bool DownloadTrashReviewState::confirmIsDestructive() const {
    // Drives the button's colour in refresh(): red while something would be trashed, the accent
    // colour when only the keep list would be saved.
    return !queuedItems().empty();
}

// --- review sheet

DownloadTrashReviewSheet::DownloadTrashReviewSheet(std::vector<StaleDownloadItem> items, Handler onKeepAndExclude,
                                                   Handler onConfirmTrash, QWidget* parent)
    : QDialog(parent), m_state(std::move(items)), m_onKeep(std::move(onKeepAndExclude)),
      m_onTrash(std::move(onConfirmTrash)) {
    // Blocks input to the parent window and its ancestors, not to the application's other windows.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(localized(QStringLiteral("Review Files Before Moving to Trash")));
    setFixedWidth(540);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    headerRow->setSpacing(12);
    auto* symbol = new QLabel;
    symbol->setFixedSize(28, 28);
    {
        // 56 pixels at ratio 2 make a 28 by 28 logical picture, the size fixed for the label
        // above.
        QPixmap pixmap(56, 56);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A red disc with the trash symbol cut out in white.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ComponentPainter::color(SystemColors::red()));
        painter.drawEllipse(QRectF(0, 0, 28, 28));
        ComponentPainter::symbol(painter, QStringLiteral("trash"), QRectF(6, 6, 16, 16), 15, Qt::white);
        painter.end();
        symbol->setPixmap(pixmap);
    }
    headerRow->addWidget(symbol, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(label(localized(QStringLiteral("Review Files Before Moving to Trash")),
                            AppTypography::system(14.5, QFont::DemiBold), SystemColors::primary()));
    // Created empty, like the banner text, the note and the confirm button. refresh() fills them
    // at the end of the constructor and after each change.
    m_summary = label(QString(), AppTypography::metadata(), SystemColors::secondary());
    titles->addWidget(m_summary);
    headerRow->addLayout(titles, 1);
    column->addWidget(header);
    m_banner = new QWidget;
    // Makes the widget paint the background that its style sheet sets.
    m_banner->setAttribute(Qt::WA_StyledBackground);
    m_banner->setStyleSheet(QStringLiteral("background:%1;").arg(colorCss(SystemColors::orange(), 0.10)));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(14, 8, 14, 8);
    bannerRow->setSpacing(8);
    bannerRow->addWidget(label(QStringLiteral("⚠"), AppTypography::system(12), SystemColors::orange()));
    m_bannerText = label(QString(), AppTypography::system(11), SystemColors::primary(), 0.9);
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerText, 1);
    column->addWidget(m_banner);
    column->addWidget(divider());
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    // The layout is installed before setWidget(), as QScrollArea needs it to size and show the
    // content.
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(12, 12, 12, 12);
    m_rows->setSpacing(4);
    scroll->setWidget(list);
    // 46 per row plus the 24 of top and bottom margins, held between 160 and 340. Two files give
    // 116 and are raised to 160, five give 254, and ten give 484 and are cut to 340, where
    // scrolling takes over. The height is fixed here once, because the rows change state but not
    // number.
    const int rowsHeight = int(m_state.initialItems.size()) * 46 + 24;
    scroll->setFixedHeight(std::clamp(rowsHeight, 160, 340));
    column->addWidget(scroll);
    column->addWidget(divider());
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 14, 14, 14);
    m_note = label(QString(), AppTypography::system(11), SystemColors::secondary());
    m_note->setWordWrap(true);
    footerRow->addWidget(m_note, 1);
    auto* cancel = new QPushButton(localized(QStringLiteral("Cancel")));
    // Push buttons in a QDialog are auto-default, so Return could trigger one. Both footer buttons
    // and the Keep buttons switch this off, which leaves confirming to a deliberate click.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footerRow->addWidget(cancel);
    m_confirm = new QPushButton;
    m_confirm->setAutoDefault(false);
    connect(m_confirm, &QPushButton::clicked, this, &DownloadTrashReviewSheet::confirm);
    footerRow->addWidget(m_confirm);
    column->addWidget(footer);
    // Has to come last, since it writes to the labels, the button and the row layout created
    // above.
    refresh();
}

void DownloadTrashReviewSheet::toggleCheckbox(const QUuid& id) {
    m_state.toggleCheckbox(id);
    refresh();
}

void DownloadTrashReviewSheet::toggleKeep(const QUuid& id) {
    m_state.toggleKeep(id);
    refresh();
}

void DownloadTrashReviewSheet::confirm() {
    // Guards calls that do not come through the button, which is disabled in this state.
    if (!m_state.confirmEnabled()) return;
    // Both lists are taken before the dialog closes, and the handlers run after accept(). Kept
    // files are reported before queued ones, and a handler is called only if it is set and its
    // list has entries.
    const auto kept = m_state.keptItems();
    const auto queued = m_state.queuedItems();
    accept();
    if (!kept.empty() && m_onKeep) m_onKeep(kept);
    if (!queued.empty() && m_onTrash) m_onTrash(queued);
}

void DownloadTrashReviewSheet::refresh() {
    // Read once for the whole pass, so the banner's count and the cautions in the rows are judged
    // at the same moment.
    const double now = nowSeconds();
    m_summary->setText(m_state.summary());
    const QString caution = m_state.cautionText(now);
    m_banner->setVisible(!caution.isEmpty());
    m_bannerText->setText(caution);
    m_note->setText(m_state.footerNote());
    m_confirm->setText(m_state.confirmLabel());
    m_confirm->setEnabled(m_state.confirmEnabled());
    m_confirm->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border-radius:6px;padding:4px 12px;}"
                                            "QPushButton:disabled{background:%2;color:%3;}")
                                 .arg(colorCss(m_state.confirmIsDestructive() ? SystemColors::red() : SystemColors::accent()),
                                      colorCss(SystemColors::secondary(), 0.25), colorCss(SystemColors::secondary())));
    // The rows are rebuilt from scratch instead of updated. takeAt() passes ownership of the
    // layout item to the caller, and the widget is deleted separately because the item does not
    // own it. For the stretch left by the previous pass widget() is null, and deleting null does
    // nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Goes through the full initial list, so excluded and kept files stay on show and can be
    // brought back.
    for (const StaleDownloadItem& item : m_state.initialItems) {
        const auto state = m_state.row(item.id);
        const bool included = state == DownloadTrashReviewState::Row::included;
        const bool kept = state == DownloadTrashReviewState::Row::kept;
        // Rows that will not be trashed get a fainter fill, as a second cue next to the box and
        // the text colour.
        auto* row = new RowFrame(included ? 0.04 : 0.015);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 7, 12, 7);
        line->setSpacing(10);
        auto* box = new QToolButton;
        box->setAutoRaise(true);
        box->setText(included ? QStringLiteral("●") : QStringLiteral("○"));
        box->setStyleSheet(QStringLiteral("color:%1;border:none;font-size:14px;")
                               .arg(colorCss(included ? SystemColors::red() : SystemColors::secondary())));
        // The box shows just a drawn circle, so a screen reader needs the state in words.
        box->setAccessibleName(included ? localized(QStringLiteral("Included")) : localized(QStringLiteral("Excluded")));
        // The id is captured by value, because the loop's reference is gone by the time of a
        // click.
        connect(box, &QToolButton::clicked, this, [this, id = item.id] { toggleCheckbox(id); });
        line->addWidget(box);
        line->addWidget(iconLabel(item.url, 22));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QFont nameFont = AppTypography::system(12, QFont::Medium);
        // The strike-out marks kept files only. Excluded ones are merely greyed.
        nameFont.setStrikeOut(kept);
        // The mapping changes the displayed text alone; ids and the items passed to the handlers
        // keep the real name. Eliding in the middle leaves the file extension readable.
        auto* name = new ElidedLabel(m_shownName ? m_shownName(item.name) : item.name, nameFont, included ? SystemColors::primary() : SystemColors::secondary(), 1.0,
                                     Qt::ElideMiddle);
        texts->addWidget(name);
        auto* reasons = new QHBoxLayout;
        reasons->setSpacing(6);
        reasons->addWidget(label(localized(item.primaryReasonSummary()), AppTypography::system(11), SystemColors::secondary()));
        if (const auto message = item.cautionMessage(now))
            reasons->addWidget(label(QStringLiteral("· ") + localized(*message), AppTypography::system(11, QFont::Medium),
                                     SystemColors::orange()));
        reasons->addStretch(1);
        texts->addLayout(reasons);
        line->addLayout(texts, 1);
        auto* keep = new QPushButton(kept ? localized(QStringLiteral("Kept")) : localized(QStringLiteral("Keep")));
        keep->setToolTip(localized(QStringLiteral("Keep this file and ignore it in future suggestions")));
        keep->setFont(AppTypography::system(11, QFont::Medium));
        keep->setAutoDefault(false);
        keep->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:none;border-radius:9px;padding:3px 8px;}")
                                .arg(colorCss(kept ? SystemColors::accent() : SystemColors::secondary()),
                                     colorCss(kept ? SystemColors::accent() : SystemColors::primary(), kept ? 0.14 : 0.06)));
        connect(keep, &QPushButton::clicked, this, [this, id = item.id] { toggleKeep(id); });
        line->addWidget(keep);
        auto* size = label(item.formattedSize(), AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced),
                           SystemColors::secondary());
        // One width for all rows, with right alignment and a monospaced font, keeps the sizes in a
        // straight column.
        size->setFixedWidth(72);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(size);
        m_rows->addWidget(row);
    }
    // Takes up spare height, so that a few rows stay together at the top instead of spreading out.
    m_rows->addStretch(1);
}

// --- kept files sheet

void DownloadTrashReviewSheet::setShownName(std::function<QString(const QString&)> shownName) {
    m_shownName = std::move(shownName);
    // The constructor has already built the rows with the plain names, so they must be rebuilt for
    // the new mapping to show.
    refresh();
}

IgnoredDownloadsSheet::IgnoredDownloadsSheet(IgnoredDownloadsStore& store, std::function<void(const QString&)> onRestorePath,
                                             std::function<void()> onClearAll, QWidget* parent)
    : QDialog(parent), m_store(store), m_onRestorePath(std::move(onRestorePath)), m_onClearAll(std::move(onClearAll)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(localized(QStringLiteral("Kept & Ignored Downloads")));
    setFixedWidth(500);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(localized(QStringLiteral("Kept & Ignored Downloads")), AppTypography::system(14, QFont::DemiBold),
                            SystemColors::primary()));
    QLabel* subtitle = label(localized(QStringLiteral("These files are excluded from Forgotten Downloads cleanup suggestions.")),
                             AppTypography::system(11), SystemColors::secondary());
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    m_restoreAll = new QPushButton(localized(QStringLiteral("Restore All")));
    m_restoreAll->setAutoDefault(false);
    connect(m_restoreAll, &QPushButton::clicked, this, &IgnoredDownloadsSheet::restoreAll);
    headerRow->addWidget(m_restoreAll, 0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(divider());
    // A fixed place between the dividers whose content rebuild() exchanges, so the header and
    // footer stay as they are.
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body);
    column->addWidget(divider());
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 12, 12, 12);
    footerRow->addStretch(1);
    auto* done = new QPushButton(localized(QStringLiteral("Done")));
    // Return closes the sheet. Restore All and the row buttons give up auto-default so that they
    // cannot take that role.
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footerRow->addWidget(done);
    column->addWidget(footer);
    // rebuild() reads m_entries and not the store, so the list has to be loaded first.
    m_entries = m_store.allEntries();
    rebuild();
}

QString IgnoredDownloadsSheet::displayedPath(const QString& path, const QString& home) {
    // QString::replace() with an empty search text would insert the tilde around every character,
    // so an unknown home leaves the path unchanged. With home C:/Home, the path
    // C:/Home/Downloads/a.zip becomes ~/Downloads/a.zip.
    if (home.isEmpty()) return path;
    QString shown = path;
    return shown.replace(home, QStringLiteral("~"));
}

void IgnoredDownloadsSheet::showEvent(QShowEvent* event) {
    // Loads the entries again on showing, so changes made to the store since construction appear.
    // The rows are in place before the base class handles the event.
    m_entries = m_store.allEntries();
    rebuild();
    QDialog::showEvent(event);
}

void IgnoredDownloadsSheet::restore(const QString& path) {
    // The store is changed first, then the local copy and the rows, and the callback comes last,
    // when store and sheet already agree. The local copy is edited in place, so the other entries
    // keep their order.
    m_store.unignore(path);
    std::erase_if(m_entries, [&](const IgnoredDownloadEntry& entry) { return entry.standardizedPath == path; });
    rebuild();
    if (m_onRestorePath) m_onRestorePath(path);
}

void IgnoredDownloadsSheet::restoreAll() {
    // Same order as restore(), with one callback for the whole list instead of one per path.
    m_store.clearAll();
    m_entries.clear();
    rebuild();
    if (m_onClearAll) m_onClearAll();
}

void IgnoredDownloadsSheet::rebuild() {
    // With nothing to restore the button is hidden, not just disabled.
    m_restoreAll->setVisible(!m_entries.empty());
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Without entries the body gets a centred message in place of the scroll area. The stretch
    // before and after the lines keeps them in the middle of the height.
    if (m_entries.empty()) {
        auto* empty = new QWidget;
        empty->setMinimumHeight(200);
        auto* stack = new QVBoxLayout(empty);
        stack->setSpacing(8);
        stack->addStretch(1);
        for (QLabel* line : {label(QStringLiteral("✓"), AppTypography::system(28), SystemColors::secondary()),
                             label(localized(QStringLiteral("No Ignored Downloads")), AppTypography::system(13, QFont::Medium),
                                   SystemColors::primary()),
                             label(localized(QStringLiteral("Mark files as Keep to exclude them from future cleanup suggestions.")),
                                   AppTypography::system(11), SystemColors::secondary())}) {
            line->setAlignment(Qt::AlignHCenter);
            stack->addWidget(line);
        }
        stack->addStretch(1);
        m_bodyLayout->addWidget(empty);
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(4);
    const QString home = AppPaths::home();
    for (const IgnoredDownloadEntry& entry : m_entries) {
        auto* row = new RowFrame(0.03);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 6, 12, 6);
        line->setSpacing(10);
        line->addWidget(iconLabel(entry.standardizedPath, 20));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Both mappings are optional and are read while the rows are built, so one set after
        // construction takes effect at the next rebuild, such as the one on showing.
        texts->addWidget(new ElidedLabel(shownName ? shownName(entry.name) : entry.name, AppTypography::system(12, QFont::Medium),
                                         SystemColors::primary(), 1.0, Qt::ElideMiddle));
        // The home folder is shortened first, so shownPath receives the path with the tilde.
        const QString path = displayedPath(entry.standardizedPath, home);
        texts->addWidget(new ElidedLabel(shownPath ? shownPath(path) : path,
                                         AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced),
                                         SystemColors::secondary(), 1.0, Qt::ElideMiddle));
        line->addLayout(texts, 1);
        line->addWidget(label(entry.formattedSize(), AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced),
                              SystemColors::secondary()));
        auto* restoreButton = new QPushButton(localized(QStringLiteral("Restore")));
        restoreButton->setAutoDefault(false);
        // The captured path is the full one from the entry, not the displayed text, because
        // restore() compares it with standardizedPath and hands it to the store.
        connect(restoreButton, &QPushButton::clicked, this, [this, path = entry.standardizedPath] { restore(path); });
        line->addWidget(restoreButton);
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    // 48 per row plus 24 for the margins, held between 180 and 320: three entries give 168 and are
    // raised to 180, five give 264, seven give 360 and are cut to 320. As rebuild() runs after
    // each restore, the list shrinks along with its entries.
    scroll->setFixedHeight(std::clamp(int(m_entries.size()) * 48 + 24, 180, 320));
    m_bodyLayout->addWidget(scroll);
}
