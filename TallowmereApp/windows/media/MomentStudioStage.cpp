/*
 * Shows either an invitation to add media or the active clip with its player. Both widgets listen
 * to the changed signal of the shared MomentStudioState and keep little of their own. In the
 * player stage, face() works out from the state what to show, sync() sets the child widgets to
 * match, and the paint code asks face() again on each paint. Drawing is split in two: the stage
 * paints the panel and the sound card beneath its children, and the overlay paints the mask,
 * caption, badges and video error above them. A left press goes back to the state as play or
 * pause.
 */
#include "media/MomentStudioStage.h"

#include "Platform/StringTable.h"
#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StatusStateView.h"
#include "components/WaveformBarView.h"
#include "media/ExportPlayerView.h"
#include "media/MomentStudioLook.h"
#include "media/MomentStudioState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// The caption preview's font.
QFont captionFont() { return AppTypography::system(13, QFont::DemiBold); }
} // namespace

using namespace MomentStudioLook;
using MomentStudioMath::formatTimecode;

// ---- Empty state ----------------------------------------------------------------------

MomentStudioEmptyCanvas::MomentStudioEmptyCanvas(MomentStudioState& state, std::function<void()> openMediaPicker,
                                                 QWidget* parent)
    : QWidget(parent), m_state(state), m_ring(std::make_unique<MomentStudioLook::Fade>(this, [this] { update(); }))
{
    setObjectName(QStringLiteral("momentStudioEmptyCanvas"));
    StatusState content;
    content.symbol = QStringLiteral("film.stack");
    content.title = QStringLiteral("No Media Staged");
    content.message =
        QStringLiteral("Add video or audio files to trim moments, adjust framing or loudness, and stitch highlight reels.");
    content.actionTitle = QStringLiteral("Add Media…");
    content.isProminentAction = true;
    // The lambda keeps its own copy of the callback, since the button may be pressed long after
    // the constructor has returned. The test matters because calling an empty std::function
    // throws.
    content.action = [openMediaPicker] {
        if (openMediaPicker) openMediaPicker();
    };
    m_status = new StatusStateView(content);
    m_hint = new QLabel(StringTable::localized(QStringLiteral("You can also drag files from Finder directly onto this window.")));
    m_hint->setFont(AppTypography::caption());
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The host has no parent yet. It gets one when the row that holds it is added to the outer
    // layout, and from then on the canvas owns it.
    auto* columnHost = new QWidget;
    columnHost->setMaximumWidth(440);
    auto* column = new QVBoxLayout(columnHost);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_status);
    column->addWidget(m_hint);
    columnHost->setFixedWidth(440);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(columnHost);
    centred->addStretch(1);
    // Equal stretches above and below, like those left and right of the host, keep the column in
    // the middle at any window size.
    outer->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);
    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
    connect(&m_state, &MomentStudioState::changed, this, [this](MomentStudioState::Field field) {
        // Only the target is set here. The fade was built with a callback that calls update(), so
        // paintEvent draws the ring from the fade's value at that moment.
        if (field == MomentStudioState::Field::isDropTargeted) m_ring->to(m_state.isDropTargeted() ? 1 : 0);
    });
}

QString MomentStudioEmptyCanvas::hintText() const { return m_hint->text(); }
double MomentStudioEmptyCanvas::ringOpacity() const { return m_ring->value(); }

// The hint's colour is text in a style sheet and has to be replaced, while the ring looks its
// colour up when painted and needs only the update.
void MomentStudioEmptyCanvas::applyColors()
{
    m_hint->setStyleSheet(QStringLiteral("color: %1").arg(Tokens::tokenTextSection().current().name(QColor::HexArgb)));
    update();
}

// Defined here because the header only declares Fade, and unique_ptr needs the complete type to
// delete it.
MomentStudioEmptyCanvas::~MomentStudioEmptyCanvas() = default;

void MomentStudioEmptyCanvas::paintEvent(QPaintEvent*)
{
    if (m_ring->value() <= 0) return;
    QPainter painter(this);
    painter.setOpacity(m_ring->value());
    roundedBox(painter, QRectF(rect()).adjusted(16, 16, -16, -16), 16, color(SystemColors::accent(), 0.05),
               color(SystemColors::accent()), 2);
}

// ---- Player stage ------------------------------------------------------------------------

// Drawn over the picture: the framing mask, the caption preview, the badges,
// and the error content. Takes no clicks.
class MomentStudioPlayerStage::Overlay : public QWidget {
public:
    // The overlay is a child of the stage, so it is deleted with it and the reference stays valid.
    // It has to be a widget of its own: a parent paints beneath its children, so the stage could
    // not draw over the player view.
    explicit Overlay(MomentStudioPlayerStage& stage) : QWidget(&stage), m_stage(stage)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MomentStudioPlayerStage& m_stage;
};

namespace {

// `at` is the top left corner of the badge, or its top right corner when fromRight is set, so a
// text that grows extends away from the stage's edge. A text 40 wide and 14 high gives a box of 56
// by 22; placed from the right at x 390, it starts at 334. The radius of half the height makes the
// ends round.
void badge(QPainter& painter, const QString& text, const QFont& font, const QColor& ink, const QPointF& at, bool fromRight)
{
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 16, metrics.height() + 8);
    const QRectF box(fromRight ? at - QPointF(size.width(), 0) : at, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(255 * 0.55)));
    painter.drawRoundedRect(box, size.height() / 2, size.height() / 2);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

QColor white(double opacity) { return QColor(255, 255, 255, int(std::lround(255 * opacity))); }

} // namespace

// Everything is read from the stage and the state during the paint, so the overlay has nothing to
// keep up to date; it only needs an update() when they change, which sync() gives it.
void MomentStudioPlayerStage::Overlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    MomentStudioState& state = m_stage.m_state;
    const Face face = m_stage.face();
    if (face == Face::picture) {
        const QRectF crop = m_stage.cropInStage();
        if (state.aspectCrop() != AspectCropMode::original) {
            QPainterPath mask;
            // A point inside the crop lies in both rectangles, an even count, and stays clear; a
            // point outside lies in one and is darkened.
            mask.setFillRule(Qt::OddEvenFill);
            mask.addRect(QRectF(rect()));
            mask.addRect(crop);
            painter.fillPath(mask, QColor(0, 0, 0, int(std::lround(255 * 0.58))));
            roundedBox(painter, crop, 4, Qt::transparent, white(0.85), 1.5);
        }
        const QString caption = m_stage.previewCaption();
        if (!caption.isEmpty()) {
            const QFont font = captionFont();
            // This must stay the same formula as in captionLines, which wraps the text to this
            // width less 24. If they differ, the lines no longer match the box drawn around them.
            const double maxWidth = std::max(crop.width() * 0.86, 120.0);
            const QFontMetricsF metrics(font);
            const QStringList lines = captionLines(caption, crop);
            double widest = 0;
            for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
            const double lineHeight = metrics.lineSpacing();
            // The box hugs the widest line with 12 px on either side and 6 px above and below, and
            // stops at maxWidth.
            const QSizeF size(std::min(std::ceil(widest) + 24, maxWidth), lineHeight * double(lines.size()) + 12);
            const QPointF centre = captionCentre(crop);
            const QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
            roundedBox(painter, box, 8, QColor::fromRgbF(0.06f, 0.06f, 0.06f, 0.78f), white(0.16), 0.5);
            painter.setFont(font);
            painter.setPen(Qt::white);
            for (int index = 0; index < lines.size(); ++index)
                painter.drawText(QRectF(box.left() + 12, box.top() + 6 + lineHeight * index, box.width() - 24, lineHeight),
                                 Qt::AlignHCenter | Qt::AlignVCenter, lines[index]);
        }
    }
    // A video's error is painted here, above the dark panel. A sound's error is painted by the
    // stage's own paintEvent instead.
    if (face == Face::error) m_stage.paintError(painter, QRectF(rect()));
    // The sound faces get no badges; the sound card writes the time under the name itself.
    if (face != Face::audio && face != Face::audioError) {
        const QString size = m_stage.sizeBadgeText();
        if (!size.isEmpty())
            badge(painter, size, AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true),
                  white(0.90), QPointF(10, 10), false);
        badge(painter, m_stage.timeBadgeText(), AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true),
              white(0.92), QPointF(width() - 10, 10), true);
    }
}

MomentStudioPlayerStage::MomentStudioPlayerStage(MomentStudioState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_view(new ExportPlayerView(this)), m_overlay(new Overlay(*this)),
      m_spinner(new ActivitySpinner(ActivitySpinner::Size::regular, this)),
      m_wave(new WaveformBarView(24, SystemColors::accent().current(), this))
{
    setObjectName(QStringLiteral("momentStudioPlayerStage"));
    setMinimumHeight(230);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    // resizeEvent counts on exactly this size when it places the bars, so change both together.
    m_wave->setFixedSize(112, 22);
    connect(&m_state, &MomentStudioState::changed, this, [this](MomentStudioState::Field field) {
        using F = MomentStudioState::Field;
        // These are the fields that the face, the badges, the crop or the caption depend on. A new
        // field that affects the drawing must be added here, or the stage keeps its old look until
        // something else repaints it.
        switch (field) {
        case F::activePlayer: case F::playerState: case F::activeClipIndex: case F::stagedClips:
        case F::aspectCrop: case F::burnInCaptions: case F::captionText: case F::currentTime: case F::totalDuration:
            sync();
            break;
        default: break;
        }
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { sync(); });
    // No signal has come yet, so the children are set to the present state by hand.
    sync();
}

// The order of the tests decides: a load error wins over a ready player, and a video without a
// player, or with one not ready yet, counts as loading. The sound branch comes first and has no
// loading face; it shows the card as soon as there is an active clip.
MomentStudioPlayerStage::Face MomentStudioPlayerStage::face() const
{
    MomentStudioPlayer* player = m_state.activePlayer();
    if (m_state.isActiveAudioOnly()) {
        if (player && player->loadError()) return Face::audioError;
        return m_state.activeClip() ? Face::audio : Face::none;
    }
    if (player && player->loadError()) return Face::error;
    if (player && player->isReady()) return Face::picture;
    return Face::loading;
}

QString MomentStudioPlayerStage::sizeBadgeText() const
{
    MomentStudioPlayer* player = m_state.activePlayer();
    // Until the player knows the picture's size the text is empty, and the overlay draws no badge
    // for it.
    if (!player || !(player->videoDisplaySize().width() > 0)) return {};
    const QSizeF size = player->videoDisplaySize();
    // The conversion drops fractions, so a width of 607.5 reads 607.
    QString text = QStringLiteral("%1 \u00D7 %2").arg(qint64(size.width())).arg(qint64(size.height()));
    if (m_state.aspectCrop() != AspectCropMode::original)
        text += QStringLiteral(" \u00B7 ") + AspectCropModes::rawValue(m_state.aspectCrop());
    return text;
}

QString MomentStudioPlayerStage::timeBadgeText() const
{
    return formatTimecode(m_state.currentTime()) + QStringLiteral(" / ") + formatTimecode(m_state.totalDuration());
}

QString MomentStudioPlayerStage::previewCaption() const
{
    if (!m_state.burnInCaptions()) return {};
    // A caption of nothing but spaces becomes empty here and so shows no box.
    return m_state.captionText().trimmed();
}

// The picture is first fitted into the stage, then cropped to the chosen shape. Since the fit is
// given the stage's own size and the overlay covers the whole stage, the overlay can use the
// result without moving it.
QRectF MomentStudioPlayerStage::cropInStage() const
{
    MomentStudioPlayer* player = m_state.activePlayer();
    const QSizeF media = player ? player->videoDisplaySize() : QSizeF();
    return MomentStudioMath::cropRect(MomentStudioMath::fittedMediaRect(QSizeF(size()), media), m_state.aspectCrop());
}

QStringList MomentStudioPlayerStage::captionLines(const QString& caption, const QRectF& crop) {
    // A crop 400 wide allows a box of 344 and lines of 320. A crop 100 wide would allow only 86,
    // so the floor of 120 applies and the lines get 96; the box may then be wider than the crop.
    const double maxWidth = std::max(crop.width() * 0.86, 120.0);
    return ComponentPainter::wrappedLines(caption, captionFont(), maxWidth - 24, 3);
}

QPointF MomentStudioPlayerStage::captionCentre(const QRectF& crop)
{
    // The centre lies 11 percent of the crop's height above its bottom, at least 24 px, but never
    // less than 24 px below its top. With the top at 0, a crop 400 high puts it at 356; one 30
    // high would give 6 and is held at 24.
    return {crop.center().x(), std::max(crop.top() + 24, crop.bottom() - std::max(crop.height() * 0.11, 24.0))};
}

// Sets every child from the current face rather than from what changed, so it can be called at any
// time and as often as needed.
void MomentStudioPlayerStage::sync()
{
    const Face shown = face();
    MomentStudioPlayer* player = m_state.activePlayer();
    m_view->setVisible(shown == Face::picture);
    // The view holds a player only while the picture is shown; on every other face it is detached.
    if (shown == Face::picture) m_view->setPlayer(player ? player->backend() : nullptr);
    else m_view->setPlayer(nullptr);
    m_spinner->setVisible(shown == Face::loading);
    const bool audio = shown == Face::audio;
    m_wave->setVisible(audio);
    // The bars move only while the sound plays; a paused sound shows them standing still.
    m_wave->setAnimating(audio && player && player->isPlaying());
    // The spinner and the bars are created after the overlay and would otherwise lie above it.
    m_overlay->raise();
    // Both updates are needed, as the overlay and the stage each paint a part that depends on the
    // face.
    m_overlay->update();
    update();
}

void MomentStudioPlayerStage::resizeEvent(QResizeEvent*)
{
    // The stage has no layout, so each child is placed by hand here.
    m_view->setGeometry(rect());
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 12, 12);
    // The view fills the whole stage, so without the mask its square corners would cover the
    // panel's rounded ones. The radius must match the 12 used in paintEvent.
    m_view->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    m_overlay->setGeometry(rect());
    const QSize spin = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((width() - spin.width()) / 2, (height() - spin.height()) / 2), spin));
    // The audio card's bars sit at the bottom of its centred column.
    const int columnHeight = 68 + 16 + 40 + 16 + 22;
    // The column is the tile, a gap, the text, a gap and the bars, 162 px in all. In a stage 230
    // high it starts at 34 and the bars at 174. paintAudio repeats these numbers and must change
    // with them.
    const int top = (height() - columnHeight) / 2;
    m_wave->move((width() - 112) / 2, top + columnHeight - 22);
}

void MomentStudioPlayerStage::paintError(QPainter& painter, const QRectF& area)
{
    MomentStudioPlayer* player = m_state.activePlayer();
    if (!player || !player->loadError()) return;
    const auto clip = m_state.activeClip();
    // The video error stands on a dark panel in any appearance and needs white ink; the sound
    // error stands on the system's own background and takes the system's text colours.
    const QColor secondary = face() == Face::error ? white(0.62) : color(SystemColors::secondary());
    const QColor primary = face() == Face::error ? white(0.92) : color(SystemColors::primary());
    const QFont headline = AppTypography::system(13, QFont::DemiBold);
    const QFont callout = AppTypography::system(12);
    // Leaves 20 px on either side until the text reaches 420: an area 300 wide gives 260.
    const double width = std::min(area.width() - 40, 420.0);
    const QFontMetricsF calloutMetrics(callout);
    // The message is measured before anything is drawn, because the whole block is centred by its
    // total height. The huge height lets the text wrap to as many lines as it needs.
    const QRectF messageBox = calloutMetrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignHCenter,
                                                          *player->loadError());
    // Includes the 8 px gap below the name, which is taken off again when the name is drawn.
    // Without a clip, both the name and its gap fall away.
    const double nameHeight = clip ? QFontMetricsF(headline).height() + 8 : 0;
    const double total = 22 + 8 + nameHeight + messageBox.height();
    double y = area.center().y() - total / 2;
    symbol(painter, "exclamationmark.triangle", QRectF(area.left(), y, area.width(), 22), 22, secondary);
    y += 22 + 8;
    if (clip) {
        painter.setFont(headline);
        painter.setPen(primary);
        painter.drawText(QRectF(area.center().x() - width / 2, y, width, nameHeight - 8), Qt::AlignCenter,
                         QFontMetricsF(headline).elidedText(clip->fileName, Qt::ElideMiddle, width));
        y += nameHeight;
    }
    painter.setFont(callout);
    painter.setPen(secondary);
    painter.drawText(QRectF(area.center().x() - width / 2, y, width, messageBox.height() + 2),
                     Qt::TextWordWrap | Qt::AlignHCenter, *player->loadError());
}

// Draws the tile, the name and the time; the moving bars below them are the child widget that
// resizeEvent places.
void MomentStudioPlayerStage::paintAudio(QPainter& painter)
{
    const auto clip = m_state.activeClip();
    if (!clip) return;
    MomentStudioPlayer* player = m_state.activePlayer();
    const int columnHeight = 68 + 16 + 40 + 16 + 22;
    const double top = (height() - columnHeight) / 2.0;
    const QRectF tile(width() / 2.0 - 34, top, 68, 68);
    roundedBox(painter, tile, 16, color(SystemColors::accent(), 0.12));
    // The symbol follows the player at each paint, and a change of player state leads to one
    // through sync().
    symbol(painter, player && player->isPlaying() ? "waveform" : "music.note", tile, 28, color(SystemColors::accent()));
    const QFont headline = AppTypography::system(13, QFont::DemiBold);
    const QFont sub = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
    const double textWidth = std::min(width() - 48.0, 420.0);
    const double y = tile.bottom() + 16;
    painter.setFont(headline);
    painter.setPen(color(SystemColors::primary()));
    const double nameHeight = QFontMetricsF(headline).height();
    painter.drawText(QRectF(width() / 2.0 - textWidth / 2, y, textWidth, nameHeight), Qt::AlignCenter,
                     QFontMetricsF(headline).elidedText(clip->fileName, Qt::ElideMiddle, textWidth));
    painter.setFont(sub);
    painter.setPen(color(SystemColors::secondary()));
    // The column sets aside 40 px for the name, the 4 px gap and this line, whatever the fonts
    // measure. Larger fonts would run towards the bars, which do not move with the text.
    painter.drawText(QRectF(width() / 2.0 - textWidth / 2, y + nameHeight + 4, textWidth, QFontMetricsF(sub).height()),
                     Qt::AlignCenter, timeBadgeText());
}

void MomentStudioPlayerStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const Face shown = face();
    // These faces have no picture, so they share a light panel in the system's colours; with no
    // clip at all, the panel stays empty.
    if (shown == Face::audio || shown == Face::audioError || shown == Face::none) {
        roundedBox(painter, area, 12, color(SystemColors::controlBackground(), 0.55), color(SystemColors::primary(), 0.08), 0.5);
        if (shown == Face::audio) paintAudio(painter);
        if (shown == Face::audioError) paintError(painter, area);
        return;
    }
    // For a video only the dark panel is drawn here. The picture, the spinner and the overlay are
    // children and appear on top of it.
    roundedBox(painter, area, 12, QColor::fromRgbF(0.08f, 0.08f, 0.08f), color(SystemColors::primary(), 0.10), 0.5);
}

void MomentStudioPlayerStage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // A sound that failed to load ignores the press; on the other faces the decision is left to
    // the state.
    if (face() == Face::audioError) return;
    m_state.togglePlayPause();
}
