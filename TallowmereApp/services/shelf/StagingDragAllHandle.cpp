// StagingDragAllHandle: see StagingDragAllHandle.h.
#include "shelf/StagingDragAllHandle.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/FileDragSource.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using namespace ComponentPainter;

namespace {

constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 5;
constexpr int symbolSide = 11;
constexpr int gap = 4;

QFont handleTitleFont() { return AppTypography::system(11, QFont::DemiBold); }
QString title() { return StringTable::localized(QStringLiteral("Drag All")); }

} // namespace

StagingDragAllHandle::StagingDragAllHandle(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(StringTable::localized(QStringLiteral("Drag all shelf files into Finder, Mail, Slack, or any application")));
    setAccessibleName(title());
}

void StagingDragAllHandle::setURLs(const QStringList& urls)
{
    m_urls = urls;
    // A press in progress carries the latest list.
    m_gesture.setFiles(urls.value(0), urls);
}

void StagingDragAllHandle::setCompact(bool compact)
{
    if (m_compact == compact) return;
    m_compact = compact;
    updateGeometry();
    update();
}

int StagingDragAllHandle::widthFor(bool compact)
{
    return horizontalPadding * 2 + symbolSide + (compact ? 0 : gap + int(std::ceil(textWidth(title(), handleTitleFont()))));
}

QSize StagingDragAllHandle::sizeHint() const
{
    const QFontMetrics metrics(handleTitleFont());
    return QSize(widthFor(m_compact), std::max(symbolSide, metrics.height()) + verticalPadding * 2);
}

void StagingDragAllHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(QRectF(rect()), 6), color(SystemColors::accent()));
    const QColor white(Qt::white);
    const QRectF inner = QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    symbol(painter, QStringLiteral("hand.draw.fill"), QRectF(inner.left(), inner.top(), symbolSide, inner.height()),
           symbolSide, white);
    if (!m_compact)
        text(painter, inner.adjusted(symbolSide + gap, 0, 0, 0), title(), handleTitleFont(), white,
         Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
}

void StagingDragAllHandle::mousePressEvent(QMouseEvent* event)
{
    // The press is ours alone: nothing beneath the pill sees it.
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    m_gesture.setFiles(m_urls.value(0), m_urls);
    m_gesture.press(event->position().toPoint(), 1, Qt::NoModifier);
}

void StagingDragAllHandle::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const FileDragGesture::Answer answer = m_gesture.move(event->position().toPoint());
    if (answer.reaction != FileDragGesture::Reaction::drag) return;
    Q_EMIT dragStarting(answer.files);
    FileDragSource::start(this, answer.files);
}

void StagingDragAllHandle::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_gesture.release(Qt::NoModifier);
}
