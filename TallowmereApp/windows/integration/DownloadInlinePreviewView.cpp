// DownloadInlinePreviewView: see DownloadInlinePreviewView.h.
#include "integration/DownloadInlinePreviewView.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"
#include "integration/InlineAudioSurface.h"
#include "integration/InlinePdfDocumentView.h"
#include "integration/InlinePictureSurface.h"
#include "integration/InlinePreviewButtons.h"
#include "integration/InlinePreviewCapsule.h"
#include "integration/InlineTextSurface.h"
#include "playback/PlayerView.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <cmath>

namespace {

constexpr double cornerRadius = 10;
constexpr int overlayPadding = 8;

// Shared by the background fill and the surface's mask, so both follow the same corners.
QPainterPath cardShape(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius);
    return path;
}

// The card's border, drawn over whatever the surface shows.
class CardBorder : public QWidget {
public:
    explicit CardBorder(QWidget* parent) : QWidget(parent)
    {
        // The border covers the whole card and is kept on top, so without this it would take the
        // clicks meant for the buttons below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(SystemColors::primary().withAlpha(0.09).current(), 0.5));
        painter.setBrush(Qt::NoBrush);
        // Half the 0.5 pen width is taken off each side to keep the stroke inside the widget, and
        // the radius shrinks by the same amount so that the curve still follows the card's corner.
        const QRectF inner = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.drawRoundedRect(inner, cornerRadius - 0.25, cornerRadius - 0.25);
    }
};

} // namespace

// Delegates with the standard services; the other constructor takes them from its caller and does
// all the setup.
DownloadInlinePreviewView::DownloadInlinePreviewView(const QString& path, bool isCompact,
                                                     std::function<void()> onOpenExternalQuickLook, QWidget* parent)
    : DownloadInlinePreviewView(path, isCompact, std::move(onOpenExternalQuickLook),
                                InlinePreviewModel::Services::standard(), InlinePreviewPlayback::Services::standard(),
                                parent)
{
}

// The border has to exist before setPath(), because that builds the first surface and build()
// raises the border above it. The signals are connected before it too, so a report made while the
// first file is being set is not lost. From then on a change in the model leads to refresh(),
// which updates the surface in place, and a player coming or going leads to build(), which
// replaces it.
DownloadInlinePreviewView::DownloadInlinePreviewView(const QString& path, bool isCompact,
                                                     std::function<void()> onOpenExternalQuickLook,
                                                     InlinePreviewModel::Services services,
                                                     InlinePreviewPlayback::Services playback, QWidget* parent)
    : QWidget(parent),
      m_model(isCompact, std::move(services)),
      m_playback(std::move(playback)),
      m_onQuickLook(std::move(onOpenExternalQuickLook))
{
    setObjectName(QStringLiteral("downloadInlinePreview"));
    setMinimumSize(120, 80);
    m_border = new CardBorder(this);
    connect(&m_model, &InlinePreviewModel::changed, this, [this] { refresh(); });
    // The duration may become known only after setPath() has handed over its first value, so later
    // values are passed on as well.
    connect(&m_model, &InlinePreviewModel::playbackDurationChanged, this,
            [this](double seconds) { m_playback.setDuration(seconds); });
    // The movie's poster and player swap on the next turn: a stop can come
    // from inside a click on the poster's button or while the host tears
    // the card down.
    connect(
        &m_playback, &InlinePreviewPlayback::changed, this,
        [this] {
            // The comparison runs when the queued call arrives, not when the signal was sent. A
            // player that came and went in between leaves nothing to rebuild, and several signals
            // in a row cause one rebuild at most for the same state.
            if (m_builtKind == InlinePreviewKind::video && m_playback.hasPlayer() != m_builtPlayer) build();
        },
        Qt::QueuedConnection);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { update(); });
    setPath(path);
}

DownloadInlinePreviewView::~DownloadInlinePreviewView()
{
    // Loads and playback are ended while the model, the playback and the widgets they report to
    // are all still alive.
    m_model.cancelLoads();
    m_playback.stopMediaPlayback();
}

void DownloadInlinePreviewView::setPath(const QString& path)
{
    // Playback stops before anything of the next file shows.
    m_playback.setPath(path);
    // The ratio is read anew for each file, so a card that has moved to another screen takes that
    // screen's scale with its next file.
    m_model.setScale(devicePixelRatioF());
    m_model.setPath(path);
    // The duration belongs to the new file, so it can be asked for only after the model has its
    // path.
    m_playback.setDuration(m_model.playbackDuration());
    build();
}

void DownloadInlinePreviewView::openQuickLook()
{
    if (m_onQuickLook) m_onQuickLook();
}

// Everything shown for a file is a child of m_surface and goes with it, so all the pointers into
// it are cleared together. refresh() and placeOverlays() test these pointers to learn what the
// current surface has; one left behind would lead them to a deleted widget.
void DownloadInlinePreviewView::clearSurface()
{
    // Later, not now: the surface may hold the button whose click got here.
    if (m_surface) {
        // Deletion waits for the event loop, so the old surface is hidden now to keep it from
        // showing along with its successor.
        m_surface->hide();
        m_surface->deleteLater();
    }
    m_surface = nullptr;
    m_picture = nullptr;
    m_text = nullptr;
    m_document = nullptr;
    m_audio = nullptr;
    m_player = nullptr;
    m_quickLook = nullptr;
    m_checkerboard = nullptr;
    m_playVideo = nullptr;
    m_pageCapsule = nullptr;
    m_previousPage = nullptr;
    m_nextPage = nullptr;
    m_pageCounter = nullptr;
    m_inlinePreview = nullptr;
}

// The button becomes a child of m_pageCapsule, which must therefore exist first. The `enabled`
// callback is asked at each painting rather than stored as a result, so refresh() has to call
// update() on the buttons when the page changes.
TactileButton* DownloadInlinePreviewView::pageButton(const QString& symbol, std::function<bool()> enabled)
{
    auto* button = new TactileButton(QSize(14, 16), std::nullopt, {}, m_pageCapsule);
    button->setShape(TactileButton::Shape::rectangle);
    button->setFixedSize(14, 16);
    button->setPainter([symbol, enabled = std::move(enabled)](QPainter& painter, const QRectF& rect, bool) {
        const double glyph = 9.5 * 1.2;
        const double opacity = enabled() ? 1.0 : 0.3;
        const QPixmap pixmap = SymbolIcons::pixmap(symbol, glyph, SystemColors::primary().withAlpha(opacity).current(),
                                                   painter.device()->devicePixelRatioF());
        // The glyph is 11.4 points square and is centred in the 14 × 16 button.
        painter.drawPixmap(QRectF(rect.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), pixmap,
                           QRectF(pixmap.rect()));
    });
    return button;
}

// A click only tells the model to show the document's text. The surface is not replaced here:
// refresh() sees that showsDocumentText() no longer matches what was built and calls build().
InlinePreviewCapsule* DownloadInlinePreviewView::inlinePreviewCapsule()
{
    auto* capsule = new InlinePreviewCapsule(m_surface);
    capsule->setObjectName(QStringLiteral("inlinePreviewButton"));
    auto* row = new QHBoxLayout(capsule);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(4);
    auto* icon = new QLabel(capsule);
    const double glyph = 10.5 * 1.2;
    icon->setPixmap(SymbolIcons::pixmap(QStringLiteral("doc.text.magnifyingglass"), glyph,
                                        SystemColors::primary().current(), devicePixelRatioF()));
    // The glyph measures 12.6 points, so the label is rounded up to 13 to avoid cutting its edge.
    icon->setFixedSize(int(std::ceil(glyph)), int(std::ceil(glyph)));
    auto* title = new QLabel(StringTable::localized(QStringLiteral("Inline Preview")), capsule);
    title->setTextFormat(Qt::PlainText);
    title->setFont(AppTypography::system(11, QFont::DemiBold));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, SystemColors::primary().current());
    title->setPalette(palette);
    row->addWidget(icon);
    row->addWidget(title);
    capsule->setOnClick([this] { m_model.showEmbeddedDocumentPreview(); });
    capsule->adjustSize();
    return capsule;
}

// Replaces the surface with one for the model's current kind. The switch creates only the widgets
// that kind needs, and their pointers stay null otherwise. Contents such as images, texts and the
// page counter are mostly left to the refresh() at the end, so that first display and later
// updates share one path.
void DownloadInlinePreviewView::build()
{
    clearSurface();
    const InlinePreviewKind kind = m_model.kind();
    const bool compact = m_model.isCompact();
    const QString path = m_model.path();
    m_builtKind = kind;
    // These records of what was built must be set before the closing refresh(). It compares this
    // one with the model and calls build() on a difference, so a stale value would send the two
    // calling each other.
    m_builtDocumentText = kind == InlinePreviewKind::richDocument && m_model.showsDocumentText();
    m_builtPlayer = kind == InlinePreviewKind::video && m_playback.hasPlayer();

    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("inlinePreviewSurface"));
    auto doubleClick = [this] { openQuickLook(); };
    bool quickLook = true;
    switch (kind) {
    case InlinePreviewKind::image:
        m_picture = new InlinePictureSurface(m_surface);
        m_picture->setPadding(compact ? 4 : 12);
        m_picture->setOnDoubleClick(doubleClick);
        // The choice carried over from the last picture shows at once.
        m_picture->setCheckerboard(m_model.showCheckerboard());
        // The button reads the choice through the callback instead of keeping its own copy;
        // refresh() repaints it after a toggle.
        m_checkerboard = InlinePreviewButtons::checkerboard([this] { return m_model.showCheckerboard(); }, m_surface);
        connect(m_checkerboard, &QAbstractButton::clicked, this, [this] { m_model.toggleCheckerboard(); });
        break;
    case InlinePreviewKind::pdf:
        // The full-size card hands the file to a document view that gets the path directly.
        // m_picture and m_pageCapsule stay null, so refresh() has nothing to push into it. The
        // compact card shows one page as a picture, with buttons to turn pages.
        if (!compact) {
            m_document = new InlinePdfDocumentView(m_surface);
            m_document->setPath(path);
            quickLook = false;
            break;
        }
        m_picture = new InlinePictureSurface(m_surface);
        m_picture->setPadding(6);
        m_picture->setOnDoubleClick(doubleClick);
        m_pageCapsule = new InlinePreviewCapsule(m_surface);
        m_pageCapsule->setObjectName(QStringLiteral("inlinePreviewPageCapsule"));
        {
            auto* row = new QHBoxLayout(m_pageCapsule);
            row->setContentsMargins(10, 4, 10, 4);
            row->setSpacing(8);
            m_previousPage = pageButton(QStringLiteral("chevron.left"), [this] { return m_model.canGoToPreviousPage(); });
            m_previousPage->setObjectName(QStringLiteral("inlinePreviewPreviousPage"));
            m_nextPage = pageButton(QStringLiteral("chevron.right"), [this] { return m_model.canGoToNextPage(); });
            m_nextPage->setObjectName(QStringLiteral("inlinePreviewNextPage"));
            m_pageCounter = new QLabel(m_pageCapsule);
            m_pageCounter->setTextFormat(Qt::PlainText);
            m_pageCounter->setFont(AppTypography::system(11, QFont::DemiBold, AppTypography::Design::standard, true));
            connect(m_previousPage, &QAbstractButton::clicked, this, [this] { m_model.goToPreviousPage(); });
            connect(m_nextPage, &QAbstractButton::clicked, this, [this] { m_model.goToNextPage(); });
            row->addWidget(m_previousPage);
            row->addWidget(m_pageCounter);
            row->addWidget(m_nextPage);
        }
        break;
    case InlinePreviewKind::video:
        // Reached on the rebuild after a start: the click below asks for playback, the playback
        // reports a change, and the queued handler builds again, this time with a player. When the
        // player goes away, the same route brings the poster back.
        if (m_playback.hasPlayer()) {
            m_player = new PlayerView(m_surface);
            PlayerView::Settings settings;
            // The name ends in an underscore because `inline` is a C++ keyword.
            settings.controlsStyle = PlayerView::ControlsStyle::inline_;
            settings.allowsPictureInPicturePlayback = true;
            settings.allowsWindowDrag = false;
            settings.showsFullScreenToggleButton = false;
            settings.showsTimecodes = false;
            settings.updatesNowPlayingInfoCenter = false;
            settings.allowsVideoFrameAnalysis = true;
            settings.allowsMagnification = false;
            m_player->configure(settings);
            m_player->setPlayer(m_playback.player());
            break;
        }
        m_picture = new InlinePictureSurface(m_surface);
        m_picture->setFallbackIcon(path, 56);
        m_picture->setOnDoubleClick(doubleClick);
        m_playVideo = InlinePreviewButtons::playVideo(compact, m_surface);
        connect(m_playVideo, &QAbstractButton::clicked, this, [this] { m_playback.startVideoPlayback(); });
        break;
    case InlinePreviewKind::audio:
        m_audio = new InlineAudioSurface(m_playback, QFileInfo(path).fileName(), compact, m_surface);
        break;
    case InlinePreviewKind::text:
        m_text = new InlineTextSurface(compact ? 10.5 : 11.5, m_surface);
        m_text->setOnDoubleClick(doubleClick);
        break;
    case InlinePreviewKind::richDocument:
        // The same kind has two surfaces: the picture with its "Inline Preview" capsule first, the
        // text once it was asked for. m_builtDocumentText records which one stands.
        if (m_model.showsDocumentText()) {
            // The document's own text stands in for an embedded viewer.
            m_text = new InlineTextSurface(compact ? 10.5 : 11.5, m_surface);
            break;
        }
        m_picture = new InlinePictureSurface(m_surface);
        m_picture->setPadding(6);
        m_picture->setFallbackIcon(path, 56);
        m_picture->setOnDoubleClick(doubleClick);
        m_inlinePreview = inlinePreviewCapsule();
        break;
    case InlinePreviewKind::generic:
        m_picture = new InlinePictureSurface(m_surface);
        m_picture->setPadding(compact ? 8 : 20);
        m_picture->setFallbackIcon(path, compact ? 56 : 88);
        m_picture->setOnDoubleClick(doubleClick);
        break;
    }
    if (quickLook) {
        m_quickLook = InlinePreviewButtons::quickLook(m_surface);
        connect(m_quickLook, &QAbstractButton::clicked, this, [this] { openQuickLook(); });
    }
    // Overlays above the surface they lie on.
    for (QWidget* overlay : std::initializer_list<QWidget*>{m_playVideo, m_pageCapsule, m_inlinePreview,
                                                            m_checkerboard, m_quickLook})
        if (overlay) overlay->raise();
    // A child added to a widget that is already visible stays hidden until it is shown explicitly,
    // as happens on each rebuild after the first showing.
    m_surface->show();
    // The new surface was created after the border and would otherwise cover it.
    m_border->raise();
    refresh();
    // Placement comes after refresh(), when the page counter has its text and the capsule can be
    // measured.
    placeOverlays();
}

// Brings the standing surface up to date with the model and may run at any time after build(). It
// touches only the widgets that exist, and rebuilds solely when a rich document switches between
// picture and text.
void DownloadInlinePreviewView::refresh()
{
    // The office document's text was asked for: the surface changes.
    if (m_builtKind == InlinePreviewKind::richDocument && m_model.showsDocumentText() != m_builtDocumentText) {
        build();
        return;
    }
    if (m_picture) {
        m_picture->setImage(m_model.image());
        if (m_model.pictureFailed()) m_picture->setFallbackIcon(m_model.path(), 56);
        // The model keeps the checkerboard choice across files, so it is combined with the kind
        // here; a page or document picture does not get the pattern.
        m_picture->setCheckerboard(m_builtKind == InlinePreviewKind::image && m_model.showCheckerboard(), true);
    }
    if (m_text) {
        // One text widget serves two sources: the text taken from a rich document, or the excerpt
        // of a plain text file.
        m_text->setText(m_builtKind == InlinePreviewKind::richDocument ? m_model.documentText() : m_model.textExcerpt());
    }
    if (m_checkerboard) m_checkerboard->update();
    if (m_pageCapsule) {
        m_pageCapsule->setVisible(m_model.showsPageCapsule());
        m_pageCounter->setText(m_model.pageCounterText());
        m_previousPage->setEnabled(m_model.canGoToPreviousPage());
        m_nextPage->setEnabled(m_model.canGoToNextPage());
        m_previousPage->update();
        m_nextPage->update();
        QPalette palette = m_pageCounter->palette();
        palette.setColor(QPalette::WindowText, SystemColors::primary().current());
        m_pageCounter->setPalette(palette);
        // The counter's width changes with its text, for instance when a page number gains a
        // digit, so the capsule is measured again and then centred anew by placeOverlays().
        m_pageCapsule->adjustSize();
        placeOverlays();
    }
}

void DownloadInlinePreviewView::placeOverlays()
{
    // A resize can arrive while no surface stands.
    if (!m_surface) return;
    m_surface->setGeometry(rect());
    m_border->setGeometry(rect());
    // The card clips what it shows to its rounded shape.
    m_surface->setMask(QRegion(cardShape(QRectF(rect())).toFillPolygon().toPolygon()));
    for (QWidget* content : std::initializer_list<QWidget*>{m_picture, m_text, m_document, m_audio, m_player})
        if (content) content->setGeometry(m_surface->rect());
    // `right` is the edge the next button ends at. On a card 400 wide with 28-point buttons, Quick
    // Look goes to x = 364, the edge moves to 358 and the checkerboard button goes to 330. Without
    // Quick Look the checkerboard button would take the corner itself.
    int right = width() - overlayPadding;
    if (m_quickLook) {
        m_quickLook->move(right - m_quickLook->width(), overlayPadding);
        right -= m_quickLook->width() + 6;
    }
    if (m_checkerboard) m_checkerboard->move(right - m_checkerboard->width(), overlayPadding);
    if (m_playVideo)
        m_playVideo->move((width() - m_playVideo->width()) / 2, (height() - m_playVideo->height()) / 2);
    for (InlinePreviewCapsule* capsule : {m_pageCapsule, m_inlinePreview}) {
        if (!capsule) continue;
        // The width has to be current before it is used for centring: a 90-point capsule on a
        // 300-point card goes to x = 105.
        capsule->adjustSize();
        capsule->move((width() - capsule->width()) / 2, height() - overlayPadding - capsule->height());
    }
}

void DownloadInlinePreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This background shows wherever the surface above paints nothing, for example around a padded
    // picture.
    painter.fillPath(cardShape(QRectF(rect())), SystemColors::controlBackground().current());
}

void DownloadInlinePreviewView::resizeEvent(QResizeEvent*) { placeOverlays(); }

void DownloadInlinePreviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again after its host hid it: the file is loaded anew.
    if (!event->spontaneous() && m_hiddenByHost) {
        m_hiddenByHost = false;
        setPath(m_model.path());
    }
}

void DownloadInlinePreviewView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimizing the window ends here, so loads and playback carry on. Only a hide made by the
    // application stops them and marks the card for reloading.
    if (event->spontaneous()) return;
    m_hiddenByHost = true;
    m_model.cancelLoads();
    m_playback.stopMediaPlayback();
}
