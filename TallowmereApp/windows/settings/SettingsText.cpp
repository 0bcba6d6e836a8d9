// SettingsText: a token-coloured label that wraps or cuts in the middle.
#include "settings/SettingsText.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"

#include <QResizeEvent>

SettingsText::SettingsText(const QString& text, const QFont& font, TokenColor color, double opacity, Lines lines,
                           QWidget* parent)
    : QLabel(parent), m_text(text), m_color(std::move(color)), m_opacity(opacity), m_lines(lines)
{
    setFont(font);
    setWordWrap(lines == Lines::wrap);
    setTextFormat(Qt::PlainText);
    if (lines == Lines::wrap) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    // A path asks for no width; a one-line text for its whole line, down
    // to its first word.
    else if (lines == Lines::oneLineElideMiddle) setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    else setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyColor();
    applyText();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColor(); });
}

void SettingsText::setFullText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    applyText();
    updateGeometry();
}

void SettingsText::setColor(TokenColor color, double opacity)
{
    m_color = std::move(color);
    m_opacity = opacity;
    applyColor();
}

// Measured from the whole text, not the cut one shown.
QSize SettingsText::sizeHint() const
{
    if (m_lines == Lines::wrap) return QLabel::sizeHint();
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(m_text) + 1 + margins.left() + margins.right(),
            metrics.height() + margins.top() + margins.bottom()};
}

QSize SettingsText::minimumSizeHint() const
{
    if (m_lines == Lines::wrap) return QLabel::minimumSizeHint();
    const QFontMetrics metrics(font());
    if (m_lines == Lines::oneLineElideMiddle) return {0, metrics.height()};
    // A one-line text never shows less than its first word.
    const QString first = m_text.trimmed().section(QLatin1Char(' '), 0, 0);
    const int least = first == m_text.trimmed() ? metrics.horizontalAdvance(first)
                                                 : metrics.horizontalAdvance(first + QChar(0x2026));
    return {least + 1, metrics.height()};
}

void SettingsText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_lines != Lines::wrap) applyText();
}

void SettingsText::applyColor()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ComponentPainter::color(m_color, m_opacity));
    colours.setColor(QPalette::Text, ComponentPainter::color(m_color, m_opacity));
    setPalette(colours);
}

void SettingsText::applyText()
{
    if (m_lines == Lines::wrap || width() <= 0) {
        setText(m_text);
        return;
    }
    // Cut where it does not fit, and always with "…": at the tail, or in
    // the middle for paths.
    setText(QFontMetrics(font()).elidedText(m_text, m_lines == Lines::oneLine ? Qt::ElideRight : Qt::ElideMiddle, width()));
}
