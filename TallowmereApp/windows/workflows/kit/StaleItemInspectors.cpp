// See StaleItemInspectors.h.
#include "workflows/kit/StaleItemInspectors.h"

#include "appcore/GuiThread.h"
#include "cleanup/DownloadClassification.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "extract/FileMetadataExtractor.h"
#include "extract/OCR.h"
#include "components/FileManagerReveal.h"
#include "components/PictureDrawing.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/InlineFilePreview.h"
#include "search/ApplicationCatalog.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGraphicsBlurEffect>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <mutex>

using StringTable::localized;

namespace {

// HexArgb writes the colour as #AARRGGBB, a form Qt style sheets read, so the transparency
// survives: half-transparent black becomes #80000000. The plain name() would drop the alpha.
QString css(const TokenColor& color, double opacity = 1.0) {
    return ComponentPainter::color(color, opacity).name(QColor::HexArgb);
}

// One logical pixel high, as wide as the column. WA_StyledBackground makes the bare widget paint
// the background its style sheet sets. It has no parent here; the layout it is added to gives it
// one.
QWidget* rule() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(css(SystemColors::separator())));
    return line;
}

// The value is shown as passed, so callers translate it first. The transparent background keeps
// whatever lies behind the label visible.
QLabel* text(const QString& value, const QFont& font, const TokenColor& color) {
    auto* made = new QLabel(value);
    made->setFont(font);
    made->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(css(color)));
    return made;
}

// Draws at twice the logical size for sharp edges on dense screens: a side of 12 gives 24 by 24
// pixels that still lay out as 12 by 12.
QPixmap symbolPixmap(const QString& name, double side, const QColor& color) {
    QPixmap pixmap(int(side * 2), int(side * 2));
    pixmap.setDevicePixelRatio(2);
    // A new pixmap's contents are undefined, so it has to be cleared before anything is drawn on
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the pixel ratio set, the painter works in logical units. The rectangle is therefore
    // side by side, not twice that.
    ComponentPainter::symbol(painter, name, QRectF(0, 0, side, side), side, color);
    return pixmap;
}

// A capsule button of the action row: a symbol and an optional title.
QToolButton* capsule(const QString& symbol, const QString& title, const QColor& color, const QString& help,
                     std::function<void()> action) {
    auto* button = new QToolButton;
    button->setIcon(QIcon(symbolPixmap(symbol, 12, color)));
    button->setToolTip(help);
    // A button that shows only a symbol has no text for a screen reader, so its tooltip stands in
    // as the accessible name.
    button->setAccessibleName(title.isEmpty() ? help : title);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(28);
    // Without a title the button is 28 by 28, and the style sheet's radius of 14 makes it a
    // circle. With a title it stretches to take the row's spare width.
    if (title.isEmpty()) button->setFixedWidth(28);
    else {
        button->setText(title);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    button->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:14px;color:%2;"
                                         "font-weight:600;font-size:12px;padding:0 8px;}")
                              .arg(css(Tokens::tokenCapsule()), color.name()));
    // The button owns its copy of the action, so it works however long the caller's own lives. An
    // empty action makes the click do nothing; calling an empty std::function would throw.
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}

// The label comes in as an untranslated key and is translated here, which lets callers compare it
// with plain strings such as "Where". The value is used as given, in the tooltip and the
// accessible name too, so a caller that masks text must do it before this call.
QWidget* infoRow(const QString& label, const QString& value) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* name = text(localized(label), AppTypography::caption(), SystemColors::secondary());
    // One fixed width for the label in each row lines the values up in a column.
    name->setFixedWidth(82);
    line->addWidget(name);
    auto* shown = new ElidedLabel(value, AppTypography::caption(), SystemColors::primary(), 1.0, Qt::ElideMiddle);
    shown->setToolTip(value);
    line->addWidget(shown, 1);
    row->setAccessibleName(localized(label) + QStringLiteral(": ") + value);
    return row;
}

// With a home of /home/u, the path /home/u/Downloads is shown as ~/Downloads. The check for an
// empty home matters: QString::replace with an empty search text would put a tilde around every
// character.
QString homeTilde(const QString& path) {
    QString shown = path;
    const QString home = AppPaths::home();
    return home.isEmpty() ? shown : shown.replace(home, QStringLiteral("~"));
}

// Applies the host's masking to a name or path. No mask means the text is shown as it is; calling
// an empty std::function would throw.
QString shown(const std::function<QString(const QString&)>& mask, const QString& text) {
    return mask ? mask(text) : text;
}

// Under the shield the preview area is blurred past reading; the blur stays
// inside the preview's own area (a holder clips its spread). Returns what
// goes into the column.
QWidget* shielded(QWidget* preview, bool blur) {
    // Unblurred, the preview itself goes into the column, with no holder around it.
    if (!blur) return preview;
    // The preview must already have its fixed height when it gets here, because both the blur
    // radius and the holder's height are read from it.
    auto* effect = new QGraphicsBlurEffect(preview);
    // Stronger on a taller preview, so large text does not stay legible.
    effect->setBlurRadius(std::max(18.0, preview->height() / 8.0));
    effect->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    // The preview takes ownership of the effect, so the two are deleted together.
    preview->setGraphicsEffect(effect);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("staleInspectorShieldedPreview"));
    holder->setFixedHeight(preview->height());
    auto* fill = new QVBoxLayout(holder);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(preview);
    return holder;
}

void openFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Empties a layout, nested layouts and their widgets included (deleting a
// layout leaves its widgets behind, shown where they were).
void clear(QLayout* column) {
    // takeAt hands the item over to the caller and closes the gap, so index 0 is the next one each
    // time until the layout is empty and null ends the loop.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater leaves the widget alive until control returns to the event loop, so it
            // is hidden at once to keep it from showing among its replacements. A direct delete
            // would be wrong when a click on one of these widgets leads to the rebuild, as the
            // button must outlast its own signal.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* nested = item->layout()) {
            // A nested layout is emptied before it is deleted, as its widgets belong to the
            // inspector and not to the layout.
            clear(nested);
        }
        // For a widget this frees only the wrapper item, for a nested layout the layout itself,
        // and for a spacer the stretch.
        delete item;
    }
}

// The file's icon centred in an area that takes a double click.
class IconArea : public QWidget {
public:
    // The icon is fetched once here and not on each paint. The width is left to the layout; only
    // the height is fixed.
    IconArea(const QString& path, int height, std::function<void()> onDoubleClick)
        : m_icon(PictureDrawing::fileIcon(path, false)), m_onDoubleClick(std::move(onDoubleClick)) {
        setFixedHeight(height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An 88 by 88 square around the centre: in an area 300 wide and 120 high it starts at 106,
        // 16.
        const QRect square(width() / 2 - 44, height() / 2 - 44, 88, 88);
        painter.setBrush(QColor(0, 0, 0, 46));
        painter.setPen(Qt::NoPen);
        // The soft shadow, drawn first so the icon lies over it. The margins leave a 72 by 72
        // square whose centre is 3 below the icon's, so it shows mainly under the lower edge.
        painter.drawRoundedRect(square.adjusted(8, 11, -8, -5), 10, 10);
        m_icon.paint(&painter, square);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (m_onDoubleClick) m_onDoubleClick();
    }

private:
    QIcon m_icon;
    std::function<void()> m_onDoubleClick;
};

// The folder chip: a folder symbol and the folder's path, cut in the
// middle when it does not fit; a click reveals the file.
class FolderChip : public QWidget {
public:
    FolderChip(const QString& folder, std::function<void()> onClick) : m_onClick(std::move(onClick)) {
        setObjectName(QStringLiteral("staleInspectorFolderChip"));
        // Ignored lets the layout make the chip narrower than its text, which is what makes the
        // label elide; otherwise a long path would widen the panel.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(folder);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(4);
        auto* icon = new QLabel;
        icon->setPixmap(symbolPixmap(QStringLiteral("folder"), 10, ComponentPainter::color(SystemColors::secondary())));
        line->addWidget(icon);
        m_label = new ElidedLabel(folder, AppTypography::system(11), SystemColors::secondary(), 1.0, Qt::ElideMiddle);
        line->addWidget(m_label, 1);
    }
    ElidedLabel* label() const { return m_label; }

protected:
    // Acts on release and only if the pointer is still over the chip, so a press can be taken back
    // by dragging off it. Other buttons do nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick) m_onClick();
    }

private:
    ElidedLabel* m_label;
    std::function<void()> m_onClick;
};

} // namespace

// --- screenshots

ScreenshotItemInspector::ScreenshotItemInspector(Content content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)) {
    // Takes the host's width; long texts elide instead of widening it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    // The default recogniser runs on a pool thread, so it captures nothing of the widget. It puts
    // each text block on its own line; an image without text gives an empty string, for which
    // rebuild shows no text section. It has to be set before startRecognition, which copies it.
    recognize = [](const QString& path) {
        QStringList lines;
        for (const auto& block : OCR::blocksOfImageAt(path)) lines << block.text;
        return lines.join(QLatin1Char('\n')).trimmed();
    };
    // The panel is built first without any text, so it can be seen while recognition runs; the
    // result causes a second rebuild.
    rebuild();
    startRecognition();
}

void ScreenshotItemInspector::setContent(Content content) {
    // Compared before the move below overwrites the old item. With the same id, as after a change
    // of selection or shield, the recognised text stays and the image is not read again; a run
    // still under way can also land.
    const bool other = content.item.id != m_content.item.id;
    m_content = std::move(content);
    if (other) {
        // Never one screenshot's text beside another.
        m_text.clear();
        m_textFor = -1;
    }
    rebuild();
    if (other) startRecognition();
}

// The home folder is a parameter, so the result depends on the arguments alone. With a home of
// /home/u, /home/u/Pictures/a.png gives ~/Pictures; an empty home leaves the folder's full path.
QString ScreenshotItemInspector::folderChipText(const QString& path, const QString& home) {
    QString folder = QFileInfo(path).path();
    return home.isEmpty() ? folder : folder.replace(home, QStringLiteral("~"));
}

// Labels are returned as untranslated keys: rebuild looks for "Where" among them to mask its
// value, and infoRow translates them. For /home/u/Pictures/a.png the kind is "Screenshot (PNG)"
// and "Where" is just "Pictures", the last folder's name.
std::vector<std::pair<QString, QString>> ScreenshotItemInspector::informationRows(const StaleScreenshotItem& item) {
    const QFileInfo info(item.path);
    std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("Added"), Formatters::abbreviatedDate(item.modified) + QStringLiteral(", ")
                                      + QLocale().toString(QDateTime::fromSecsSinceEpoch(qint64(item.modified)).time(), QLocale::ShortFormat)},
        {QStringLiteral("Kind"), QStringLiteral("Screenshot (") + info.suffix().toUpper() + QStringLiteral(")")},
        {QStringLiteral("Size"), item.formattedSize()},
        {QStringLiteral("Where"), QFileInfo(info.path()).fileName()},
    };
    // This row is there only for a screenshot marked as holding financial text, so the number of
    // rows varies.
    if (item.hasFinancialText) rows.emplace_back(QStringLiteral("Protection"), QStringLiteral("Receipt / Tax Document"));
    return rows;
}

// Reads the image's text on the pool and brings it back to the GUI thread. Each start takes a new
// run number, which outdates the runs before it; those are not stopped, their results are just
// dropped when they arrive.
void ScreenshotItemInspector::startRecognition() {
    const int run = ++m_run;
    const std::int64_t id = m_content.item.id;
    const QString path = m_content.item.path;
    // The widget may be deleted while the work runs, and this pointer then turns null. The worker
    // only passes it along; it is tested and used on the GUI thread, where the widget lives.
    QPointer<ScreenshotItemInspector> guard = this;
    // A copy, so the pool thread does not reach into the widget for its member.
    auto work = recognize;
    QThreadPool::globalInstance()->start([guard, run, id, path, work] {
        const QString found = work ? work(path) : QString();
        GuiThread::post(
            [guard, run, id, found] {
                // If screenshot A starts run 1 and the user moves on to B, run 2 is the current
                // one and A's late text stops here. The null test must come first, as the others
                // read through the pointer.
                if (!guard || guard->m_run != run || guard->m_content.item.id != id) return;
                guard->m_text = found;
                // Set together with the text, because rebuild shows the text only while this id is
                // the shown item's.
                guard->m_textFor = id;
                guard->rebuild();
            });
    });
}

// Drops all the widgets and makes them anew from m_content and the recognised text. State kept in
// a child widget, such as a scroll position, does not survive, so whatever must last belongs in
// the members. GUI thread only.
void ScreenshotItemInspector::rebuild() {
    clear(m_column);
    const StaleScreenshotItem& item = m_content.item;
    const double height = m_content.previewHeight.value_or(compactPreviewHeight);
    QWidget* preview = InlineFilePreview::make(item.path, !m_content.previewHeight.has_value(), m_content.onQuickLook);
    // Must come before shielded, which reads the height for its blur and its holder.
    preview->setFixedHeight(int(height));
    m_column->addWidget(shielded(preview, m_content.blurPreview));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // The masked name is used for the tooltip as well, so hovering does not bring out the real
    // one.
    const QString shownName = shown(m_content.shownName, item.name());
    auto* name = new ElidedLabel(shownName, AppTypography::system(13, QFont::DemiBold), SystemColors::primary(), 1.0,
                                 Qt::ElideMiddle);
    name->setToolTip(shownName);
    titles->addWidget(name);
    titles->addWidget(text(localized(QStringLiteral("Screenshot · ")) + item.formattedSize(),
                           AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced), SystemColors::secondary()));
    m_column->addLayout(titles);
    // The buttons' actions hold this copy. item only refers into m_content, which the next
    // setContent replaces.
    const QString path = item.path;
    // The chip shows the masked folder, but a click reveals the real path.
    auto* chip = new FolderChip(shown(m_content.shownPath, folderChipText(path, AppPaths::home())),
                                [path] { FileManagerReveal::show({path}); });
    chip->setToolTip(localized(QStringLiteral("Reveal in Finder (⌘↩)")));
    m_column->addWidget(chip);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    const QColor primary = ComponentPainter::color(SystemColors::primary());
    const QColor secondary = ComponentPainter::color(SystemColors::secondary());
    actions->addWidget(capsule(QStringLiteral("arrow.up.forward.app"), localized(QStringLiteral("Open")), primary,
                               localized(QStringLiteral("Open in default application (↩)")), [path] { openFile(path); }));
    actions->addWidget(capsule(QStringLiteral("eye"), {}, primary, localized(QStringLiteral("Quick Look (Space)")),
                               m_content.onQuickLook));
    actions->addWidget(capsule(QStringLiteral("folder"), {}, primary, localized(QStringLiteral("Reveal in Finder (⌘↩)")),
                               [path] { FileManagerReveal::show({path}); }));
    actions->addWidget(capsule(QStringLiteral("shield.slash"), {}, secondary,
                               localized(QStringLiteral("Exclude from future cleanup scans")), m_content.onWhitelist));
    actions->addWidget(capsule(m_content.isSelected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), {},
                               m_content.isSelected ? ComponentPainter::color(SystemColors::accent()) : secondary,
                               m_content.isSelected ? localized(QStringLiteral("Deselect (X)"))
                                                    : localized(QStringLiteral("Select for batch action (X)")),
                               m_content.onToggleSelected));
    m_column->addLayout(actions);
    m_column->addWidget(rule());
    auto* information = new QVBoxLayout;
    information->setSpacing(6);
    information->addWidget(text(localized(QStringLiteral("Information")), AppTypography::system(11, QFont::DemiBold),
                                Tokens::tokenTextSection()));
    // Only the "Where" value is a path, so it alone goes through the path mask. The comparison
    // works because the labels are still untranslated here.
    for (const auto& [label, value] : informationRows(item))
        information->addWidget(infoRow(label, label == QStringLiteral("Where") ? shown(m_content.shownPath, value) : value));
    m_column->addLayout(information);
    // The recognised text would tell what the blurred preview hides.
    if (!m_text.isEmpty() && m_textFor == item.id && !m_content.blurPreview) {
        m_column->addWidget(rule());
        auto* header = new QHBoxLayout;
        header->addWidget(text(localized(QStringLiteral("Recognized Text")), AppTypography::system(11, QFont::DemiBold),
                               Tokens::tokenTextSection()));
        header->addStretch(1);
        auto* copy = new QPushButton(localized(QStringLiteral("Copy All")));
        copy->setFlat(true);
        copy->setFont(AppTypography::system(11, QFont::Medium));
        copy->setStyleSheet(QStringLiteral("QPushButton{border:none;color:%1;}").arg(css(SystemColors::accent())));
        // Each button copies the text it was built with. Inside this block the name hides the
        // masking function of the same name.
        const QString shown = m_text;
        connect(copy, &QPushButton::clicked, this, [shown] {
            // The shield's state is asked for at the click, so a shield switched on after the
            // panel was built still counts.
            SafeClipboard::copy(shown, PrivacyShieldStore::shared().isActive());
            ToastManager::shared().show(QStringLiteral("Text copied to clipboard"), QStringLiteral("doc.on.doc"));
        });
        header->addWidget(copy);
        m_column->addLayout(header);
        auto* box = new QPlainTextEdit(m_text);
        box->setReadOnly(true);
        box->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced));
        box->setMaximumHeight(110);
        box->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;border:none;border-radius:6px;padding:8px;}")
                               .arg(css(SystemColors::primary(), 0.04)));
        m_column->addWidget(box);
    }
    // Takes up the spare height, so the sections stay together at the top of a tall panel.
    m_column->addStretch(1);
}

// --- downloads

DownloadItemInspector::LookupServices DownloadItemInspector::standardLookups() {
    LookupServices services;
    services.checkInstallation = [](const QString& path) {
        return AppInstallationChecker::shared().checkInstallation(path, ApplicationCatalog::shared().applications(false));
    };
    services.downloadSource = [](const QString& path) { return AppInstallationChecker::fetchDownloadSource(path); };
    services.peekZip = [](const QString& path, int maxEntries) {
        return AppInstallationChecker::peekZipArchive(path, maxEntries);
    };
    services.metadata = [](const QString& path) { return FileMetadataExtractor::extract(path, FileKinds::classify(path)); };
    return services;
}

DownloadItemInspector::DownloadItemInspector(Content content, QWidget* parent)
    : DownloadItemInspector(std::move(content), standardLookups(), parent) {}

// Takes the lookups from outside; one left empty is skipped. m_services has to be in place before
// startLookups runs, and the panel is built before that call so the file's own facts show without
// waiting.
DownloadItemInspector::DownloadItemInspector(Content content, LookupServices services, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_services(std::move(services)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    rebuild();
    startLookups();
}

void DownloadItemInspector::setContent(Content content) {
    // Compared before the move replaces the old item. The same id keeps the facts already found
    // and starts no new lookups; another id drops them first, so the rebuild does not show the
    // last file's facts under this one's name.
    const bool other = content.item.id != m_content.item.id;
    m_content = std::move(content);
    if (other) m_lookups.reset();
    rebuild();
    if (other) startLookups();
}

bool DownloadItemInspector::checksInstallation(const StaleDownloadItem& item) {
    return item.category == DownloadStaleCategory::installer;
}

// The suffix is lowered first, so ARCHIVE.ZIP counts too. Other kinds of archive are not opened,
// and get no "Contents" row.
bool DownloadItemInspector::peeksZip(const StaleDownloadItem& item) {
    return item.category == DownloadStaleCategory::archive && QFileInfo(item.url).suffix().toLower() == QStringLiteral("zip");
}

void DownloadItemInspector::startLookups() {
    // One run per item shown: the four lookups at once on the pool; the run
    // lands only while it is still the latest and its item is still shown.
    const int run = ++m_run;
    const StaleDownloadItem item = m_content.item;
    // Shared by one run's jobs and the closing call on the GUI thread. The lock guards both the
    // findings and the count, and the shared pointer keeps them alive until the last holder is
    // done, even if the inspector is gone by then.
    struct Gathering {
        std::mutex lock;
        Lookups found;
        int waiting = 0;
    };
    auto gathering = std::make_shared<Gathering>();
    QPointer<DownloadItemInspector> guard = this;
    const QUuid id = item.id;
    // Hands the run's findings to the GUI thread in one go, so the panel is rebuilt once per run
    // and not once per lookup. The pool threads only carry the guard pointer; it is read inside
    // the posted call.
    const auto land = [guard, run, id, gathering] {
        GuiThread::post(
            [guard, run, id, gathering] {
                if (!guard || guard->m_run != run || guard->m_content.item.id != id) return;
                std::lock_guard<std::mutex> hold(gathering->lock);
                guard->m_lookups = gathering->found;
                guard->rebuild();
            });
    };
    std::vector<std::function<void(Lookups&)>> work;
    const QString path = item.url;
    if (checksInstallation(item) && m_services.checkInstallation)
        work.push_back([services = m_services, path](Lookups& into) {
            const AppInstallationStatus status = services.checkInstallation(path);
            into.appStatus = status;
        });
    if (m_services.downloadSource)
        work.push_back([services = m_services, path](Lookups& into) { into.provenanceURL = services.downloadSource(path); });
    // The zip is asked for at most 5 entries; the "Contents" row uses only the archive's total
    // count.
    if (peeksZip(item) && m_services.peekZip)
        work.push_back([services = m_services, path](Lookups& into) { into.archivePeek = services.peekZip(path, 5); });
    if (m_services.metadata)
        work.push_back([services = m_services, path](Lookups& into) { into.metadata = services.metadata(path); });
    // With nothing to look up, no job would ever count down to zero, so the empty result is landed
    // here. m_lookups is then set but holds no facts.
    if (work.empty()) return land();
    // The full count is set before any job starts. Counting up while starting them would let a
    // quick first job reach zero and land before the others had begun.
    gathering->waiting = int(work.size());
    for (auto& each : work)
        QThreadPool::globalInstance()->start([gathering, each = std::move(each), land] {
            // The slow lookup fills a local value outside the lock, so the jobs really run side by
            // side; only the short merge below is held to one at a time.
            Lookups mine;
            each(mine);
            bool last = false;
            {
                std::lock_guard<std::mutex> hold(gathering->lock);
                // Each job fills just its own field, so a field is copied only when it is set;
                // copying the whole value would wipe what the other jobs have found.
                if (mine.appStatus) gathering->found.appStatus = mine.appStatus;
                if (mine.provenanceURL) gathering->found.provenanceURL = mine.provenanceURL;
                if (mine.archivePeek) gathering->found.archivePeek = mine.archivePeek;
                if (mine.metadata) gathering->found.metadata = mine.metadata;
                // With three jobs the count goes 2, 1, 0, and only the job that brings it to 0
                // sees true. Lowering and testing under the same lock is what makes that exactly
                // one job, whichever finishes last.
                last = --gathering->waiting == 0;
            }
            // Called once the lock is released, as the landing takes the same lock.
            if (last) land();
        });
}

// The download source found by its own lookup wins; the first entry of the file's metadata is the
// fallback. rebuild calls this too, so the link its menu copies is the one the "From" row was made
// from.
std::optional<QString> DownloadItemInspector::downloadLink(const Lookups& lookups) {
    if (lookups.provenanceURL) return lookups.provenanceURL;
    if (lookups.metadata && lookups.metadata->whereFroms && !lookups.metadata->whereFroms->isEmpty())
        return lookups.metadata->whereFroms->front();
    return std::nullopt;
}

// Shortens a link for display: the host if it has one, otherwise the last part of its path.
// Nothing is returned for blank text, a link that strict parsing rejects or one without a scheme,
// and factRows then leaves out the "From" row.
std::optional<QString> DownloadItemInspector::linkShownText(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (link.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    if (!url.host().isEmpty()) return url.host();
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')) && path.size() > 1) path.chop(1);
    // A path of /a/b/ has lost its end slash by now and gives "b". Without any slash lastIndexOf
    // is -1, so the cut starts at 0 and the whole path is kept.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void DownloadItemInspector::copyDownloadLink(const QString& link) {
    // Plain text, without the shield's markers.
    SafeClipboard::copy(link, false);
    ToastManager::shared().show(localized(QStringLiteral("Download link copied")), QStringLiteral("link"));
}

// Chooses between a content preview and the plain file icon. The suffix is a second chance for
// files in other categories: a PDF that is not classed as a document still gets a preview.
bool DownloadItemInspector::isRichMedia(const StaleDownloadItem& item) {
    if (item.category == DownloadStaleCategory::document || item.category == DownloadStaleCategory::media) return true;
    static const QStringList extensions{"pdf", "png", "jpg", "jpeg", "webp", "gif", "heic", "mov", "mp4", "txt", "md"};
    return extensions.contains(QFileInfo(item.url).suffix().toLower());
}

std::vector<std::pair<QString, QString>> DownloadItemInspector::factRows(const StaleDownloadItem& item, double,
                                                                         const Lookups* lookups) {
    // These five rows are there for every item. Labels stay untranslated for the comparisons in
    // rebuild, while values made of words are translated here, because infoRow shows a value as it
    // stands.
    std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("Size"), item.formattedSize()},
        {QStringLiteral("Kind"), localized(DownloadClassification::toText(item.category))},
        {QStringLiteral("Added"), Formatters::abbreviatedDate(item.dateAdded)},
        {QStringLiteral("Last Opened"), localized(item.formattedLastOpened())},
        {QStringLiteral("Where"), homeTilde(QFileInfo(item.url).path())},
    };
    // Null means the lookups have not landed yet, so the panel starts with the basic rows and
    // grows when they do.
    if (!lookups) return rows;
    // Needs both the installed flag and a name. The version is added after a space only if known:
    // "Name 2.1", or just "Name".
    if (const auto& status = lookups->appStatus; status && status->isInstalled && status->appName)
        rows.emplace_back(QStringLiteral("Installed"),
                          *status->appName + (status->installedVersion ? QStringLiteral(" ") + *status->installedVersion : QString()));
    if (const auto link = downloadLink(*lookups))
        if (const auto shownLink = linkShownText(*link)) rows.emplace_back(QStringLiteral("From"), *shownLink);
    if (lookups->archivePeek)
        rows.emplace_back(QStringLiteral("Contents"),
                          lookups->archivePeek->totalFiles == 1
                              ? localized(QStringLiteral("1 file"))
                              : StringTable::formatted(QStringLiteral("%lld files"), {qint64(lookups->archivePeek->totalFiles)}));
    if (const auto& metadata = lookups->metadata) {
        // Both sides must be known, as one alone would make no sense as dimensions.
        if (metadata->pixelWidth && metadata->pixelHeight)
            rows.emplace_back(QStringLiteral("Dimensions"),
                              QStringLiteral("%1 × %2").arg(*metadata->pixelWidth).arg(*metadata->pixelHeight));
        if (metadata->formattedDuration) rows.emplace_back(QStringLiteral("Duration"), *metadata->formattedDuration);
        if (metadata->pageCount) rows.emplace_back(QStringLiteral("Pages"), QString::number(*metadata->pageCount));
    }
    return rows;
}

// Builds the whole panel again from m_content and whatever lookups have landed, so it can be
// called at any time on the GUI thread. The child widgets are replaced each time, and nothing may
// keep a pointer to one across this call.
void DownloadItemInspector::rebuild() {
    clear(m_column);
    const StaleDownloadItem& item = m_content.item;
    if (isRichMedia(item)) {
        QWidget* preview = InlineFilePreview::make(item.url, !m_content.previewHeight.has_value(), m_content.onQuickLook);
        preview->setFixedHeight(int(m_content.previewHeight.value_or(compactPreviewHeight)));
        m_column->addWidget(shielded(preview, m_content.blurPreview));
    } else {
        m_column->addWidget(new IconArea(item.url, int(m_content.previewHeight.value_or(120)), m_content.onQuickLook));
    }
    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    const QString shownName = shown(m_content.shownName, item.name);
    auto* name = new QLabel(shownName);
    name->setFont(AppTypography::system(13, QFont::DemiBold));
    name->setWordWrap(true);
    // Leaves room for two lines and 2 pixels more: with a line spacing of 16 that is 34. A longer
    // name is cut off there, and the tooltip has it in full.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    name->setToolTip(shownName);
    heading->addWidget(name);
    // Indexed by the reason's enum value, so the order here must follow the enum's. A new reason
    // needs its symbol at the same position, or the lookup below reads the wrong entry or runs
    // past the end.
    static const std::vector<QString> reasonSymbols{"checkmark.app.fill", "folder.badge.minus", "doc.on.doc", "eye.slash",
                                                    "externaldrive.badge.minus", "clock.arrow.circlepath"};
    const auto reason = item.primaryReason();
    auto* reasonRow = new QHBoxLayout;
    reasonRow->setSpacing(6);
    auto* reasonIcon = new QLabel;
    // An item without a primary reason has no index to use and gets the clock.
    reasonIcon->setPixmap(symbolPixmap(reason ? reasonSymbols[std::size_t(*reason)] : QStringLiteral("clock"), 12,
                                       ComponentPainter::color(SystemColors::secondary())));
    reasonRow->addWidget(reasonIcon);
    reasonRow->addWidget(text(localized(item.primaryReasonSummary()), AppTypography::system(12), SystemColors::secondary()), 1);
    heading->addLayout(reasonRow);
    // Seconds since 1970 with the milliseconds as a fraction, read once so that the whole rebuild
    // works with the same moment.
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    if (const auto caution = item.cautionMessage(now)) {
        auto* cautionRow = new QHBoxLayout;
        cautionRow->setSpacing(6);
        auto* icon = new QLabel;
        icon->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), 12,
                                     ComponentPainter::color(SystemColors::orange())));
        cautionRow->addWidget(icon);
        cautionRow->addWidget(text(localized(*caution), AppTypography::system(12), SystemColors::primary()), 1);
        heading->addLayout(cautionRow);
    }
    m_column->addLayout(heading);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* keep = new QPushButton(item.isIgnored ? localized(QStringLiteral("Suggest Again")) : localized(QStringLiteral("Keep")));
    keep->setToolTip(item.isIgnored ? localized(QStringLiteral("Show this file in suggestions again"))
                                    : localized(QStringLiteral("Keep this file and stop suggesting it (K)")));
    keep->setFocusPolicy(Qt::NoFocus);
    // The action is copied into the button, which does not look at m_content when clicked. A
    // changed action therefore takes effect through the rebuild that setContent does.
    connect(keep, &QPushButton::clicked, this, [action = m_content.onKeepIgnore] {
        if (action) action();
    });
    auto* trash = new QPushButton(localized(QStringLiteral("Move to Trash…")));
    trash->setToolTip(localized(QStringLiteral("Review, then move to Trash (⌘⌫)")));
    trash->setFocusPolicy(Qt::NoFocus);
    trash->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(css(SystemColors::red())));
    connect(trash, &QPushButton::clicked, this, [action = m_content.onTrashNow] {
        if (action) action();
    });
    // The two share the row whatever their titles' widths.
    keep->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    trash->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    first->addWidget(keep, 1);
    first->addWidget(trash, 1);
    m_column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    second->addStretch(1);
    const QString path = item.url;
    // Makes one text button and adds it to the row. It captures the locals by reference, which
    // holds because it is called only within this method; the click handler, which lives on, owns
    // its action.
    const auto link = [&](const QString& title, const QString& help, std::function<void()> action) {
        auto* button = new QPushButton(localized(title));
        button->setFlat(true);
        button->setFont(AppTypography::system(11));
        button->setToolTip(localized(help));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:0;color:%1;}").arg(css(SystemColors::accent())));
        connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
            if (action) action();
        });
        second->addWidget(button);
    };
    link(QStringLiteral("Open"), QStringLiteral("Open with the default app (↩)"), [path] { openFile(path); });
    link(QStringLiteral("Quick Look"), QStringLiteral("Quick Look (Space)"), m_content.onQuickLook);
    link(QStringLiteral("Show in Finder"), QStringLiteral("Show in Finder (⌘↩)"), [path] { FileManagerReveal::show({path}); });
    second->addStretch(1);
    m_column->addLayout(second);
    m_column->addWidget(rule());
    auto* facts = new QVBoxLayout;
    facts->setSpacing(6);
    // The row shows only a shortened link, so the full one is worked out again here for the menu.
    const std::optional<QString> sourceLink = m_lookups ? downloadLink(*m_lookups) : std::nullopt;
    // Before the lookups land, null is passed and only the basic rows come back.
    for (const auto& [label, value] : factRows(item, now, m_lookups ? &*m_lookups : nullptr)) {
        QWidget* row = infoRow(label, label == QStringLiteral("Where") ? shown(m_content.shownPath, value) : value);
        if (label == QStringLiteral("From") && sourceLink) {
            // The row's one menu entry copies the whole link.
            row->setObjectName(QStringLiteral("staleInspectorFromRow"));
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            // The handler keeps its own copy of the link, so it does not depend on m_lookups,
            // which the next item resets. The row is the receiver, so the connection ends with it
            // at the next rebuild.
            connect(row, &QWidget::customContextMenuRequested, row, [row, whole = *sourceLink](const QPoint& at) {
                QMenu menu(row);
                menu.addAction(localized(QStringLiteral("Copy Download Link")), row, [whole] { copyDownloadLink(whole); });
                // The position arrives in the row's coordinates and exec wants the screen's. exec
                // returns only when the menu closes, which is why the menu can live on the stack.
                menu.exec(row->mapToGlobal(at));
            });
        }
        facts->addWidget(row);
    }
    m_column->addLayout(facts);
    m_column->addStretch(1);
}
