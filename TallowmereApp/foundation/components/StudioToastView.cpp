// The toast capsule.
#include "components/StudioToastView.h"

#include "components/ComponentPainter.h"
#include "components/StudioAnimation.h"
#include "components/PlatformFlags.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>

using namespace ComponentPainter;

namespace {
// Built on first use, when the application already exists, and shared by measuring and painting so
// that the computed widths match the drawn text.
const QFont& messageFont() {
    static const QFont font = AppTypography::system(12.5, QFont::Medium);
    return font;
}
const QFont& actionFont() {
    static const QFont font = AppTypography::system(12, QFont::Bold);
    return font;
}
// Limits the message alone. The capsule adds 75 around it when there is no action, so such a toast
// is at most 360 + 75 = 435 wide.
constexpr double maxMessageWidth = 360;
// A warning or an error tells what went wrong and what to do about it, both
// of which the user needs whole: its capsule may grow wider.
constexpr double maxProblemWidth = 600;
double widestMessage(ToastStyle style) {
    return style == ToastStyle::warning || style == ToastStyle::error ? maxProblemWidth : maxMessageWidth;
}
} // namespace

// Keeps a reference to the manager, which must therefore outlive the view. A toast that is already
// current is shown in full at once, without an entrance.
StudioToastView::StudioToastView(ToastManager& manager, QWidget* parent) : QWidget(parent), m_manager(manager) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_motion = new QVariantAnimation(this);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        // The content stays in m_shown after the manager has dropped it, so that it can still be
        // painted on its way out, and is released here at the end. The second test protects a new
        // toast, whose entrance also starts at 0.
        if (m_progress <= 0 && !m_manager.currentToast())
            m_shown.reset();
        update();
    });
    connect(&m_manager, &ToastManager::currentToastChanged, this, &StudioToastView::toastChanged);
    if (m_manager.currentToast()) {
        m_shown = m_manager.currentToast();
        m_progress = 1;
        setAccessibleName(m_shown->message);
    }
}

void StudioToastView::toastChanged() {
    const MotionSpec motion = m_manager.lastAnimation();
    m_motion->stop();
    // Screen readers find the toast's text on the view too.
    setAccessibleName(m_manager.currentToast() ? m_manager.currentToast()->message : QString());
    m_leaving = !m_manager.currentToast();
    if (m_manager.currentToast()) {
        // A toast that arrives while another is still held runs from 1 to 1, so the capsule does
        // not slide in again.
        const bool replacing = m_shown.has_value();
        m_shown = m_manager.currentToast();
        m_motion->setStartValue(replacing ? 1.0 : 0.0);
    } else {
        // Leaving starts from the present progress: a toast dismissed at 0.4 of its entrance goes
        // back from 0.4 instead of jumping to full size first.
        m_motion->setStartValue(m_progress);
    }
    m_motion->setEndValue(m_manager.currentToast() ? 1.0 : 0.0);
    StudioAnimation::run(*m_motion, motion);
}

// At progress 0.5 an arriving toast has scale 0.975 and a leaving one 0.95. The clamp keeps a
// curve that overshoots 1 from enlarging the capsule.
double StudioToastView::scaleAt(double progress, bool leaving, bool reduceMotion) {
    if (reduceMotion)
        return 1;
    const double hidden = leaving ? 0.9 : 0.95;
    return hidden + (1 - hidden) * std::clamp(progress, 0.0, 1.0);
}

namespace {
// One list for the whole process, shared by all toast views. It owns nothing: each QPointer turns
// null when its widget is destroyed.
QList<QPointer<QWidget>>& keptClearRows() {
    static QList<QPointer<QWidget>> rows;
    return rows;
}
} // namespace

void StudioToastView::keepClear(QWidget* controls) {
    if (controls)
        keptClearRows().append(controls);
}

QList<QWidget*> StudioToastView::keptClear() {
    QList<QPointer<QWidget>>& rows = keptClearRows();
    // Drops the entries whose widgets are gone. A widget registered twice is still returned twice.
    rows.removeAll(QPointer<QWidget>());
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& row : rows)
        alive.append(row.data());
    return alive;
}

double StudioToastView::currentScale() const {
    return scaleAt(m_progress, m_leaving, PlatformFlags::shared().reduceMotion());
}

// An info toast with a 200 wide message and no action, in a view 400 wide, has room for 400 - 99 =
// 301, so the capsule is 75 + 200 = 275 wide. A message line lower than 16 still gives a height of
// 16 + 18 = 34.
QSizeF StudioToastView::capsuleSize() const {
    if (!m_shown)
        return {};
    double chrome = 14 + 14 + 10 + 10 + 2 + 11 + 14 + 24;
    if (m_shown->actionTitle && m_shown->action)
        chrome += 4 + textWidth(*m_shown->actionTitle, actionFont()) + 10;
    const double widest = widestMessage(m_shown->style);
    // In a view too narrow for the fixed parts plus 40, such as one not laid out yet, the current
    // width is ignored and the style's limit applies.
    const double room = width() > chrome + 40 ? width() - chrome : widest;
    // This local hides the method messageWidth(). Calling that here would recurse without end, as
    // it asks capsuleRect(), which asks capsuleSize().
    const double messageWidth = std::min({widest, room, textWidth(m_shown->message, messageFont())});
    const QFontMetricsF metrics(messageFont());
    const qsizetype lines = std::max<qsizetype>(1, messageLines(messageWidth).size());
    const double messageHeight = metrics.lineSpacing() * double(lines);
    double width = 14 + 14 + 10 + messageWidth + 10 + 2 + 11 + 14;
    if (m_shown->actionTitle && m_shown->action)
        width += 4 + textWidth(*m_shown->actionTitle, actionFont()) + 10;
    return {width, std::max(messageHeight, 16.0) + 18};
}

QStringList StudioToastView::messageLines(double width) const {
    if (!m_shown)
        return {};
    // Two lines at most (six for a message told whole); a longer one ends in
    // an ellipsis.
    return wrappedLines(m_shown->message, messageFont(), width + 1, m_shown->whole ? 6 : 2);
}

// Works back from the finished capsule to the width that capsuleSize() gave the message. The gaps
// here, 2 + 10 before the cross and 4 + 10 before the action, must match the ones summed there.
double StudioToastView::messageWidth() const {
    const QRectF action = actionRect();
    const double left = capsuleRect().left() + 14 + 14 + 10;
    const double right = action.isEmpty() ? closeRect().left() - 2 - 10 : action.left() - 4 - 10;
    return right - left;
}

QStringList StudioToastView::shownLines() const {
    return m_shown && m_progress > 0 ? messageLines(messageWidth()) : QStringList();
}

// Adds the 24 that capsuleRect() keeps below the capsule, and 14 above it. The hint depends on the
// current width through capsuleSize(): a narrower view can mean more lines and a taller hint.
QSize StudioToastView::sizeHint() const {
    const QSizeF size = capsuleSize();
    return QSize(int(std::ceil(size.width() + 24)), int(std::ceil(size.height() + 24 + 14)));
}

// The resting place, centred and 24 above the bottom edge. The slide and scale of paintEvent() are
// not included, and the action and close areas derive from it.
QRectF StudioToastView::capsuleRect() const {
    if (!m_shown)
        return {};
    const QSizeF size = capsuleSize();
    return QRectF((width() - size.width()) / 2, height() - 24 - size.height(), size.width(), size.height());
}

// Empty unless the toast has both a title and a callback, the same condition under which
// capsuleSize() reserves the space. Painting and clicks rely on that emptiness.
QRectF StudioToastView::actionRect() const {
    if (!m_shown || !m_shown->actionTitle || !m_shown->action)
        return {};
    const QRectF box = capsuleRect();
    const double w = textWidth(*m_shown->actionTitle, actionFont());
    return QRectF(box.right() - 14 - 11 - 2 - 10 - w, box.top(), w, box.height());
}

QRectF StudioToastView::closeRect() const {
    const QRectF box = capsuleRect();
    return box.isEmpty() ? QRectF() : QRectF(box.right() - 14 - 11, box.top(), 11, box.height());
}

void StudioToastView::paintEvent(QPaintEvent*) {
    if (!m_shown || m_progress <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(m_progress, 0.0, 1.0));
    const QRectF box = capsuleRect();
    const bool reduce = PlatformFlags::shared().reduceMotion();
    if (!reduce) {
        // Slides in from the bottom edge while growing from 0.95; slides
        // back out while shrinking to 0.9.
        const double scale = currentScale();
        // Moving to the centre, scaling and moving back scales the capsule about its own centre.
        // At progress 0 a capsule 40 high is shifted down by 40 + 24 = 64, just past the bottom
        // edge. Under reduced motion the opacity alone changes.
        painter.translate(box.center() + QPointF(0, (1 - m_progress) * (height() - box.top())));
        painter.scale(scale, scale);
        painter.translate(-box.center());
    }
    const QPainterPath path = capsule(box);
    shadow(painter, path, Tokens::grey(0, 0.18), 10, QPointF(0, 4));
    const TokenColor material{Tokens::hex("#2A2A2C", 0.92), Tokens::hex("#F4F4F6", 0.92)};
    fillAndStroke(painter, path, color(material), color(SystemColors::primary(), 0.12));
    QColor iconColor;
    switch (m_shown->style) {
    case ToastStyle::success: iconColor = color(Studio::emerald()); break;
    case ToastStyle::warning: iconColor = color(SystemColors::orange()); break;
    case ToastStyle::error: iconColor = color(SystemColors::red()); break;
    case ToastStyle::info: iconColor = color(SystemColors::accent()); break;
    }
    double x = box.left() + 14;
    symbol(painter, m_shown->icon, QRectF(x, box.top(), 14, box.height()), 14, iconColor);
    x += 14 + 10;
    const QRectF action = actionRect();
    painter.setFont(messageFont());
    painter.setPen(color(SystemColors::primary()));
    const QFontMetricsF metrics(messageFont());
    const QRectF messageBox(x, box.top() + 9, messageWidth(), box.height() - 18);
    const QStringList lines = messageLines(messageBox.width());
    const double linesHeight = metrics.lineSpacing() * double(lines.size());
    // The block of lines is centred, which matters when a single line is lower than the 16
    // minimum.
    double lineTop = messageBox.center().y() - linesHeight / 2;
    for (const QString& line : lines) {
        // The lines were wrapped at the box width plus 1, so the rectangle is 2 wider to keep the
        // last glyph from being clipped.
        painter.drawText(QRectF(messageBox.left(), lineTop, messageBox.width() + 2, metrics.lineSpacing()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, line);
        lineTop += metrics.lineSpacing();
    }
    if (!action.isEmpty())
        text(painter, action, *m_shown->actionTitle, actionFont(), color(Studio::amber()), Qt::AlignCenter,
             Qt::ElideNone);
    symbol(painter, QStringLiteral("xmark"), closeRect(), 11, color(SystemColors::secondary()));
}

void StudioToastView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_shown)
        return;
    const QPointF at = event->position();
    if (actionRect().contains(at) && m_shown->action) {
        // Copied before the call, because the action may raise another toast and so replace
        // m_shown. The dismissal then still names the toast that was clicked.
        const QUuid id = m_shown->id;
        auto action = m_shown->action;
        action();
        m_manager.dismiss(id);
    } else if (closeRect().adjusted(-4, 0, 4, 0).contains(at)) {
        m_manager.dismiss();
    }
}
