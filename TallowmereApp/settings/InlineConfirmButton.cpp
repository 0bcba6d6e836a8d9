// InlineConfirmButton: action, then the confirmation for 1.5 s.
#include "settings/InlineConfirmButton.h"

#include "Platform/StringTable.h"

#include <QPainter>
#include <QTimer>

InlineConfirmButton::InlineConfirmButton(const QString& title, const QString& confirmation, bool isProminent,
                                         std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_title(StringTable::localized(title)),
      m_confirmation(StringTable::localized(confirmation)), m_prominent(isProminent), m_action(std::move(action)),
      m_reset(new QTimer(this))
{
    setText(m_title);
    setAccessibleName(m_title);
    m_reset->setSingleShot(true);
    connect(m_reset, &QTimer::timeout, this, [this] {
        m_confirmed = false;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &InlineConfirmButton::run);
}

QSize InlineConfirmButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int text = std::max(metrics.horizontalAdvance(m_title), metrics.horizontalAdvance(m_confirmation) + 16);
    return {text + 20, metrics.height() + 8};
}

void InlineConfirmButton::run()
{
    if (m_action) m_action();
    m_confirmed = true;
    m_reset->start(confirmMs);
    update();
}

void InlineConfirmButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_prominent ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    if (!m_prominent) fill.setAlphaF(0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(m_prominent ? QColor(Qt::white) : palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, m_confirmed ? QStringLiteral("✓ ") + m_confirmation : m_title);
}
