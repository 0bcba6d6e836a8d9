// The preview picture of one result.
#include "previews/PreviewPicture.h"

#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/Thumbnails.h"
#include "appcore/DebugLogSwitches.h"
#include "extract/OCR.h"
#include "extract/libraries/PdfDocument.h"
#include "previews/OCRHighlightOverlay.h"
#include "components/FileDragSource.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/AudioMoment.h"
#include "previewrender/CodeLines.h"
#include "components/PlatformFlags.h"
#include "prefs/CoreNotifications.h"
#include "previews/CheckerboardPattern.h"
#include "previews/PDFPreviewState.h"
#include "previews/Passage.h"
#include "previews/PreviewCornerControls.h"
#include "previews/PreviewPageBar.h"
#include "previews/PreviewSheets.h"
#include "previewrender/Previews.h"
#include "previews/VideoStillControls.h"
#include "appcore/AppLog.h"
#include "appcore/StudioNotifications.h"

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The preview the user revealed while the shield is on. The host builds a
// new picture on every redraw, so the reveal outlives the view: it holds
// while the same row and moment are shown with the shield on, and ends with
// a picture of another row or one built with the shield off.
QString& revealedKey() {
    // One key for the whole process, so only one reveal is remembered: revealing a second row's
    // preview forgets the first.
    static QString key;
    return key;
}

bool isPicture(FileKind kind) { return kind == FileKind::screenshot || kind == FileKind::image; }

// Shared by all pictures and kept only in memory, so the chosen backdrop carries over when the
// host builds a new view and starts again at standard with the next run of the program.
PreviewCanvasMode& chosenCanvasMode() {
    static PreviewCanvasMode mode = PreviewCanvasMode::standard;
    return mode;
}

// Each picture copies this source in its constructor. Replacing it reaches only pictures built
// afterwards.
PreviewPicture::Source& installedSource() {
    static PreviewPicture::Source source = PreviewPicture::sharedSource();
    return source;
}

// A notification's object as a whole number, none for anything else.
std::optional<int> integerObject(const NotificationCenter::Payload& payload) {
    // Strings, floating-point numbers and booleans are refused even though QVariant could convert
    // them; only integer types pass.
    const QVariant object = payload.value(CoreNotifications::objectKey);
    switch (object.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    // Clamped while still 64 bits wide, so narrowing to int cannot wrap and adding the step to a
    // page number cannot overflow. 5,000,000,000 becomes 1,000,000, which the page clamp then
    // turns into the last page.
    case QMetaType::UShort: return int(std::clamp<qlonglong>(object.toLongLong(), -1'000'000, 1'000'000));
    default: return std::nullopt;
    }
}

// The switch has no default label, so a compiler with switch warnings on can point out a newly
// added kind. The return after it covers a value outside the listed ones.
QString kindSymbol(FileKind kind) {
    switch (kind) {
    case FileKind::screenshot: return QStringLiteral("camera.viewfinder");
    case FileKind::image: return QStringLiteral("photo");
    case FileKind::pdf: return QStringLiteral("doc.richtext");
    case FileKind::doc: return QStringLiteral("doc.text");
    case FileKind::audio: return QStringLiteral("waveform");
    case FileKind::video: return QStringLiteral("film");
    case FileKind::code: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    }
    return QStringLiteral("doc");
}

// The desktop's icon for the file's type, else the kind's symbol.
QPixmap fileIcon(const ResultRow& row, double pixels, double ratio) {
    // Matched by name alone, without reading the file, so painting does not wait for the disk's
    // contents.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(row.url, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (!icon.isNull()) return icon.pixmap(QSize(int(pixels), int(pixels)), ratio);
    return SymbolIcons::pixmap(kindSymbol(row.kind), pixels, ComponentPainter::color(Tokens::tokenIconMono()), ratio);
}

// A strong blur by shrinking and growing again: the cloaked picture only
// has to be unreadable.
QImage blurred(const QImage& image) {
    // 480 x 240 shrinks to 20 x 10 and grows back to 480 x 240. The lower bound of 1 matters for
    // thin pictures: 10 pixels / 24 is 0, which would give an empty image. Pixel size and ratio
    // match the input, so the result can be drawn in its place.
    if (image.isNull()) return image;
    const QImage small = image.scaled(std::max(1, image.width() / 24), std::max(1, image.height() / 24), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    QImage grown = small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    grown.setDevicePixelRatio(image.devicePixelRatio());
    return grown;
}

} // namespace

// Passage, code and audio rows get a child widget in m_text that fills the view, and load no
// picture. The other rows are drawn by paintEvent from m_image, or from the file icon while that
// is null. Many methods test m_text to tell the two apart.
PreviewPicture::PreviewPicture(const ResultRow& row, QSize size, bool isPrivacyShieldActive, std::function<void()> open,
                               QWidget* parent)
    : QWidget(parent), m_row(row), m_size(size), m_shield(isPrivacyShieldActive), m_open(std::move(open)),
      m_source(installedSource()) {
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("previewPicture"));
    setFixedHeight(fixedHeight(row, size));
    setMaximumWidth(size.width());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Taken from the shared paging state, where setActivePage stores it, so a rebuilt view goes on
    // at the page last shown. It must be set before quickLookup and startLoad, which both read it.
    m_activePage = PDFPreviewState::shared().currentPage(row);
    // Compared before the next line clears the key. Revealing row A, then building a picture of
    // row B and coming back to A, shows A cloaked again.
    m_revealed = isPrivacyShieldActive && revealedKey() == row.previewKey();
    if (!m_revealed) revealedKey().clear();

    // Nothing is loaded yet, hence false: the last branch below stands for both the icon and the
    // picture that may follow it.
    const Content shown = content(row, false);
    if (shown == Content::passage) {
        auto* passage = new Passage(row, isPrivacyShieldActive, this);
        connect(passage, &Passage::doubleClicked, this, [this] { if (m_open) m_open(); });
        m_text = passage;
    } else if (shown == Content::codeLines) {
        auto* lines = new CodeLines(row, isPrivacyShieldActive, this);
        connect(lines, &CodeLines::doubleClicked, this, [this] { if (m_open) m_open(); });
        m_text = lines;
    } else if (shown == Content::audioMoment) {
        m_text = new AudioMoment(row, this);
    } else {
        // The cache is asked first, so a known picture is there for the first paint instead of the
        // faint icon. countPages may answer before it returns, and so run updateBadges and
        // arrange, or even change the page, before the corner controls exist; arrange tests each
        // child for that reason.
        quickLookup();
        countPages();
        startLoad();
        observePaging();
        // Over a picture or the icon: the corner controls, faded in on hover.
        m_corner = new PreviewCornerControls(row, isPrivacyShieldActive, canvasMode(), this);
        // With no controls to offer, the fade and its animation stay unset as well, and
        // setHovering then only records the state.
        if (m_corner->isEmpty()) {
            delete m_corner;
            m_corner = nullptr;
        } else {
            connect(m_corner, &PreviewCornerControls::canvasCycleRequested, this, &PreviewPicture::cycleCanvasMode);
            m_cornerFade = new QGraphicsOpacityEffect(m_corner);
            m_cornerFade->setOpacity(0);
            m_corner->setGraphicsEffect(m_cornerFade);
            m_hoverAnimation = new QVariantAnimation(this);
            connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& value) { m_cornerFade->setOpacity(value.toDouble()); });
        }
    }

    updateBadges();
    // Comes after the text view and the corner controls are made, because it blurs the one and
    // hides the other.
    updateCloak();
    // The shield's switches are read live: turning one on or off re-cloaks.
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    connect(&store, &PrivacyShieldStore::blurThumbnailsChanged, this, &PreviewPicture::updateCloak);
    connect(&store, &PrivacyShieldStore::hideVisualSearchPreviewsChanged, this, &PreviewPicture::updateCloak);
    if (shown != Content::audioMoment && shown != Content::codeLines && shown != Content::passage)
        VideoStillControls::attach(this, row, isPrivacyShieldActive, [this] { return isBlurred(); });
    // The children have no layout manager; arrange places them by hand and must run after any
    // change to which of them exist.
    updateTextOverlay();
    arrange();
    if (DebugLogSwitches::previews()) {
        // The host rebuilds the column often; only a new row is logged.
        static QString lastLogged;
        // Indexed by the value of Content, so the names must keep the order of that enum.
        static const char* names[] = {"audio moment", "code lines", "passage", "picture", "icon"};
        const QString line = QStringLiteral("debug: preview of %1 (segment %2 %4): %3")
                                 .arg(row.name, toText(row.segment), QLatin1String(names[int(shown)]), QString::number(row.segmentID));
        // The assignment yields the stored line, so remembering it and writing it are one step.
        if (line != lastLogged) AppLog::shared().write(lastLogged = line);
    }
}

PreviewPicture::Source PreviewPicture::sharedSource() {
    Source source;
    source.load = [](const ResultRow& row, double side, double scale, QObject* context, ImageReply reply) {
        Previews::shared().load(row, side, scale, context, std::move(reply));
    };
    source.loadPage = [](const ResultRow& row, int page, double side, double scale, QObject* context, ImageReply reply) {
        Previews::shared().loadPage(row, page, side, scale, context, std::move(reply));
    };
    source.countPages = [](const QString& path, double modified, QObject* context, CountReply reply) {
        // A remembered count is answered at once, inside the call. Callers must be ready for the
        // reply to run before countPages returns.
        if (const auto known = Previews::shared().knownPageCount(path, modified)) {
            reply(known);
            return;
        }
        // Opening a PDF can take long: counted on a worker, answered on the
        // GUI thread. A view gone before the worker starts saves the opening.
        auto gone = std::make_shared<std::atomic_bool>(false);
        QObject::connect(context, &QObject::destroyed, [gone] { *gone = true; });
        // Tested only in the closure posted to the GUI thread, where the view lives. The worker
        // itself goes by the flag, since a QPointer tested there could go stale right after the
        // test.
        QPointer<QObject> alive(context);
        QThreadPool::globalInstance()->start([gone, alive, path, modified, reply = std::move(reply)] {
            if (*gone) return;
            std::optional<int> count;
            {
                PdfDocument document(path);
                // A document that opens but reports 0 pages counts as 1. One that does not open
                // leaves the count empty, which the reply passes on as unknown.
                if (document.status() == PdfDocument::Status::ok) count = std::max(1, document.pageCount());
            }
            if (*gone) return;
            GuiThread::post([alive, path, modified, count, reply] {
                // Remembered before the view is tested: if the view goes away after the closure
                // was posted, the work still serves the next view of the same file.
                if (count) Previews::shared().rememberPageCount(path, modified, *count);
                if (alive) reply(count);
            });
        });
    };
    source.recognize = [](const QImage& picture, double timeout, const std::atomic<bool>* cancel) {
        return OCR::blocks(picture, timeout, cancel);
    };
    return source;
}

// A source without a load function puts the shared one back, so passing an empty Source undoes an
// earlier call. A custom source must also fill loadPage and countPages, which are called untested
// for PDF rows; recognize may stay empty, and then no text overlay is made.
void PreviewPicture::setSource(Source source) { installedSource() = source.load ? std::move(source) : sharedSource(); }

PreviewCanvasMode PreviewPicture::canvasMode() { return chosenCanvasMode(); }
// Only stores the mode. A picture on screen takes it up at its next paint; cycleCanvasMode asks
// for that paint itself.
void PreviewPicture::setCanvasMode(PreviewCanvasMode mode) { chosenCanvasMode() = mode; }
bool PreviewPicture::drawsBackdrop(const ResultRow& row) { return isPicture(row.kind); }

// Brings the view in line with isBlurred and can be called any number of times: on construction,
// when a shield switch changes and after a reveal. Text views are blurred by a graphics effect,
// pictures and icons by paintEvent, and the card with the reveal button goes over either.
void PreviewPicture::updateCloak() {
    const bool blur = isBlurred();
    updateTextOverlay();
    // A cloaked picture offers nothing to copy from it.
    if (m_corner) m_corner->setVisible(!blur);
    if (m_text) {
        // The test for an existing effect keeps repeated calls from building a new one each time.
        if (blur && !m_text->graphicsEffect()) {
            auto* effect = new QGraphicsBlurEffect(m_text);
            effect->setBlurRadius(22);
            m_text->setGraphicsEffect(effect);
        } else if (!blur) {
            // The widget owns its effect, so setting null also deletes it.
            m_text->setGraphicsEffect(nullptr);
        }
    }
    // The card is already present or absent as it should be. Only a repaint is needed, and the
    // code below can rely on a real change of state.
    if (blur == (m_cloak != nullptr)) {
        update();
        return;
    }
    if (!blur) {
        delete m_cloak;
        m_cloak = nullptr;
        update();
        return;
    }
    m_cloak = new QFrame(this);
    m_cloak->setObjectName(QStringLiteral("cloak"));
    // The rule is tied to the object name, so the border and background stay off the labels
    // inside, which are frames too.
    m_cloak->setStyleSheet(QStringLiteral("#cloak{background:%1;border:0.5px solid %2;border-radius:12px;}")
                               .arg(ComponentPainter::color(Tokens::hudSurface()).name(QColor::HexArgb),
                                    ComponentPainter::color(SystemColors::primary(), 0.12).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(m_cloak);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    // Made without a parent, like the title and the button: adding them to the column makes them
    // children of the card, and they go when it is deleted.
    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("eye.slash.fill"), 20, ComponentPainter::color(SystemColors::accent()),
                                          devicePixelRatioF()));
    auto* title = new QLabel(StringTable::localized(QStringLiteral("Preview Cloaked")));
    title->setFont(AppTypography::system(12.5, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color:%1").arg(ComponentPainter::color(SystemColors::primary()).name(QColor::HexArgb)));
    auto* button = new QPushButton(SymbolIcons::pixmap(QStringLiteral("eye.fill"), 10, Qt::white, devicePixelRatioF()),
                                   StringTable::localized(QStringLiteral("Reveal Preview")));
    button->setObjectName(QStringLiteral("revealPreview"));
    button->setFont(AppTypography::system(11, QFont::Medium));
    // Bordered prominent, small: white on the accent.
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:5px;padding:3px 9px;}")
                              .arg(ComponentPainter::color(SystemColors::accent()).name(QColor::HexArgb)));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, &PreviewPicture::reveal);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(button, 0, Qt::AlignHCenter);
    // A child added to a view already on screen stays hidden until shown. arrange then centres the
    // card and raises it above the other overlays.
    m_cloak->show();
    arrange();
    update();
}

void PreviewPicture::observePaging() {
    if (m_row.kind != FileKind::pdf) return;
    // Posted by the browsing window's keys and tools, usually on this thread;
    // from another thread the call is queued to this view.
    QPointer<PreviewPicture> self(this);
    auto onThisThread = [self](std::function<void(PreviewPicture*)> work) {
        if (!self) return;
        QMetaObject::invokeMethod(self.data(), [self, work] {
            if (self) work(self.data());
        }, Qt::AutoConnection);
    };
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_stepObserver = center.addObserver(StudioNotifications::stepPDFPage, [onThisThread](const QString&, const NotificationCenter::Payload& payload) {
        // Without a usable number the step is 0, which leads back to the current page and changes
        // nothing.
        const int step = integerObject(payload).value_or(0);
        onThisThread([step](PreviewPicture* picture) { picture->stepPage(step); });
    });
    m_jumpObserver = center.addObserver(StudioNotifications::jumpToPDFPage, [onThisThread](const QString&, const NotificationCenter::Payload& payload) {
        const auto page = integerObject(payload);
        // Unlike a step, a jump has no neutral value, so a notification without a number is
        // dropped.
        if (!page) return;
        onThisThread([page](PreviewPicture* picture) { picture->jumpToPage(*page); });
    });
}

// The order decides: a chunk of a code file shows code lines because the kind is tested first,
// while a chunk of a PDF shows the passage and so has no paging.
PreviewPicture::Content PreviewPicture::content(const ResultRow& row, bool hasImage) {
    if (row.kind == FileKind::audio) return Content::audioMoment;
    if (row.kind == FileKind::code) return Content::codeLines;
    if (row.segment == SegmentKind::chunk) return Content::passage;
    return hasImage ? Content::picture : Content::icon;
}

// Two independent switches: one cloaks only screenshots and images, the other cloaks any kind.
// With just the first on, a PDF stays readable. A reveal overrides both.
bool PreviewPicture::shouldBlur(const ResultRow& row, bool isPrivacyShieldActive, bool isRevealed) {
    if (!isPrivacyShieldActive || isRevealed) return false;
    const PrivacyShieldStore& store = PrivacyShieldStore::shared();
    return (store.hideVisualSearchPreviews() && isPicture(row.kind)) || store.blurThumbnails();
}

// A PDF's badge gives way to the page bar. With a match on page 3 the text is "p. 3" while the
// count is at most 1, and none once 12 pages are counted. Other kinds ignore the count.
std::optional<QString> PreviewPicture::badgeText(const ResultRow& row, int totalPages) {
    if (row.kind == FileKind::pdf) {
        const auto page = Previews::matchedPage(row);
        if (totalPages <= 1 && page) return QStringLiteral("p. ") + QString::number(*page);
        return std::nullopt;
    }
    return row.place();
}

// The lower bound is applied last, so the result is 1 or more even for a count of 0. Of 5 pages, 9
// becomes 5 and -2 becomes 1.
int PreviewPicture::clampedPage(int target, int totalPages) { return std::max(1, std::min(target, totalPages)); }

// Audio rows are capped at 150: a height of 300 becomes 150, while 100 stays 100.
int PreviewPicture::fixedHeight(const ResultRow& row, QSize size) {
    return row.kind == FileKind::audio ? std::min(size.height(), 150) : size.height();
}

// The longer edge. quickLookup and startLoad must use the same side and pixel ratio, so that both
// ask for the same picture.
double PreviewPicture::side() const { return std::max(m_size.width(), m_size.height()); }

// Looks in the memory caches only and starts no work. A hit does not spare the load, which still
// runs and replaces the picture.
void PreviewPicture::quickLookup() {
    QImage found = Previews::shared().cached(Previews::key(m_row, side(), devicePixelRatioF()));
    // The general thumbnail shows the file as a whole, so it is used only for rows that point to
    // no moment and no page; elsewhere it could show the wrong place.
    if (found.isNull() && !m_row.loc && !Previews::matchedPage(m_row))
        found = Thumbnails::shared().cached(m_row.url, side(), devicePixelRatioF());
    if (m_row.kind == FileKind::pdf) {
        // The page on screen; the whole-file picture only stands in for page 1.
        const QImage page = Previews::shared().cached(Previews::pageKey(m_row, m_activePage, side(), devicePixelRatioF()));
        // With page 4 active and not cached, found becomes null and the icon shows until the page
        // arrives. With page 1 active, an empty page result leaves the picture found above in
        // place.
        if (!page.isNull() || m_activePage != 1) found = page;
    }
    if (!found.isNull()) {
        m_image = found;
        m_loadedPage = m_activePage;
        m_loaded = true;
    }
}

void PreviewPicture::startLoad() {
    const double scale = devicePixelRatioF();
    const int page = m_activePage;
    // Each load takes a new number, which outdates all earlier ones. Paging quickly from 2 to 3 to
    // 4 starts three loads, and whatever order they answer in, only the one for page 4 is applied.
    const quint64 run = ++m_loadRun;
    // Holds a bare pointer to this view, so the view is also handed over as the context: a source
    // must not reply once its context is destroyed.
    auto apply = [this, run, page](const QImage& image) {
        // Only the newest load counts; a page no longer shown is dropped too.
        if (run != m_loadRun || (m_row.kind == FileKind::pdf && page != m_activePage)) return;
        // A null image is accepted too. It marks the load as done, and the icon then shows at full
        // strength instead of faint.
        m_image = image;
        m_loadedPage = page;
        m_loaded = true;
        updateTextOverlay();
        arrange();
        update();
    };
    // Paging keeps the picture on screen until the new page is there.
    if (m_row.kind == FileKind::pdf)
        m_source.loadPage(m_row, page, side(), scale, this, apply);
    else
        m_source.load(m_row, side(), scale, this, apply);
}

void PreviewPicture::countPages() {
    if (m_row.kind != FileKind::pdf) return;
    const QString path = m_row.url;
    m_source.countPages(path, m_row.modified, this, [this, path](std::optional<int> count) {
        // A document that cannot be opened keeps the count as it was.
        if (!count || m_row.url != path) return;
        // Set before the page is corrected, because setActivePage goes through arrange, which
        // reads the count.
        m_totalPages = std::max(1, *count);
        // The remembered page may lie past the end: page 9 of a document that now has 5 pages
        // becomes 5, and that page is loaded.
        if (m_activePage > m_totalPages) setActivePage(m_totalPages);
        updateBadges();
        arrange();
        update();
    });
}

// Always rebuilt from nothing, as the text depends on the page count. The new widget has no
// position yet, so callers follow up with arrange.
void PreviewPicture::updateBadges() {
    delete m_badges;
    m_badges = nullptr;
    const auto text = badgeText(m_row, m_totalPages);
    if (!text || m_text) return;
    m_badges = new QWidget(this);
    m_badges->setObjectName(QStringLiteral("marks"));
    auto* column = new QVBoxLayout(m_badges);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    column->addWidget(new PlaceBadge(*text, true), 0, Qt::AlignLeft);
    const auto duration = m_row.duration();
    if (m_row.kind == FileKind::video && m_row.loc && duration && *duration > 0) {
        // Without an end the bar covers 3 from the start: a start of 12 gives 12 to 15. The
        // duration must be known and above 0 for a bar to be made.
        auto* bar = new MomentBar(*m_row.loc, m_row.locEnd.value_or(*m_row.loc + 3), *duration, true, std::nullopt);
        bar->setFixedWidth(200);
        column->addWidget(bar, 0, Qt::AlignLeft);
    }
    // Clicks, double clicks and drags on the badges reach the picture underneath.
    m_badges->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badges->show();
}

// Takes the page as given; callers clamp it first. The old picture stays on screen until the new
// one is loaded, while the text overlay is emptied at once because m_loadedPage no longer matches.
void PreviewPicture::setActivePage(int page) {
    if (page == m_activePage) return;
    m_activePage = page;
    // Stored before the signal goes out, so a view built in answer to it starts on the new page.
    PDFPreviewState::shared().setPage(page, m_row);
    Q_EMIT activePageChanged(page);
    if (m_row.kind == FileKind::pdf) startLoad();
    updateTextOverlay();
    arrange();
}

// Ignored until the count is known to be 2 or more. A step past either end is clamped to the page
// already shown, and setActivePage then does nothing.
void PreviewPicture::stepPage(int step) {
    if (m_row.kind != FileKind::pdf || m_totalPages < 2) return;
    setActivePage(clampedPage(m_activePage + step, m_totalPages));
}

void PreviewPicture::jumpToPage(int page) {
    if (m_row.kind != FileKind::pdf || m_totalPages < 2) return;
    setActivePage(clampedPage(page, m_totalPages));
}

void PreviewPicture::reveal() {
    m_revealed = true;
    // Kept outside the view as well, so the next picture built for this row starts out revealed.
    revealedKey() = m_row.previewKey();
    updateCloak();
}

void PreviewPicture::cycleCanvasMode() {
    setCanvasMode(PreviewCanvasModes::next(canvasMode()));
    if (m_corner) m_corner->setCanvasMode(canvasMode());
    arrange();
    update();
}

void PreviewPicture::setHovering(bool hovering) {
    if (hovering == m_hovering) return;
    m_hovering = hovering;
    if (!m_hoverAnimation) return;
    // The hover fade: an ease-out of 0.12 s, 0.05 s when motion is reduced.
    m_hoverAnimation->stop();
    m_hoverAnimation->setDuration(PlatformFlags::shared().reduceMotion() ? 50 : 120);
    m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Starts from the opacity reached so far, so leaving in the middle of a fade-in turns it round
    // without a jump.
    m_hoverAnimation->setStartValue(m_cornerFade->opacity());
    m_hoverAnimation->setEndValue(hovering ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

double PreviewPicture::cornerOpacity() const { return m_cornerFade ? m_cornerFade->opacity() : 0; }

void PreviewPicture::openCutSheet() {
    if (m_showingCutSheet) return;
    PreviewSheets::Request request;
    request.row = m_row;
    request.currentPage = m_activePage;
    request.parent = this;
    QPointer<PreviewPicture> self(this);
    // The sheet may close after this view is gone, hence the guarded pointer. Clearing the flag
    // allows the sheet to be opened again.
    request.closed = [self] {
        if (self) self->m_showingCutSheet = false;
    };
    m_showingCutSheet = PreviewSheets::open(QStringLiteral("pdfCut"), request);
}

// Worked out in logical units: 2000 x 1000 pixels at ratio 2 are 1000 x 500, which in a box of 400
// x 300 fit as 400 x 200, 50 below the top. Smaller pictures are enlarged to the box in the same
// way. Empty when there is no picture.
QRectF PreviewPicture::pictureRect() const {
    if (m_image.isNull()) return QRectF();
    const QSizeF natural = m_image.deviceIndependentSize();
    const QSizeF box(std::min<double>(width(), m_size.width()), std::min<double>(height(), m_size.height()));
    const QSizeF fitted = natural.scaled(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

// The whole box the picture may fill, whatever its proportions. The text overlay covers this area,
// not just the picture.
QRectF PreviewPicture::frameRect() const {
    const QSizeF box(std::min<double>(width(), m_size.width()), std::min<double>(height(), m_size.height()));
    return QRectF(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
}

// Room for the text overlay to leave at the bottom: 40 when the page bar (PDF) or a place badge
// (other kinds) sits there, else 8.
double PreviewPicture::overlayBottomClearance() const {
    const bool ownControls = m_row.kind == FileKind::pdf ? m_totalPages > 1 : badgeText(m_row, m_totalPages).has_value();
    return ownControls ? 40 : 8;
}

// Must run again whenever the picture, the page or the cloak changes. When the overlay is no
// longer wanted it is deleted rather than hidden, so no recognised text stays over a cloaked
// preview.
void PreviewPicture::updateTextOverlay() {
    // Over screenshots, pictures and PDF pages, once there is a picture,
    // and never over a cloaked preview.
    const bool wanted = (isPicture(m_row.kind) || m_row.kind == FileKind::pdf) && m_source.recognize && !m_image.isNull() &&
                        !m_text && !isBlurred();
    if (!wanted) {
        delete m_ocr;
        m_ocr = nullptr;
        return;
    }
    if (!m_ocr) {
        OCRHighlightModel::Services services;
        services.recognize = m_source.recognize;
        // The text is posted as a notification, so this view needs no link to whatever runs the
        // search.
        m_ocr = new OCRHighlightOverlay(std::move(services), [](const QString& text) {
            NotificationCenter::defaultCenter().post(StudioNotifications::searchSpecificText,
                                                     {{CoreNotifications::objectKey, text}});
        }, this);
        m_ocr->setGeometry(frameRect().toAlignedRect());
    }
    // While a new page is on its way the page's own picture is not there yet:
    // the overlay is told the page alone, which empties it at once.
    const bool pageShown = m_row.kind != FileKind::pdf || m_loadedPage == m_activePage;
    // Pages count from 1 here and from 0 in the overlay: page 3 is passed as 2. Other kinds pass
    // 0.
    const int pageIndex = m_row.kind == FileKind::pdf ? m_activePage - 1 : 0;
    m_ocr->setSource(m_row.url, pageShown ? m_image : QImage(), pageIndex);
}

// Places every child and sets the stacking: each one is raised in turn, so the later blocks lie on
// top. From the bottom up that is text overlay, page bar, badges, corner controls and cloak.
void PreviewPicture::arrange() {
    if (m_text) m_text->setGeometry(rect());
    if (m_ocr) {
        m_ocr->setGeometry(frameRect().toAlignedRect());
        m_ocr->setBottomClearance(overlayBottomClearance());
        m_ocr->raise();
    }
    // Overlays sit on the picture, or on the whole view while the icon shows.
    const QRectF area = m_image.isNull() ? QRectF(rect()) : pictureRect();
    // The page bar: only on a PDF of several pages, once they are counted.
    if (m_row.kind == FileKind::pdf && m_totalPages > 1 && !m_pager) {
        // Made on first need and kept, so the calls below only update its numbers and place.
        m_pager = new PreviewPageBar(this);
        m_pager->setCutAvailable(PreviewSheets::has(QStringLiteral("pdfCut")));
        connect(m_pager, &PreviewPageBar::stepRequested, this, &PreviewPicture::stepPage);
        connect(m_pager, &PreviewPageBar::cutRequested, this, &PreviewPicture::openCutSheet);
        m_pager->show();
    }
    if (m_pager) {
        // The numbers go in before the size hint is read, so that the hint is taken for the text
        // now shown.
        m_pager->setPages(m_activePage, m_totalPages);
        const QSize hint = m_pager->sizeHint();
        // The capsule 8 above the bottom edge; its own margin holds 3 of them.
        m_pager->setGeometry(int(area.center().x() - hint.width() / 2.0), int(area.bottom()) - 5 - hint.height(), hint.width(),
                             hint.height());
        m_pager->raise();
    }
    if (m_badges) {
        const QSize hint = m_badges->sizeHint();
        m_badges->setGeometry(int(area.left()) + 10, int(area.bottom()) - 10 - hint.height(), hint.width(), hint.height());
        m_badges->raise();
    }
    if (m_corner) {
        m_corner->adjustSize();
        const QSize hint = m_corner->sizeHint();
        m_corner->setGeometry(int(area.right()) - hint.width(), int(area.top()), hint.width(), hint.height());
        m_corner->raise();
    }
    if (m_cloak) {
        // Centred in the view, or above the page bar when one shows, so the
        // bar's "1 of 3" and its buttons stay readable and in reach.
        QRect room = rect();
        // With a view 300 high and the bar's top at 260, the room is 260 high and a card of 100
        // starts at 80. The bound keeps the room from turning inside out when the bar sits at the
        // very top.
        if (m_pager) room.setBottom(std::max(room.top(), m_pager->geometry().top() - 1));
        const QSize hint = m_cloak->sizeHint();
        // A card taller than the room starts at the top edge instead of above it.
        const int top = std::max(0, room.top() + (room.height() - hint.height()) / 2);
        m_cloak->setGeometry((width() - hint.width()) / 2, top, hint.width(), hint.height());
        m_cloak->raise();
    }
}

void PreviewPicture::resizeEvent(QResizeEvent*) { arrange(); }

void PreviewPicture::paintEvent(QPaintEvent*) {
    // The text view fills the whole widget, so there is nothing to paint beneath it.
    if (m_text) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool blur = isBlurred();
    if (!m_image.isNull()) {
        const QRectF area = pictureRect();
        const QPainterPath shape = ComponentPainter::rounded(area, 10);
        // Drawn before the clip is set, since the shadow lies outside the rounded shape and would
        // be cut away.
        ComponentPainter::shadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.14f), 6, QPointF(0, 2));
        painter.save();
        painter.setClipPath(shape);
        // Painted under the picture, so it shows only through transparent parts.
        if (drawsBackdrop(m_row)) {
            switch (canvasMode()) {
            case PreviewCanvasMode::standard: break;
            case PreviewCanvasMode::checkerboard: CheckerboardPattern(8).paint(painter, area); break;
            case PreviewCanvasMode::black: painter.fillRect(area, QColor::fromRgbF(0.04f, 0.04f, 0.04f)); break;
            case PreviewCanvasMode::white: painter.fillRect(area, Qt::white); break;
            }
        }
        // m_image itself stays sharp; the blurred copy is made for this paint, so a reveal needs
        // no new load.
        painter.drawImage(area, blur ? blurred(m_image) : m_image);
        painter.restore();
        // Back outside the clip, which would otherwise cut off the outer half of the hairline.
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.08), 0.5));
        painter.drawPath(shape);
        if (m_row.kind == FileKind::video && m_badges) {
            // A dark ground under the moment bar.
            QLinearGradient ground(area.topLeft(), area.bottomLeft());
            // Clear down to 60 % of the height, then darkening to 35 % black at the bottom edge:
            // over a picture 200 high it begins at 120.
            ground.setColorAt(0.6, Qt::transparent);
            ground.setColorAt(1.0, QColor::fromRgbF(0, 0, 0, 0.35f));
            painter.save();
            painter.setClipPath(shape);
            painter.fillRect(area, ground);
            painter.restore();
        }
        return;
    }
    // The icon, faint while the picture is still loading.
    const double ratio = devicePixelRatioF();
    // Kept between paints and fetched again when the pixel ratio changes, as when the window moves
    // to another screen.
    if (m_icon.isNull() || !qFuzzyCompare(m_icon.devicePixelRatio(), ratio)) m_icon = fileIcon(m_row, 88, ratio);
    QPixmap icon = m_icon;
    // Centred, but at least 16 from the top: in a view 100 high, centring would give 6, so 16 is
    // used.
    const QRectF box((width() - 88) / 2.0, std::max(16.0, (height() - 88) / 2.0), 88, 88);
    painter.setOpacity(m_loaded ? 1.0 : 0.4);
    ComponentPainter::shadow(painter, ComponentPainter::rounded(box.adjusted(8, 8, -8, -8), 12), QColor::fromRgbF(0, 0, 0, 0.2f),
                             4.5, QPointF(0, 2));
    // Works on a local copy, so the kept icon stays sharp for the time after a reveal.
    if (blur) icon = QPixmap::fromImage(blurred(icon.toImage()));
    painter.drawPixmap(box, icon, QRectF(icon.rect()));
}

void PreviewPicture::mouseDoubleClickEvent(QMouseEvent*) {
    if (m_open) m_open();
}

void PreviewPicture::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
}

void PreviewPicture::enterEvent(QEnterEvent*) { setHovering(true); }
void PreviewPicture::leaveEvent(QEvent*) { setHovering(false); }

void PreviewPicture::mouseMoveEvent(QMouseEvent* event) {
    // A drag needs a left press and enough movement, counted as the sum of both directions: 6
    // right and 4 down make 10. Small shakes during a double click thus start nothing.
    if (!m_pressed || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before the drag begins, so one press starts at most one drag.
    m_pressed = false;
    FileDragSource::start(this, {m_row.url});
}
