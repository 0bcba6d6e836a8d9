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
    else setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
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

QSize SettingsText::minimumSizeHint() const
{
    if (m_lines == Lines::wrap) return QLabel::minimumSizeHint();
    return {0, QFontMetrics(font()).height()};
}

void SettingsText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_lines == Lines::oneLineElideMiddle) applyText();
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
    if (m_lines != Lines::oneLineElideMiddle || width() <= 0) {
        setText(m_text);
        return;
    }
    setText(QFontMetrics(font()).elidedText(m_text, Qt::ElideMiddle, width()));
}
