// NowPlayingBar: see NowPlayingBar.h.
#include "previews/NowPlayingBar.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/PlatformFlags.h"
#include "components/Surfaces.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/QuickLookCoordinator.h"
#include "Platform/NotificationCenter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {
// Every horizontal position in rectOf() is built from these two lengths: inset is the margin at
// the left and right ends, gap parts the card, the transport buttons, the scrubber group and the
// actions. fixedWidth() in rectOf() adds up the same lengths, so a change to the spacing there has
// to be made in both sums or the track ends up longer or shorter than planned.
constexpr double inset = 14;
constexpr double gap = 12;
// The least the scrubber's track keeps, whatever the window's width.
constexpr double minimumTrack = 100;

// Tints of the system text colour at a given opacity. Fills, tracks and glyphs take their shade
// from here instead of a fixed grey.
QColor primary(double opacity) { return ComponentPainter::color(SystemColors::primary(), opacity); }
QColor secondary() { return ComponentPainter::color(SystemColors::secondary()); }

// The triangle reaches from -0.4 to +0.5 of size, so its centroid lies 0.1 of size left of c. At
// the size of 11 used by paintEvent() that is 1.1, which the shift of 1 to the right nearly
// cancels, so the glyph looks centred in its circle.
void playGlyph(QPainter& painter, const QRectF& box, double size, const QColor& color)
{
    const QPointF c = box.center() + QPointF(1, 0);
    QPainterPath path;
    path.moveTo(c + QPointF(-size * 0.4, -size * 0.5));
    path.lineTo(c + QPointF(size * 0.5, 0));
    path.lineTo(c + QPointF(-size * 0.4, size * 0.5));
    path.closeSubpath();
    painter.fillPath(path, color);
}

// Two bars placed symmetrically about the centre, 2.4 apart. At size 11 each is 3.3 wide and 11
// high.
void pauseGlyph(QPainter& painter, const QRectF& box, double size, const QColor& color)
{
    const QPointF c = box.center();
    const double w = size * 0.3, h = size;
    painter.fillPath(ComponentPainter::rounded(QRectF(c.x() - w - 1.2, c.y() - h / 2, w, h), 1), color);
    painter.fillPath(ComponentPainter::rounded(QRectF(c.x() + 1.2, c.y() - h / 2, w, h), 1), color);
}

// A circular arrow with "5" inside: back turns left, forward turns right.
void skipGlyph(QPainter& painter, const QRectF& box, bool forward, const QColor& color)
{
    const QRectF ring = QRectF(0, 0, 13, 13);
    QRectF r = ring;
    r.moveCenter(box.center());
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // QPainter counts arc angles in sixteenths of a degree, anticlockwise from three o'clock,
    // hence the factors of 16. The span of 300 degrees leaves 60 degrees of the ring open.
    painter.drawArc(r, forward ? -200 * 16 : 20 * 16, 300 * 16);
    const QPointF tip(r.center().x() + (forward ? 1.5 : -1.5), r.top());
    QPainterPath head;
    // The arrow head is an open chevron stroked with the ring's pen. The x offsets change sign
    // with the direction, so its point faces right for forward and left for back.
    head.moveTo(tip + QPointF(forward ? -1.5 : 1.5, -2.5));
    head.lineTo(tip + QPointF(forward ? 2 : -2, 0));
    head.lineTo(tip + QPointF(forward ? -1.5 : 1.5, 2.5));
    painter.drawPath(head);
    painter.setPen(color);
    painter.setFont(AppTypography::system(7, QFont::Bold));
    painter.drawText(r, Qt::AlignCenter, QStringLiteral("5"));
}

void speakerGlyph(QPainter& painter, const QRectF& box, bool muted, const QColor& color)
{
    // The body is moved 2.5 to the left because the waves or the cross extend up to 9 to the right
    // of c, while the body itself covers only -5 to 1.
    const QPointF c = box.center() - QPointF(2.5, 0);
    QPainterPath body;
    body.moveTo(c + QPointF(-5, -2.2));
    body.lineTo(c + QPointF(-2.5, -2.2));
    body.lineTo(c + QPointF(1, -5));
    body.lineTo(c + QPointF(1, 5));
    body.lineTo(c + QPointF(-2.5, 2.2));
    body.lineTo(c + QPointF(-5, 2.2));
    body.closeSubpath();
    painter.fillPath(body, color);
    painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (muted) {
        painter.drawLine(c + QPointF(3.5, -3), c + QPointF(8.5, 3));
        painter.drawLine(c + QPointF(3.5, 3), c + QPointF(8.5, -3));
    } else {
        // Starting at -60 degrees and spanning 120 centres each wave on three o'clock, so both
        // open away from the speaker.
        painter.drawArc(QRectF(c.x() - 1, c.y() - 3.5, 6, 7), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(c.x() - 2, c.y() - 6.5, 11, 13), -60 * 16, 120 * 16);
    }
}
} // namespace

NowPlayingBar::NowPlayingBar(QWidget* parent) : NowPlayingBar(PreviewPlayback::shared(), parent) {}

// The bar keeps a reference to the player, so the player has to outlive it. Signals drive two
// things: followTile() retargets the thumbnail and the equalizer when the row or the playing state
// changes, and update() schedules a repaint for those and for time, length, mute and each
// animation step. Nothing is cached for drawing, since paintEvent() reads the player afresh.
NowPlayingBar::NowPlayingBar(PreviewPlayback& playback, QWidget* parent)
    : QWidget(parent), m_playback(playback), m_equalizer(PlatformFlags::shared())
{
    connect(&m_equalizer, &EqualizerAnimation::changed, this, [this] { update(); });
    connect(&m_thumbnail, &MiniVideoThumbnail::changed, this, [this] { update(); });
    connect(&playback, &PreviewPlayback::currentRowChanged, this, &NowPlayingBar::followTile);
    connect(&playback, &PreviewPlayback::isPlayingChanged, this, &NowPlayingBar::followTile);
    setFixedHeight(48);
    // Without tracking, Qt sends move events only while a button is held, and the card would not
    // light up under a resting pointer.
    setMouseTracking(true);
    FloatingReferenceController::ensureSymbols();
    setObjectName(QStringLiteral("nowPlayingBar"));
    auto redraw = [this] { update(); };
    connect(&playback, &PreviewPlayback::currentRowChanged, this, redraw);
    connect(&playback, &PreviewPlayback::isPlayingChanged, this, redraw);
    connect(&playback, &PreviewPlayback::timeChanged, this, redraw);
    connect(&playback, &PreviewPlayback::durationChanged, this, redraw);
    connect(&playback, &PreviewPlayback::mutedChanged, this, redraw);
}

// The single source of the layout: painting, hit testing, tooltips, scrubbing and layoutParts()
// all ask here, so what is drawn and what reacts cannot drift apart. Each call works the whole row
// out again from the current width, the loaded row and the player's times. It first decides what
// fits, then places the card and transport from the left, the actions from the right, and gives
// the track what remains.
QRectF NowPlayingBar::rectOf(Part part) const
{
    const double h = height();
    const double mid = h / 2;
    auto square = [mid](double x, double side) { return QRectF(x, mid - side / 2, side, side); };
    // Only a video has the preview-pane button, and its tile is 44 wide instead of 32.
    const bool video = m_playback.currentRow() && m_playback.currentRow()->kind == FileKind::video;
    // The track sits between the two time labels (at least 32 wide, 8
    // apart), as wide as the longer of the two times (digits share a width).
    QString longest = ResultRow::clock(std::max({m_playback.duration(), m_playback.time(), 0.0}));
    // Turning "1:15" into "0:00" makes the width depend only on how many digits there are, so the
    // track does not shift while the seconds tick.
    for (QChar& c : longest)
        if (c.isDigit()) c = u'0';
    const double labels = std::max(32.0, std::ceil(ComponentPainter::textWidth(
                                             longest, AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true))));
    // Beside a wide drawer the bar is short of room. The card first gives up
    // width down to its floor of 140; then, while the track would keep less
    // than minimumTrack, the controls that repeat another way of doing the
    // same step out: the preview-pane button (the card does it too), Quick
    // Look and pop out (their keys stay), the skips (the arrow keys), mute,
    // and, when the track would be shorter than shortTrack, the time labels. Only in the narrowest bar does the
    // card shrink to its tile, so its title is never cut to a letter or two.
    bool showPane = video, showQuickLook = true, showPopOut = true, showSkips = true, showMute = true, showLabels = true;
    // Everything except the card and the track, for the current show flags. It captures by
    // reference, so each flag cleared below lowers the next result. For a video with labels of 32
    // and nothing left out it gives 14 + 12 + 96 + 12 + 80 + 12 + 144 + 14 = 384.
    auto fixedWidth = [&] {
        const double transport = 32 + (showSkips ? 2 * (26 + 6) : 0);
        const double times = showLabels ? 2 * (labels + 8) : 0;
        const double actions = 24 + (showMute ? 30 : 0) + (showPopOut ? 30 : 0) + (showQuickLook ? 30 : 0) + (showPane ? 30 : 0);
        return inset + gap + transport + gap + times + gap + actions + inset;
    };
    constexpr double cardFloor = 140;
    constexpr double shortTrack = 40;  // still a track to drag along
    // Parts go one at a time until the track can have its minimum beside a 140 card. For a video
    // at width 500 with labels of 32, the space left is -24, then 6 without the pane button, 36
    // without Quick Look, 66 without pop out and 130 without the skips, where the loop stops and
    // mute stays. For a sound the first pass changes nothing, as showPane is false already.
    for (bool* shed : {&showPane, &showQuickLook, &showPopOut, &showSkips, &showMute}) {
        if (width() - fixedWidth() - cardFloor >= minimumTrack) break;
        *shed = false;
    }
    // Checked after the loop, so the time labels are dropped only once all five buttons are gone
    // and the track would still be under 40.
    if (width() - fixedWidth() - cardFloor < shortTrack) showLabels = false;
    const double room = std::max(0.0, width() - fixedWidth());
    const double tileOnly = 6 + (video ? 44 : 32) + 6;
    // The card keeps its floor while the track keeps a useful length.
    const double cardRoom = room - cardFloor >= shortTrack ? std::clamp(room - minimumTrack, cardFloor, std::max(cardFloor, cardWidth()))
                                                   : tileOnly;
    double x = inset;
    const QRectF card(x, mid - 20, cardRoom, 40);
    if (part == Part::card) return card;
    x = card.right() + gap;
    const QRectF skipBack = showSkips ? square(x, 26) : QRectF();
    if (showSkips) x += 26 + 6;
    const QRectF playPause = square(x, 32);
    x += 32;
    const QRectF skipForward = showSkips ? square(x + 6, 26) : QRectF();
    if (showSkips) x += 6 + 26;
    if (part == Part::skipBack) return skipBack;
    if (part == Part::playPause) return playPause;
    if (part == Part::skipForward) return skipForward;
    const double transportEnd = x;
    const double right = width() - inset;
    const QRectF stop = square(right - 24, 24);
    double left = stop.left();
    // Places the actions from right to left, each 26 wide with 4 between them. A hidden one
    // returns an empty rectangle and leaves `left` untouched, so the others close up. The order of
    // the four calls below is therefore the order on screen, seen from the stop button, and `left`
    // ends as the limit for the track.
    auto next = [&](bool shown) {
        if (!shown) return QRectF();
        left -= 4 + 26;
        return square(left, 26);
    };
    const QRectF quickLook = next(showQuickLook);
    const QRectF popOut = next(showPopOut);
    const QRectF mute = next(showMute);
    const QRectF previewPane = next(showPane);
    if (part == Part::stop) return stop;
    if (part == Part::quickLook) return quickLook;
    if (part == Part::popOut) return popOut;
    if (part == Part::mute) return mute;
    if (part == Part::previewPane) return previewPane;
    const double trackLeft = transportEnd + gap + (showLabels ? labels + 8 : 0);
    const double trackEnd = left - gap - (showLabels ? labels + 8 : 0);
    // The width is held at zero when the two sides meet, so callers never see a negative one.
    const QRectF track(trackLeft, mid - 10, std::max(0.0, trackEnd - trackLeft), 20);
    if (part == Part::track) return track;
    if (!showLabels) return {};
    if (part == Part::elapsed) return QRectF(track.left() - 8 - labels, mid - 10, labels, 20);
    return QRectF(track.right() + 8, mid - 10, labels, 20);
}

// Returns an empty list while nothing is loaded, matching paintEvent(), which draws nothing then.
// rectOf() itself does not make that check.
QVariantList NowPlayingBar::layoutParts() const
{
    QVariantList parts;
    if (!m_playback.currentRow()) return parts;
    static const std::pair<Part, const char*> named[] = {
        {Part::card, "card"},   {Part::skipBack, "skipBack"},       {Part::playPause, "playPause"},
        {Part::skipForward, "skipForward"}, {Part::elapsed, "elapsed"}, {Part::track, "track"},
        {Part::total, "total"}, {Part::previewPane, "previewPane"}, {Part::mute, "mute"},
        {Part::popOut, "popOut"}, {Part::quickLook, "quickLook"},   {Part::stop, "stop"}};
    for (const auto& [part, name] : named)
        if (const QRectF rect = rectOf(part); !rect.isEmpty())
            parts.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)}, {QStringLiteral("rect"), rect}});
    return parts;
}

// Turns an x in the bar's coordinates into a position along the track. With the track starting at
// 394 and 176 wide, an x of 482 gives 88 / 176 = 0.5. Positions past either end clamp to 0 or 1,
// which a drag that leaves the track relies on.
double NowPlayingBar::fractionAt(double x) const
{
    const QRectF track = rectOf(Part::track);
    const double local = x - track.left();
    // A track narrower than 1 is not divided by, which avoids a division by zero when the bar has
    // no room for it.
    const double f = track.width() >= 1 ? local / track.width() : local;
    return std::clamp(f, 0.0, 1.0);
}

// While a drag is on, the time comes from the pointer and not from the player, so the elapsed text
// and the knob follow the hand. The length is taken as at least 1 second, exactly as in
// mouseReleaseEvent(), so the time shown last is the time sought.
double NowPlayingBar::shownTime() const
{
    if (m_dragFraction) return *m_dragFraction * std::max(m_playback.duration(), 1.0);
    return m_playback.time();
}

QString NowPlayingBar::elapsedText() const { return ResultRow::clock(shownTime()); }

QString NowPlayingBar::totalText() const
{
    return m_playback.duration() > 0 ? ResultRow::clock(m_playback.duration()) : QStringLiteral("--:--");
}

// Pure arithmetic with no widget state, so it can be checked alone. A width of 200 at 30 s of 120
// s gives a fill of 50 and a knob offset of 44.5; a moment at 120 s puts the marker at 197.
NowPlayingBar::TrackMarks NowPlayingBar::trackMarks(double width, double shownTime, double duration,
                                                    std::optional<double> loc)
{
    TrackMarks marks;
    // An unknown length counts as no progress: the fill stays at its minimum of 4 and the knob at
    // 0.
    const double progress = duration > 0 ? std::clamp(shownTime / duration, 0.0, 1.0) : 0;
    marks.fill = std::max(width * progress, 4.0);
    if (loc && duration > 0)
        marks.marker = std::max(0.0, std::min(width * std::clamp(*loc / duration, 0.0, 1.0), width - 3));
    // The offset is the knob's left edge: 5.5 is half of its width of 11, so it centres on the
    // progress but stays inside the track at both ends. The outer max comes last, so a track
    // narrower than the knob gives 0 and not a negative offset.
    marks.knob = std::max(0.0, std::min(width * progress - 5.5, width - 11));
    return marks;
}

// The cloaked case is settled first and returns before the name is read, so it takes precedence
// over masking. Both cardWidth() and paintEvent() use this text.
QString NowPlayingBar::cardTitle(const ResultRow& row, const PrivacyShieldStore& shield)
{
    const bool active = shield.isActive();
    if (active && shield.hideGhostFolders() && shield.isPathCloaked(row.url))
        return StringTable::localized(QStringLiteral("[Protected Media]"));
    QString name = row.name;
    // An application shows without its extension; a name without one stays whole.
    if (row.isApplication()) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // Greater than 0, not 0 or more: "Notes.app" becomes "Notes", while ".app" keeps its name
        // instead of becoming empty.
        if (dot > 0) name.truncate(dot);
    }
    // The mark keeps a name that begins with right-to-left letters or
    // digits reading from the left, as the rest of the bar does.
    const QString title = QChar(0x200E) + name;
    return active && shield.maskTitles() ? PrivacyMasker::mask(title) : title;
}

// An empty result has a meaning to paintEvent(): the folder line is skipped and the title is
// centred over the card's full text height.
QString NowPlayingBar::cardFolder(const ResultRow& row, const PrivacyShieldStore& shield)
{
    const bool active = shield.isActive();
    if (active && shield.hideGhostFolders() && shield.isPathCloaked(row.url)) return {};
    return active && shield.maskPaths() ? PrivacyMasker::mask(row.folder) : row.folder;
}

// Measures the same shielded strings, fonts and badge paddings that paintEvent() draws, so the two
// must be changed together. A sound with a 90 wide title line and a 120 wide folder line asks for
// 6 + 32 + 10 + 120 + 6 = 174. This is a wish only; rectOf() may grant less.
double NowPlayingBar::cardWidth() const
{
    const auto& row = m_playback.currentRow();
    if (!row) return 140;
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const double tile = row->kind == FileKind::video ? 44 : 32;
    const QFont badgeFont = AppTypography::system(10, QFont::Medium, AppTypography::Design::monospaced, true);
    const std::optional<QString> place = row->place();
    const double titleLine = ComponentPainter::textWidth(cardTitle(*row, shield), AppTypography::system(12, QFont::DemiBold)) +
                             (place ? 6 + ComponentPainter::textWidth(*place, badgeFont) + 10 : 0);
    const double folderLine = ComponentPainter::textWidth(cardFolder(*row, shield), AppTypography::system(10.5));
    return std::clamp(6 + tile + 10 + std::max(titleLine, folderLine) + 6, 140.0, 220.0);
}

// Needs a loaded row, since it dereferences it unchecked; mousePressEvent() tests for one first.
// The bar does not know who shows the row: it posts a notification with the row as its object.
void NowPlayingBar::revealRow() const
{
    NotificationCenter::Payload payload;
    payload.insert(CoreNotifications::objectKey, QVariant::fromValue(*m_playback.currentRow()));
    NotificationCenter::defaultCenter().post(CoreNotifications::revealMediaPreview, payload);
}

// The time labels are left out of the list, so a click or tooltip on them finds nothing. Hidden
// parts need no test of their own, because an empty QRectF contains no point.
std::optional<NowPlayingBar::Part> NowPlayingBar::partAt(const QPointF& point) const
{
    for (Part part : {Part::card, Part::skipBack, Part::playPause, Part::skipForward, Part::track, Part::previewPane,
                      Part::mute, Part::popOut, Part::quickLook, Part::stop})
        if (rectOf(part).contains(point)) return part;
    return std::nullopt;
}

// Draws from back to front: frosted background, tint, top hairline, then card, transport, scrubber
// and actions. Positions come from rectOf(), and the parts that may be left out are tested for an
// empty rectangle before drawing.
void NowPlayingBar::paintEvent(QPaintEvent*)
{
    const auto& row = m_playback.currentRow();
    if (!row) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath whole;
    whole.addRect(rect());
    VisualEffectBlur::paintFrosted(painter, this, whole, SurfaceMaterial::ultraThin, SurfaceBlending::behindWindow);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas(), 0.4));
    painter.fillRect(QRectF(0, 0, width(), 0.5), ComponentPainter::color(SystemColors::separator(), 0.35));

    // Title card.
    const QRectF card = rectOf(Part::card);
    if (m_cardHovered) painter.fillPath(ComponentPainter::rounded(card, 8), primary(0.05));
    const bool video = row->kind == FileKind::video;
    QRectF tile = video ? QRectF(0, 0, 44, 28) : QRectF(0, 0, 32, 32);
    tile.moveCenter(QPointF(card.left() + 6 + tile.width() / 2, card.center().y()));
    if (video) {
        m_thumbnail.paint(painter, tile, m_cardHovered);
    } else {
        painter.fillPath(ComponentPainter::rounded(tile, 7), ComponentPainter::color(Tokens::tokenCapsule()));
        if (m_playback.isPlaying()) {
            m_equalizer.paint(painter, tile, primary(1));
        } else {
            ComponentPainter::symbol(painter, QStringLiteral("music.note"), tile, 13, ComponentPainter::color(Tokens::tokenIconMono()));
        }
    }

    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const QString title = cardTitle(*row, shield);
    const QString folder = cardFolder(*row, shield);

    // A card shrunk to its tile (the narrowest bar) shows no texts.
    const bool texts = card.width() >= 140;
    const double textLeft = tile.right() + 10;
    const QRectF textBox(textLeft, card.top() + 4, card.right() - 6 - textLeft, card.height() - 8);
    const QFont titleFont = AppTypography::system(12, QFont::DemiBold);
    const QFont badgeFont = AppTypography::system(10, QFont::Medium, AppTypography::Design::monospaced, true);
    const std::optional<QString> place = row->place();
    const double badgeWidth = place ? ComponentPainter::textWidth(*place, badgeFont) + 10 : 0;
    // With a folder the two lines share the 32 high text box: the title takes the 16 above its
    // centre and the folder starts 1.5 below it. Without one the title has the whole height and
    // centres itself.
    const double titleHeight = folder.isEmpty() ? textBox.height() : 16;
    const double titleTop = folder.isEmpty() ? textBox.top() : textBox.center().y() - 16;
    // The badge's width is set aside before the title is shortened, so a long name loses letters
    // from its middle while the matched moment stays readable.
    const double titleRoom = std::max(0.0, textBox.width() - (place ? badgeWidth + 6 : 0));
    const QString titleShown = QFontMetricsF(titleFont).elidedText(title, Qt::ElideMiddle, titleRoom);
    // Only as wide as the shortened text, because the badge is placed 6 after this rectangle's
    // right edge and should follow the words, not the far end of the card.
    const QRectF titleRect(textBox.left(), titleTop, std::min(titleRoom, ComponentPainter::textWidth(titleShown, titleFont) + 1), titleHeight);
    if (texts)
        ComponentPainter::text(painter, titleRect, titleShown, titleFont, primary(1), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    if (texts && place) {
        const QRectF badge(titleRect.right() + 6, titleRect.center().y() - 7.5, badgeWidth, 15);
        painter.fillPath(ComponentPainter::capsule(badge), primary(0.06));
        ComponentPainter::text(painter, badge, *place, badgeFont, secondary(), Qt::AlignCenter);
    }
    if (texts && !folder.isEmpty()) {
        const QFont folderFont = AppTypography::system(10.5);
        const QRectF folderRect(textBox.left(), textBox.center().y() + 1.5, textBox.width(), 14);
        ComponentPainter::text(painter, folderRect, QFontMetricsF(folderFont).elidedText(folder, Qt::ElideMiddle, folderRect.width()),
                               folderFont, secondary(), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    }

    // Transport.
    for (Part skip : {Part::skipBack, Part::skipForward}) {
        const QRectF box = rectOf(skip);
        if (box.isEmpty()) continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(primary(0.04));
        painter.drawEllipse(box);
        skipGlyph(painter, box, skip == Part::skipForward, secondary());
    }
    const QRectF play = rectOf(Part::playPause);
    QPainterPath circle;
    circle.addEllipse(play);
    ComponentPainter::shadow(painter, circle, QColor(0, 0, 0, 31), 2.5, QPointF(0, 1));
    ComponentPainter::fillAndStroke(painter, circle, primary(0.12), primary(0.12), 0.5);
    if (m_playback.isPlaying())
        pauseGlyph(painter, play, 11, primary(1));
    else
        playGlyph(painter, play, 11, primary(1));

    // Scrubber.
    const QRectF track = rectOf(Part::track);
    const QFont timeFont = AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true);
    if (const QRectF elapsed = rectOf(Part::elapsed); !elapsed.isEmpty())
        ComponentPainter::text(painter, elapsed, elapsedText(), timeFont, secondary(), Qt::AlignVCenter | Qt::AlignRight);
    if (const QRectF total = rectOf(Part::total); !total.isEmpty())
        ComponentPainter::text(painter, total, totalText(), timeFont, secondary(), Qt::AlignVCenter | Qt::AlignLeft);
    // The drag is tested as well as the hover, so the thicker line and the knob stay when the
    // pointer leaves the bar with the button held.
    const bool highlighted = m_hovering || isDraggingScrubber();
    const TrackMarks marks = trackMarks(track.width(), shownTime(), m_playback.duration(), row->loc);
    const double thickness = highlighted ? 5.5 : 4;
    const QRectF line(track.left(), track.center().y() - thickness / 2, track.width(), thickness);
    painter.fillPath(ComponentPainter::capsule(line), primary(0.12));
    // Drawn after the groove but before the fill, so the fill covers the marker once playback has
    // passed that moment.
    if (marks.marker) {
        const double markH = highlighted ? 7 : 5;
        painter.fillPath(ComponentPainter::capsule(QRectF(track.left() + *marks.marker, track.center().y() - markH / 2, 3, markH)),
                         primary(0.45));
    }
    painter.fillPath(ComponentPainter::capsule(QRectF(line.left(), line.top(), marks.fill, thickness)), primary(0.85));
    if (highlighted) {
        QPainterPath dot;
        dot.addEllipse(QRectF(track.left() + marks.knob, track.center().y() - 5.5, 11, 11));
        ComponentPainter::shadow(painter, dot, QColor(0, 0, 0, 77), 2.5, QPointF(0, 1));
        painter.fillPath(dot, Qt::white);
    }

    // Actions.
    if (const QRectF mute = rectOf(Part::mute); !mute.isEmpty())
        speakerGlyph(painter, mute, m_playback.muted(), m_playback.muted() ? secondary() : primary(1));
    if (const QRectF pane = rectOf(Part::previewPane); !pane.isEmpty()) {
        painter.fillPath(ComponentPainter::rounded(pane, 6), primary(0.04));
        ComponentPainter::symbol(painter, QStringLiteral("sidebar.right"), pane, 12, secondary());
    }
    if (const QRectF popOut = rectOf(Part::popOut); !popOut.isEmpty())
        ComponentPainter::symbol(painter, QStringLiteral("pip.enter"), popOut, 13, secondary());
    if (const QRectF quickLook = rectOf(Part::quickLook); !quickLook.isEmpty())
        ComponentPainter::symbol(painter, QStringLiteral("arrow.up.left.and.arrow.down.right"), quickLook, 11.5, secondary());
    ComponentPainter::symbol(painter, QStringLiteral("xmark"), rectOf(Part::stop), 10.5, secondary());
}

// Exactly one of the tile's companions is in use at a time. The thumbnail gets the row only for a
// video and is cleared otherwise; the equalizer runs only for a sound that is playing in a visible
// bar.
void NowPlayingBar::followTile()
{
    const auto& row = m_playback.currentRow();
    const bool video = row && row->kind == FileKind::video;
    m_thumbnail.setRow(video ? row : std::nullopt, devicePixelRatioF());
    m_equalizer.setShown(isVisible() && row && !video && m_playback.isPlaying());
}

// Needed because row and playing changes that arrive while the bar is hidden leave the equalizer
// off, and no further signal comes when it is shown.
void NowPlayingBar::showEvent(QShowEvent*) { followTile(); }

void NowPlayingBar::hideEvent(QHideEvent*) { m_equalizer.setShown(false); }

// Buttons act on press, not on release. Only the track starts something longer: it sets
// m_dragFraction, which mouseMoveEvent() updates and mouseReleaseEvent() turns into a seek.
void NowPlayingBar::mousePressEvent(QMouseEvent* event)
{
    if (!m_playback.currentRow()) return;
    const auto part = partAt(event->position());
    if (!part) return;
    switch (*part) {
    case Part::card:
    case Part::previewPane: revealRow(); break;
    // The target is handed on as computed, so at 3 s this asks seek() for -2.
    case Part::skipBack: m_playback.seek(m_playback.time() - 5); break;
    case Part::skipForward: m_playback.seek(m_playback.time() + 5); break;
    case Part::playPause:
        if (!m_playback.hasPlayer()) break;
        if (m_playback.isPlaying())
            m_playback.pause();
        else
            m_playback.resume();
        break;
    case Part::track:
        m_dragFraction = fractionAt(event->position().x());
        update();
        break;
    case Part::mute: m_playback.toggleMute(); break;
    case Part::popOut: {
        // The floating panel takes the row over (or refuses it with its own
        // toast); inline playback ends either way.
        const ResultRow row = *m_playback.currentRow();
        (m_floating ? *m_floating : FloatingReferenceController::shared()).show(row);
        m_playback.stop();
        break;
    }
    case Part::quickLook: {
        const ResultRow row = *m_playback.currentRow();
        QuickLookCoordinator::shared().setCurrent(row.url, row);
        QuickLookCoordinator::shared().showPanel(row);
        break;
    }
    case Part::stop: m_playback.stop(); break;
    case Part::elapsed:
    case Part::total: break;
    }
}

void NowPlayingBar::mouseMoveEvent(QMouseEvent* event)
{
    // A drag takes all movement for itself, so the card's hover state stays frozen until the
    // button is released.
    if (m_dragFraction) {
        m_dragFraction = fractionAt(event->position().x());
        update();
        return;
    }
    const bool overCard = rectOf(Part::card).contains(event->position());
    // Repaints only when the pointer crosses the card's edge, not on every move.
    if (overCard != m_cardHovered) {
        m_cardHovered = overCard;
        update();
    }
}

// Ignores releases that did not begin on the track. The fraction is taken from the release point
// itself, so the result is right even if no move event came in between.
void NowPlayingBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragFraction) return;
    const double g = fractionAt(event->position().x());
    // Cleared before the seek, so that shownTime() reads the player's own time again by the time
    // seek() announces a change.
    m_dragFraction.reset();
    m_playback.seek(g * std::max(m_playback.duration(), 1.0));
    update();
}

void NowPlayingBar::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    update();
}

void NowPlayingBar::leaveEvent(QEvent*)
{
    m_hovering = false;
    m_cardHovered = false;
    update();
}

// Tooltips depend on the part under the pointer, so they are made here and not set once on the
// widget. While nothing is loaded the event goes to QWidget like the others.
bool NowPlayingBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_playback.currentRow()) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (const auto part = partAt(help->pos())) {
            switch (*part) {
            case Part::card:
                tip = m_playback.currentRow()->kind == FileKind::video ? StringTable::localized(QStringLiteral("Click to show video in preview pane (⇧⌘P)"))
                                                                      : tr("Click to select in search results");
                break;
            case Part::skipBack: tip = tr("Skip back 5 seconds (←)"); break;
            case Part::playPause: tip = m_playback.isPlaying() ? tr("Pause (Space)") : tr("Play (Space)"); break;
            case Part::skipForward: tip = tr("Skip forward 5 seconds (→)"); break;
            case Part::previewPane: tip = StringTable::localized(QStringLiteral("Show Video in Preview Pane (⇧⌘P)")); break;
            case Part::mute: tip = m_playback.muted() ? tr("Unmute Sound") : tr("Mute Sound"); break;
            case Part::popOut: tip = StringTable::localized(QStringLiteral("Pop Out to Floating PiP (⌘P)")); break;
            case Part::quickLook: tip = StringTable::localized(QStringLiteral("Quick Look (Space)")); break;
            case Part::stop: tip = tr("Stop & Close Player (Esc)"); break;
            case Part::track:
            case Part::elapsed:
            case Part::total: break;
            }
        }
        // A spot without a tip hides the one still showing from a neighbouring part, and true
        // marks the event as handled in both cases.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}
