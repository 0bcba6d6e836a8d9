/*
 * Shows one origin as a button, with two independent motions feeding its paint: thumbnails that
 * fade in one after another, and a fan-out that follows the hover. Showing the card starts a
 * loading run and hiding or destroying it ends the run; m_loadRun tells a live run from a stale
 * one. Pictures that have arrived stay in m_pictures, so a later showing asks just for the missing
 * ones. heightForWidth() and paintEvent() lay out the same stack of pocket, title and count and
 * have to agree on its distances.
 */
#include "studio/canvas/HomeOriginFolderCard.h"
#include "studio/canvas/OriginFolderPocket.h"

#include "components/AppTypography.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/Thumbnails.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr double pocketHeight = OriginFolderPocket::height;
constexpr double paddingX = 10;
constexpr double paddingY = 12;
QFont titleFont() { return AppTypography::system(12, QFont::Medium); }
QFont countFont() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true); }

// Accepts a file URL or a plain path; whatever is not a file URL is handed on unchanged.
QString localPath(const QString& url)
{
    const QUrl parsed(url);
    return parsed.isLocalFile() ? parsed.toLocalFile() : url;
}
} // namespace

HomeOriginFolderCard::HomeOriginFolderCard(const DiscoveredSourceCluster& cluster, qint64 itemCount,
                                           qint64 totalBytes, const QStringList& previewURLs,
                                           std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_cluster(cluster), m_count(itemCount), m_previewURLs(previewURLs),
      m_action(std::move(action))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setToolTip(tooltip(cluster.source, itemCount, totalBytes));
    setAccessibleName(accessibilityLabel(cluster.source, itemCount));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
    // Only the first three peek out; each at 50 at scale 2.
    const qsizetype shown = std::min<qsizetype>(previewURLs.size(), OriginFolderPocket::maximumCards);
    // Both vectors get their final size here and keep it, so an index taken by a later callback
    // stays valid. An empty slot has opacity 1 too, hence the null test in shownPictureCount().
    m_pictures.resize(size_t(shown));
    m_pictureOpacity.assign(size_t(shown), 1.0);
}

void HomeOriginFolderCard::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    // A second show event during a run must not start another chain over the same slots.
    if (m_loading) return;
    m_loading = true;
    loadThumbnail(0, ++m_loadRun);
}

void HomeOriginFolderCard::hideEvent(QHideEvent* event)
{
    stopLoading();
    QAbstractButton::hideEvent(event);
}

// Raising the run number is what ends the chain: a step already queued finds a different number
// and returns. Cancelling just drops the requests in flight. The pictures are kept.
void HomeOriginFolderCard::stopLoading()
{
    m_loading = false;
    ++m_loadRun;
    for (const auto& load : m_loads)
        if (load) load->cancel();
    m_loads.clear();
}

// One request at a time, in list order; each picture fades in over 0.15 s
// (0.05 s under reduce motion) as it arrives.
void HomeOriginFolderCard::loadThumbnail(int index, quint64 run)
{
    if (run != m_loadRun) return;  // the card left the screen meanwhile
    while (index < int(m_pictures.size()) && !m_pictures[size_t(index)].isNull()) ++index;
    // The run is over. Slots whose load gave a null picture are still empty, so the next showing
    // tries them again: with 0 and 2 loaded and 1 failed, it asks for 1 alone.
    if (index >= int(m_pictures.size())) {
        m_loading = false;
        return;
    }
    // The answer can come after the card is deleted; the guarded pointer turns null then.
    QPointer<HomeOriginFolderCard> self(this);
    m_loads.push_back(Thumbnails::shared().load(
        localPath(m_previewURLs[index]), OriginFolderPocket::cardSide, 2.0, [self, index, run](const QImage& picture) {
            if (!self) return;
            if (!picture.isNull()) {
                self->m_pictures[size_t(index)] = picture;
                // Set before the repaint, or the picture would flash at full strength before its
                // fade begins.
                self->m_pictureOpacity[size_t(index)] = 0;
                const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
                // The fade is a child of the card and deletes itself when done, so its callback
                // can use the plain card pointer.
                auto* fade = new QVariantAnimation(self);
                fade->setStartValue(0.0);
                fade->setEndValue(1.0);
                fade->setDuration(std::max(1, motion.milliseconds()));
                fade->setEasingCurve(motion.curve);
                HomeOriginFolderCard* card = self;
                QObject::connect(fade, &QVariantAnimation::valueChanged, card, [card, index](const QVariant& value) {
                    card->m_pictureOpacity[size_t(index)] = value.toDouble();
                    card->update();
                });
                fade->start(QAbstractAnimation::DeleteWhenStopped);
                self->update();
            }
            // The next request once this one has answered, on its own turn.
            QMetaObject::invokeMethod(self, [self, index, run] {
                // A failed picture also leads here, so one bad file doesn't hold up the rest. The
                // queued call lets the current load() return and be stored in m_loads before the
                // next begins, even if it answered at once.
                if (self) self->loadThumbnail(index + 1, run);
            }, Qt::QueuedConnection);
        }));
}

int HomeOriginFolderCard::shownPictureCount() const
{
    int shown = 0;
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (!m_pictures[i].isNull() && m_pictureOpacity[i] >= 1.0) ++shown;
    return shown;
}

// Ends the run while the members it touches still exist.
HomeOriginFolderCard::~HomeOriginFolderCard() { stopLoading(); }

// The singular has its own string; 0 goes to the plural and reads "0 files".
QString HomeOriginFolderCard::countText(qint64 itemCount)
{
    if (itemCount == 1) return StringTable::localized(QStringLiteral("1 file"));
    return StringTable::formatted(QStringLiteral("%@ files"), {Formatters::groupedInteger(itemCount)});
}

QString HomeOriginFolderCard::tooltip(const DiscoveredSource& source, qint64 itemCount, qint64 totalBytes)
{
    QString text = source.title + QStringLiteral(" — ") + source.subtitle + QStringLiteral(" (") + countText(itemCount);
    // A total of 0 or less is left out, so the text ends right after the count, as in "(1 file)".
    if (totalBytes > 0) text += QStringLiteral(", ") + Formatters::byteCount(totalBytes);
    return text + QLatin1Char(')');
}

QString HomeOriginFolderCard::accessibilityLabel(const DiscoveredSource& source, qint64 itemCount)
{
    return StringTable::formatted(QStringLiteral("%@ folder, %@"), {source.title, countText(itemCount)});
}

// Measuring and painting both wrap here, with the same width: a card 150 wide gives 130 to each.
// The lower bound of 1 covers cards narrower than their padding.
QStringList HomeOriginFolderCard::titleLines(double width) const
{
    return ComponentPainter::wrappedLines(m_cluster.source.title, titleFont(), std::max(1.0, width), 2);
}

QSize HomeOriginFolderCard::sizeHint() const { return {150, heightForWidth(150)}; }

int HomeOriginFolderCard::heightForWidth(int width) const
{
    // An empty title still reserves one line. The height is 24 of padding, the pocket, 10, the
    // title lines, 2 and the count line; paintEvent() steps through the same values.
    const double lines = std::max<qsizetype>(1, titleLines(width - 2 * paddingX).size());
    const double text = lines * QFontMetricsF(titleFont()).height() + 2 + QFontMetricsF(countFont()).height();
    return int(std::ceil(2 * paddingY + pocketHeight + 10 + text));
}

void HomeOriginFolderCard::setHovered(bool hovered)
{
    m_hovered = hovered;
    update();
    // The cards fan out in a spring of 0.28 s (damping 0.86); under reduce
    // motion hovering moves nothing.
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const double target = hovered && !reduce ? 1.0 : 0.0;
    // Has to stop before m_spread is set below, or a running animation would overwrite the new
    // value on its next tick.
    if (m_spreadAnimation) m_spreadAnimation->stop();
    // An unseen card jumps straight to its target instead of animating.
    if (reduce || !isVisible()) {
        m_spread = target;
        return;
    }
    if (!m_spreadAnimation) {
        m_spreadAnimation = new QVariantAnimation(this);
        connect(m_spreadAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_spread = value.toDouble();
            update();
        });
    }
    const MotionSpec motion = StudioAnimation::spring(0.28, 0.86);
    // Starts from the present spread, so turning back midway doesn't jump: a pointer that leaves
    // at 0.4 runs from 0.4 to 0.
    m_spreadAnimation->setStartValue(m_spread);
    m_spreadAnimation->setEndValue(target);
    m_spreadAnimation->setDuration(std::max(1, motion.milliseconds()));
    m_spreadAnimation->setEasingCurve(motion.curve);
    m_spreadAnimation->start();
}

void HomeOriginFolderCard::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void HomeOriginFolderCard::leaveEvent(QEvent* event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

bool HomeOriginFolderCard::hitButton(const QPoint& position) const
{
    // Presses in the cut-off corners don't count: the point (0, 0) lies about 17 from the corner's
    // centre at (12, 12), beyond the radius of 12.
    return ComponentPainter::rounded(QRectF(rect()), 12).contains(position);
}

void HomeOriginFolderCard::paintEvent(QPaintEvent*)
{
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed feel of the tactile buttons: 0.97 and 0.9 while held.
    if (isDown()) {
        painter.setOpacity(0.9);
        const QPointF centre = QRectF(rect()).center();
        // Moving the origin to the centre and back makes the card shrink around its middle instead
        // of towards the top left corner.
        painter.translate(centre);
        painter.scale(0.97, 0.97);
        painter.translate(-centre);
    }
    // Half of the 1.5 focus stroke falls outside its path, so an inset of 0.75 keeps the border
    // within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // Focus wins over hover when both apply, so the two plates are not drawn on top of each other.
    if (hasFocus())
        fillAndStroke(painter, rounded(box, 12), color(SystemColors::accent(), 0.12), color(SystemColors::accent(), 0.65),
                      1.5);
    else if (m_hovered)
        fillAndStroke(painter, rounded(box, 12), color(SystemColors::primary(), 0.05), color(SystemColors::primary(), 0.08),
                      0.5);

    const QRectF content = QRectF(rect()).adjusted(paddingX, paddingY, -paddingX, -paddingY);
    paintPocket(painter, QRectF(content.left(), content.top(), content.width(), pocketHeight));
    double y = content.top() + pocketHeight + 10;
    const double lineHeight = QFontMetricsF(titleFont()).height();
    for (const QString& line : titleLines(content.width())) {
        ComponentPainter::text(painter, QRectF(content.left(), y, content.width(), lineHeight), line, titleFont(),
             color(SystemColors::primary()), Qt::AlignCenter);
        y += lineHeight;
    }
    y += 2;
    ComponentPainter::text(painter, QRectF(content.left(), y, content.width(), QFontMetricsF(countFont()).height()), countText(m_count),
         countFont(), color(SystemColors::secondary()), Qt::AlignCenter);
}

// The pocket, 120 × 108, centred at the top of the label.
void HomeOriginFolderCard::paintPocket(QPainter& painter, const QRectF& area)
{
    const QRectF frame(area.center().x() - OriginFolderPocket::width / 2, area.top(), OriginFolderPocket::width,
                       OriginFolderPocket::height);
    // Passes the number of slots, not of loaded pictures; an empty slot goes along as a null
    // image.
    OriginFolderPocket::paint(painter, frame, m_cluster.source, int(m_pictures.size()), m_pictures, m_spread,
                              m_pictureOpacity);
}
