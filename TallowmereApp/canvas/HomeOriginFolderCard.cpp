/*
 * Draws one origin as a clickable folder card: a pocket with preview pictures, up to two title
 * lines and the file count. The constructor starts one thumbnail load per preview URL; each
 * picture that arrives goes into the slot of m_pictures with the same index and causes a repaint,
 * and paintPocket() shows a plain plate for a slot still empty. heightForWidth() and paintEvent()
 * add up the same paddings, gaps and fonts, so a change to one must be made in the other.
 */
#include "canvas/HomeOriginFolderCard.h"

#include "components/AppTypography.h"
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
#include <cmath>

namespace {
constexpr double pocketHeight = 84;
constexpr double paddingX = 10;
constexpr double paddingY = 12;
QFont titleFont() { return AppTypography::system(12, QFont::Medium); }
QFont countFont() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true); }

// Takes both forms a preview may come in: a file URL is turned into a path, with its percent codes
// resolved, and other text is passed on as it is.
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
    // Sized before the first load, because the callbacks write by index. A load that fails leaves
    // its null image in place, so the other pictures keep their positions.
    m_pictures.resize(size_t(previewURLs.size()));
    // A picture may arrive after the card is gone; the guarded pointer is then null and the
    // callback returns without touching the card.
    QPointer<HomeOriginFolderCard> self(this);
    for (qsizetype i = 0; i < previewURLs.size(); ++i) {
        m_loads.push_back(Thumbnails::shared().load(localPath(previewURLs[i]), 64, 2.0, [self, i](const QImage& picture) {
            if (!self || picture.isNull()) return;
            self->m_pictures[size_t(i)] = picture;
            self->update();
        }));
    }
}

HomeOriginFolderCard::~HomeOriginFolderCard()
{
    // Pictures nobody will show need not be finished. An entry may be null, hence the test.
    for (const auto& load : m_loads)
        if (load) load->cancel();
}

QString HomeOriginFolderCard::countText(qint64 itemCount)
{
    return StringTable::formatted(QStringLiteral("%@ files"), {Formatters::groupedInteger(itemCount)});
}

QString HomeOriginFolderCard::tooltip(const DiscoveredSource& source, qint64 itemCount, qint64 totalBytes)
{
    QString text = source.title + QStringLiteral(" — ") + source.subtitle + QStringLiteral(" (") + countText(itemCount);
    // A total of zero is left out instead of being shown as a size: "Title — Subtitle (12 files)".
    if (totalBytes > 0) text += QStringLiteral(", ") + Formatters::byteCount(totalBytes);
    return text + QLatin1Char(')');
}

QString HomeOriginFolderCard::accessibilityLabel(const DiscoveredSource& source, qint64 itemCount)
{
    return StringTable::formatted(QStringLiteral("%@ folder, %@"), {source.title, countText(itemCount)});
}

QStringList HomeOriginFolderCard::titleLines(double width) const
{
    // The lower bound keeps the wrapping width positive on a very narrow card: at a width of 10
    // the paddings would leave -10.
    return ComponentPainter::wrappedLines(m_cluster.source.title, titleFont(), std::max(1.0, width), 2);
}

QSize HomeOriginFolderCard::sizeHint() const { return {150, heightForWidth(150)}; }

int HomeOriginFolderCard::heightForWidth(int width) const
{
    // An empty title still counts as one line.
    const double lines = std::max<qsizetype>(1, titleLines(width - 2 * paddingX).size());
    const double text = lines * QFontMetricsF(titleFont()).height() + 2 + QFontMetricsF(countFont()).height();
    // The fixed part is 2 * 12 + 84 + 10 = 118, and the text adds its lines, a gap of 2 and the
    // count. Rounding up keeps the last line from being cut by a fraction.
    return int(std::ceil(2 * paddingY + pocketHeight + 10 + text));
}

void HomeOriginFolderCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    // The hover flag changes both the background tint and the height of the pictures, so the whole
    // card is repainted.
    update();
    QAbstractButton::enterEvent(event);
}

void HomeOriginFolderCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool HomeOriginFolderCard::hitButton(const QPoint& position) const
{
    // Uses the same corner radius as the painted background, so a click in a corner outside the
    // rounding does not press the card.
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
        // Scaling works from the origin, so the centre is moved there and back; otherwise the card
        // would shrink towards its top left corner.
        painter.translate(centre);
        painter.scale(0.97, 0.97);
        painter.translate(-centre);
    }
    // Inset by half of the 1.5 wide focus stroke, so that its outer edge is not clipped by the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // Focus goes before hover: a card with both shows only the focus look.
    if (hasFocus())
        fillAndStroke(painter, rounded(box, 12), color(SystemColors::accent(), 0.12), color(SystemColors::accent(), 0.65),
                      1.5);
    else if (m_hovered)
        fillAndStroke(painter, rounded(box, 12), color(SystemColors::primary(), 0.05), color(SystemColors::primary(), 0.08),
                      0.5);

    const QRectF content = QRectF(rect()).adjusted(paddingX, paddingY, -paddingX, -paddingY);
    paintPocket(painter, QRectF(content.left(), content.top(), content.width(), pocketHeight));
    // From here y runs down through the same gaps that heightForWidth() counted: 10 under the
    // pocket and 2 above the count.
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

// The pocket: a folder back, the thumbnails standing in it (fanned out a
// little, lifted while hovered), and the folder's front over their lower
// half with the origin's symbol.
void HomeOriginFolderCard::paintPocket(QPainter& painter, const QRectF& area)
{
    using namespace ComponentPainter;
    const double width = std::min(area.width(), 120.0);
    // The 14 left free above the folder make room for its tab and for the pictures standing out of
    // it. A 150 wide card has 130 of content, so the folder is 120 wide, centred, and 70 high.
    const QRectF folder(area.center().x() - width / 2, area.top() + 14, width, area.height() - 14);
    const QColor back = color(SystemColors::accent(), 0.55);
    const QColor front = color(SystemColors::accent(), 0.85);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(folder.left(), folder.top() - 6, width * 0.4, 14), 4, 4);
    painter.fillPath(tab, back);
    painter.fillPath(rounded(folder, 8), back);

    const double lift = m_hovered ? 6 : 0;
    const double side = std::min(46.0, folder.height() - 8);
    const int count = int(m_pictures.size());
    for (int i = 0; i < count; ++i) {
        // Spreads the pictures evenly around the middle. With three and a side of 46 the offsets
        // are -25.3, 0 and 25.3; the outer two sit about 3.8 lower and lean about 6.3 degrees
        // outwards. A single picture stands upright in the centre.
        const double offset = (i - (count - 1) / 2.0) * side * 0.55;
        const QRectF slot(folder.center().x() + offset - side / 2, folder.top() - 10 - lift + std::abs(offset) * 0.15,
                          side, side);
        painter.save();
        painter.translate(slot.center());
        painter.rotate(offset * 0.25);
        painter.translate(-slot.center());
        const QPainterPath frame = rounded(slot, 6);
        painter.fillPath(frame, Qt::white);
        const QImage& picture = m_pictures[size_t(i)];
        if (!picture.isNull()) {
            painter.setClipPath(rounded(slot.adjusted(2, 2, -2, -2), 5));
            // Fills the slot and lets the clip cut the excess: a 64 by 32 picture becomes 92 by 46
            // in a slot of 46.
            const QSizeF fitted = QSizeF(picture.size()).scaled(slot.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(slot.center().x() - fitted.width() / 2, slot.center().y() - fitted.height() / 2,
                                     fitted.width(), fitted.height()),
                              picture);
        } else {
            painter.fillPath(rounded(slot.adjusted(2, 2, -2, -2), 5), color(SystemColors::primary(), 0.08));
        }
        // Also drops the clip and the rotation, which would otherwise carry over to the next
        // picture and the folder's front.
        painter.restore();
    }

    // Painted last so that it hides the feet of the pictures. In a folder 70 high the front begins
    // 29.4 down, while an unlifted middle picture reaches 36 down.
    const QRectF pocket(folder.left(), folder.top() + folder.height() * 0.42, folder.width(), folder.height() * 0.58);
    painter.fillPath(rounded(pocket, 8), front);
    const QString icon = m_cluster.source.icon.isEmpty() ? QStringLiteral("globe") : m_cluster.source.icon;
    symbol(painter, icon, pocket.adjusted(0, 4, 0, -4), 18, QColor(255, 255, 255, 230));
}
