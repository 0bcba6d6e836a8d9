// The preview picture of one result.
#include "previews/PreviewPicture.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/Thumbnails.h"
#include "debug/DebugHooks.h"
#include "extract/libraries/PdfDocument.h"
#include "panel/FileDragSource.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/AudioMoment.h"
#include "previews/CodeLines.h"
#include "previews/PDFPreviewState.h"
#include "previews/Passage.h"
#include "previews/Previews.h"
// >>> media
#include "previews/VideoStillControls.h"
// <<< media
#include "shell/AppLog.h"

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The preview the user revealed while the shield is on. The host builds a
// new picture on every redraw, so the reveal outlives the view: it holds
// while the same row and moment are shown with the shield on, and ends with
// a picture of another row or one built with the shield off.
QString& revealedKey() {
    static QString key;
    return key;
}

bool isPicture(FileKind kind) { return kind == FileKind::screenshot || kind == FileKind::image; }

// The switch names each kind without a default, so a compiler that warns about unhandled
// enumerators points here when a kind is added. The return after it covers a value outside the
// enumeration.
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
    // MatchExtension goes by the name and does not read the file's contents, so asking for the
    // icon stays cheap while painting.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(row.url, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (!icon.isNull()) return icon.pixmap(QSize(int(pixels), int(pixels)), ratio);
    return SymbolIcons::pixmap(kindSymbol(row.kind), pixels, ComponentPainter::color(Tokens::tokenIconMono()), ratio);
}

// A strong blur by shrinking and growing again: the cloaked picture only
// has to be unreadable.
QImage blurred(const QImage& image) {
    if (image.isNull()) return image;
    // One pixel stands for a block of about 24 by 24, so a 480 by 240 picture shrinks to 20 by 10
    // before it grows back. The floor of 1 matters for pictures under 24 pixels a side, where the
    // division gives 0 and scaling would return a null image.
    const QImage small = image.scaled(std::max(1, image.width() / 24), std::max(1, image.height() / 24), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    QImage grown = small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The pixel ratio is carried over so that the blurred copy has the same logical size as the
    // sharp one and can be drawn in its place.
    grown.setDevicePixelRatio(image.devicePixelRatio());
    return grown;
}

} // namespace

PreviewPicture::PreviewPicture(const ResultRow& row, QSize size, bool isPrivacyShieldActive, std::function<void()> open,
                               QWidget* parent)
    : QWidget(parent), m_row(row), m_size(size), m_shield(isPrivacyShieldActive), m_open(std::move(open)) {
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("previewPicture"));
    setFixedHeight(fixedHeight(row, size));
    setMaximumWidth(size.width());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The page comes from the shared state because this widget may be a rebuilt one; it must be
    // set before the lookups and the load below, which ask for this page.
    m_activePage = PDFPreviewState::shared().currentPage(row);
    m_revealed = isPrivacyShieldActive && revealedKey() == row.previewKey();
    if (!m_revealed) revealedKey().clear();

    // No image is at hand yet, so this yields one of the text views or the icon, never the
    // picture. The choice between picture and icon is made again at each paint from m_image, and
    // the log line below therefore says "icon" even for a row whose picture arrives later.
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
        // The order counts: a cached picture is taken first so the first paint can show it, then
        // the page count may lower the active page, and only then is the load started, for the
        // page that will really be shown.
        quickLookup();
        countPages();
        startLoad();
    }
    // A text view is a child that paints itself, so paintEvent cannot blur it as it does the
    // picture; a graphics effect does it instead. The widget owns the effect, and reveal() drops
    // it by setting null.
    if (m_text && isBlurred()) {
        auto* blur = new QGraphicsBlurEffect(m_text);
        blur->setBlurRadius(22);
        m_text->setGraphicsEffect(blur);
    }

    updateBadges();

    if (isBlurred()) {
        m_cloak = new QFrame(this);
        m_cloak->setObjectName(QStringLiteral("cloak"));
        m_cloak->setStyleSheet(QStringLiteral("#cloak{background:%1;border:0.5px solid %2;border-radius:12px;}")
                                   .arg(ComponentPainter::color(Tokens::hudSurface()).name(QColor::HexArgb),
                                        ComponentPainter::color(SystemColors::primary(), 0.12).name(QColor::HexArgb)));
        auto* column = new QVBoxLayout(m_cloak);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(8);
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
    }
    // >>> media
    if (shown != Content::audioMoment && shown != Content::codeLines && shown != Content::passage)
        VideoStillControls::attach(this, row, isPrivacyShieldActive, [this] { return isBlurred(); });
    // <<< media
    arrange();
    if (DebugHooks::logsPreviews()) {
        // The host rebuilds the column often; only a new row is logged.
        static QString lastLogged;
        // Indexed by the numeric value of Content, so the names must stay in the order of its
        // enumerators, and a new one needs an entry here.
        static const char* names[] = {"audio moment", "code lines", "passage", "picture", "icon"};
        // The markers are filled in a single call, so a name that itself contains something like
        // "%2" is not taken for a marker.
        const QString line = QStringLiteral("debug: preview of %1 (segment %2 %4): %3")
                                 .arg(row.name, toText(row.segment), QLatin1String(names[int(shown)]), QString::number(row.segmentID));
        if (line != lastLogged) AppLog::shared().write(lastLogged = line);
    }
}

// The order of the tests decides: audio and code win over the segment, so a chunk of a code file
// is shown as code lines, while a chunk of a PDF or document is shown as a passage.
PreviewPicture::Content PreviewPicture::content(const ResultRow& row, bool hasImage) {
    if (row.kind == FileKind::audio) return Content::audioMoment;
    if (row.kind == FileKind::code) return Content::codeLines;
    if (row.segment == SegmentKind::chunk) return Content::passage;
    return hasImage ? Content::picture : Content::icon;
}

bool PreviewPicture::shouldBlur(const ResultRow& row, bool isPrivacyShieldActive, bool isRevealed) {
    if (!isPrivacyShieldActive || isRevealed) return false;
    const PrivacyShieldStore& store = PrivacyShieldStore::shared();
    // The first setting reaches only screenshots and images, the second every kind. With just the
    // first one on, an image is blurred but a video or a PDF page stays sharp.
    return (store.hideVisualSearchPreviews() && isPicture(row.kind)) || store.blurThumbnails();
}

// A PDF carries the page mark only while the total is at most 1; with more pages the page bar in
// arrange() names the page instead. A match on page 7 reads "p. 7" until 12 pages are counted,
// then the mark goes. Other kinds use the row's own place whatever the total.
std::optional<QString> PreviewPicture::badgeText(const ResultRow& row, int totalPages) {
    if (row.kind == FileKind::pdf) {
        const auto page = Previews::matchedPage(row);
        if (totalPages <= 1 && page) return QStringLiteral("p. ") + QString::number(*page);
        return std::nullopt;
    }
    return row.place();
}

// The lower bound is applied last, so the result is at least 1 even for a total of 0. With 5
// pages, a target of 9 gives 5 and a target of 0 gives 1.
int PreviewPicture::clampedPage(int target, int totalPages) { return std::max(1, std::min(target, totalPages)); }

int PreviewPicture::fixedHeight(const ResultRow& row, QSize size) {
    // Audio is capped at 150: a height of 400 becomes 150, one of 120 stays 120.
    return row.kind == FileKind::audio ? std::min(size.height(), 150) : size.height();
}

// The longer side of the requested size, not of the widget. The cache keys and the loads both use
// it, so it must not change with a resize, or the lookup would miss what an earlier load stored.
double PreviewPicture::side() const { return std::max(m_size.width(), m_size.height()); }

void PreviewPicture::quickLookup() {
    QImage found = Previews::shared().cached(Previews::key(m_row, side()));
    // The plain thumbnail of the file stands in only when the row points at no moment or page;
    // otherwise it could show a different place from the one that matched.
    if (found.isNull() && !m_row.loc && !Previews::matchedPage(m_row))
        found = Thumbnails::shared().cached(m_row.url, side(), devicePixelRatioF());
    // For a PDF this replaces whatever was found above, also with null, because only the active
    // page may be shown. The user may have paged away from the matched page.
    if (m_row.kind == FileKind::pdf) found = Previews::shared().cached(Previews::pageKey(m_row, m_activePage, side()));
    if (!found.isNull()) {
        m_image = found;
        m_loaded = true;
    }
}

void PreviewPicture::startLoad() {
    const double scale = devicePixelRatioF();
    // The page is captured by value, so a reply can be compared with the page active when it
    // arrives. Going from page 3 to 4 before page 3 is ready drops the reply for 3.
    const int page = m_activePage;
    const QString key = m_row.previewKey();
    auto apply = [this, page](const QImage& image) {
        if (m_row.kind == FileKind::pdf && page != m_activePage) return;  // a page no longer shown
        // Paging keeps the old picture until the new one is there.
        if (!image.isNull() || m_row.kind != FileKind::pdf) m_image = image;
        // Set for a failed load too: the icon is then drawn at full strength, since no picture is
        // coming.
        m_loaded = true;
        // The badges sit on the picture's own rectangle, which changes with the new image, so they
        // are placed again before the repaint.
        arrange();
        update();
    };
    if (m_row.kind == FileKind::pdf)
        Previews::shared().loadPage(m_row, page, side(), scale, this, apply);
    else
        Previews::shared().load(m_row, side(), scale, this, apply);
}

void PreviewPicture::countPages() {
    if (m_row.kind != FileKind::pdf) return;
    // With a remembered count this returns without touching badges or layout, because the
    // constructor does both afterwards. The counted result further down arrives later and has to
    // do them itself.
    if (const auto known = Previews::shared().knownPageCount(m_row.url, m_row.modified)) {
        m_totalPages = *known;
        // The page kept from before can lie beyond the end, for instance page 9 of a file that now
        // has 6 pages; it is then moved to the last one.
        if (m_activePage > *known) setActivePage(*known);
        return;
    }
    QPointer<PreviewPicture> self(this);
    // The worker gets copies of the path and time, so it need not read the widget's row from
    // another thread.
    const QString path = m_row.url;
    const double modified = m_row.modified;
    QThreadPool::globalInstance()->start([self, path, modified] {
        if (!self) return;
        int count = 0;
        {
            // The inner block closes the document before the result is posted. A document that
            // does not open leaves the total as it was and nothing is remembered, so the next
            // picture built for it counts again.
            PdfDocument document(path);
            if (document.status() != PdfDocument::Status::ok) return;
            count = std::max(1, document.pageCount());
        }
        // Posted to the application object rather than to the picture, so the count is remembered
        // even when the picture has been replaced in the meantime. The picture itself is tested
        // again before it is touched.
        QMetaObject::invokeMethod(qApp, [self, path, modified, count] {
            Previews::shared().rememberPageCount(path, modified, count);
            if (!self || self->m_row.url != path) return;
            // The total goes in first, since setActivePage() runs arrange(), which reads it for
            // the page bar and its label.
            self->m_totalPages = count;
            if (self->m_activePage > count) self->setActivePage(count);
            self->updateBadges();
            self->arrange();
        }, Qt::QueuedConnection);
    });
}

// Builds the marks anew, since the page mark depends on the total. A text view gets none. Only the
// widget is made here; arrange() gives it its place and must run afterwards.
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
        // A moment without an end is drawn 3 long: a start of 12 gives a bar from 12 to 15.
        auto* bar = new MomentBar(*m_row.loc, m_row.locEnd.value_or(*m_row.loc + 3), *duration, true, std::nullopt);
        bar->setFixedWidth(200);
        column->addWidget(bar, 0, Qt::AlignLeft);
    }
    // Lets presses and double-clicks on the marks through to the picture, so dragging and opening
    // work there too.
    m_badges->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child created after its parent is on screen stays hidden until it is shown explicitly.
    m_badges->show();
}

// Does not check the range; callers pass a page already limited to the total. The new page is
// stored before startLoad(), which captures it and later compares it. The shared state is updated
// as well, so the next picture built for this row opens on the same page.
void PreviewPicture::setActivePage(int page) {
    if (page == m_activePage) return;
    m_activePage = page;
    PDFPreviewState::shared().setPage(page, m_row);
    Q_EMIT activePageChanged(page);
    if (m_row.kind == FileKind::pdf) startLoad();
    arrange();
}

void PreviewPicture::stepPage(int step) {
    if (m_row.kind != FileKind::pdf || m_totalPages < 2) return;
    // At either end the clamp returns the current page and setActivePage() does nothing, so
    // stepping back from page 1 causes no reload.
    setActivePage(clampedPage(m_activePage + step, m_totalPages));
}

void PreviewPicture::jumpToPage(int page) {
    if (m_row.kind != FileKind::pdf || m_totalPages < 2) return;
    setActivePage(clampedPage(page, m_totalPages));
}

void PreviewPicture::reveal() {
    m_revealed = true;
    // Remembered outside the widget, so the constructor of the next picture of this row starts out
    // revealed.
    revealedKey() = m_row.previewKey();
    if (m_text) m_text->setGraphicsEffect(nullptr);
    delete m_cloak;
    m_cloak = nullptr;
    update();
}

QRectF PreviewPicture::pictureRect() const {
    if (m_image.isNull()) return QRectF();
    // Sizes are in logical pixels, as the widget's are. The picture keeps its proportions and is
    // also enlarged to fill the box: 800 by 400 in a widget and box of 400 by 300 becomes 400 by
    // 200, with 50 free above and below.
    const QSizeF natural = m_image.deviceIndependentSize();
    const QSizeF box(std::min<double>(width(), m_size.width()), std::min<double>(height(), m_size.height()));
    const QSizeF fitted = natural.scaled(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

// Places every overlay and can run at any time: each part is skipped while it does not exist. The
// page bar is made here once, on the first call that knows of several pages. Raising goes from the
// page bar over the marks to the cloak, so the cloak ends on top.
void PreviewPicture::arrange() {
    if (m_text) m_text->setGeometry(rect());
    // The page bar: only on a PDF of several pages, once they are counted.
    if (m_row.kind == FileKind::pdf && m_totalPages > 1 && !m_pager) {
        m_pager = new QWidget(this);
        m_pager->setObjectName(QStringLiteral("pager"));
        auto* row = new QHBoxLayout(m_pager);
        row->setContentsMargins(6, 2, 6, 2);
        row->setSpacing(4);
        auto* back = new QToolButton;
        back->setText(QStringLiteral("‹"));
        back->setAccessibleName(StringTable::localized(QStringLiteral("Previous Page")));
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("pageLabel"));
        label->setFont(AppTypography::metadata());
        auto* forward = new QToolButton;
        forward->setText(QStringLiteral("›"));
        forward->setAccessibleName(StringTable::localized(QStringLiteral("Next Page")));
        for (QToolButton* button : {back, forward}) button->setAutoRaise(true);
        connect(back, &QToolButton::clicked, this, [this] { stepPage(-1); });
        connect(forward, &QToolButton::clicked, this, [this] { stepPage(1); });
        row->addWidget(back);
        row->addWidget(label);
        row->addWidget(forward);
        m_pager->setStyleSheet(QStringLiteral("#pager{background:%1;border-radius:11px;} QLabel,QToolButton{color:white;}")
                                   .arg(QColor::fromRgbF(0, 0, 0, 0.55f).name(QColor::HexArgb)));
        m_pager->show();
    }
    if (m_pager) {
        // The text is set before the size hint is read, because a longer label such as "10 of 12"
        // needs a wider bar.
        if (auto* label = m_pager->findChild<QLabel*>(QStringLiteral("pageLabel")))
            label->setText(StringTable::formatted(QStringLiteral("%lld of %lld"), {qint64(m_activePage), qint64(m_totalPages)}));
        const QSize hint = m_pager->sizeHint();
        m_pager->setGeometry((width() - hint.width()) / 2, height() - 10 - hint.height(), hint.width(), hint.height());
        m_pager->raise();
    }
    if (m_badges) {
        // Once there is an image the marks keep to its lower left corner, not to the empty margin
        // beside a narrow picture.
        const QRectF area = m_image.isNull() ? QRectF(rect()) : pictureRect();
        const QSize hint = m_badges->sizeHint();
        m_badges->setGeometry(int(area.left()) + 10, int(area.bottom()) - 10 - hint.height(), hint.width(), hint.height());
        m_badges->raise();
    }
    if (m_cloak) {
        const QSize hint = m_cloak->sizeHint();
        m_cloak->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height());
        m_cloak->raise();
    }
}

void PreviewPicture::resizeEvent(QResizeEvent*) { arrange(); }

void PreviewPicture::paintEvent(QPaintEvent*) {
    if (m_text) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool blur = isBlurred();
    if (!m_image.isNull()) {
        const QRectF area = pictureRect();
        const QPainterPath shape = ComponentPainter::rounded(area, 10);
        // The shadow is drawn before the clip is set, since it falls outside the shape; the clip
        // is lifted again before the outline, whose outer half would otherwise be cut off.
        ComponentPainter::shadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.14f), 6, QPointF(0, 2));
        painter.save();
        painter.setClipPath(shape);
        painter.drawImage(area, blur ? blurred(m_image) : m_image);
        painter.restore();
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.08), 0.5));
        painter.drawPath(shape);
        if (m_row.kind == FileKind::video && m_badges) {
            // A dark ground under the moment bar.
            QLinearGradient ground(area.topLeft(), area.bottomLeft());
            // Clear down to 60 percent of the height, then darkening to 35 percent black at the
            // lower edge: on a picture 200 high the shade begins at 120.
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
    // The icon is kept between paints and fetched again when its pixel ratio differs from the
    // screen's, as after a move to another display.
    if (m_icon.isNull() || !qFuzzyCompare(m_icon.devicePixelRatio(), ratio)) m_icon = fileIcon(m_row, 88, ratio);
    QPixmap icon = m_icon;
    // Centred, but at least 16 from the top: a height of 300 puts it at 106, while a height of 100
    // would give 6 and is held at 16.
    const QRectF box((width() - 88) / 2.0, std::max(16.0, (height() - 88) / 2.0), 88, 88);
    painter.setOpacity(m_loaded ? 1.0 : 0.4);
    ComponentPainter::shadow(painter, ComponentPainter::rounded(box.adjusted(8, 8, -8, -8), 12), QColor::fromRgbF(0, 0, 0, 0.2f),
                             4.5, QPointF(0, 2));
    if (blur) icon = QPixmap::fromImage(blurred(icon.toImage()));
    painter.drawPixmap(box, icon, QRectF(icon.rect()));
}

void PreviewPicture::mouseDoubleClickEvent(QMouseEvent*) {
    if (m_open) m_open();
}

void PreviewPicture::mousePressEvent(QMouseEvent* event) {
    // Only the left button arms a drag; pressing another one disarms it.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
}

void PreviewPicture::mouseMoveEvent(QMouseEvent* event) {
    // The distance is the sum of both directions, so with a threshold of 10 a move of 6 across and
    // 4 down is enough.
    if (!m_pressed || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before the drag starts, so one press begins at most one drag.
    m_pressed = false;
    FileDragSource::start(this, {m_row.url});
}
