// Painted symbols and one-line texts of the panel's chrome.
#include "components/ChromeGlyph.h"

#include "components/ComponentPainter.h"
#include "components/PanelSymbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

// Private: the two factories below choose the kind and fill in the size, font, colour and
// alignment that this leaves at their defaults.
ChromeGlyph::ChromeGlyph(bool isSymbol, QString content, QWidget* parent)
    : QWidget(parent), m_isSymbol(isSymbol), m_content(std::move(content)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ChromeGlyph* ChromeGlyph::symbol(const QString& name, double pixels, TokenColor color, QWidget* parent) {
    // The bundled symbols must be registered before the first paint looks one up by name.
    PanelSymbols::ensureRegistered();
    auto* glyph = new ChromeGlyph(true, name, parent);
    glyph->m_pixels = pixels;
    glyph->m_color = color;
    glyph->m_alignment = Qt::AlignCenter;
    glyph->setAccessibleName(name);
    return glyph;
}

ChromeGlyph* ChromeGlyph::text(const QString& text, const QFont& font, TokenColor color, QWidget* parent) {
    auto* glyph = new ChromeGlyph(false, text, parent);
    glyph->m_font = font;
    glyph->m_color = color;
    // Unlike a symbol, a text may be squeezed by its layout down to minimumSizeHint, which is
    // where the eliding comes in.
    glyph->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    glyph->setAccessibleName(text);
    return glyph;
}

void ChromeGlyph::setColor(TokenColor color) {
    // An equal colour costs no repaint. A new one needs no new layout, since the size does not
    // depend on it.
    if (m_color == color) return;
    m_color = color;
    update();
}

QSize ChromeGlyph::sizeHint() const {
    if (m_isSymbol) {
        // Rounded up so that the symbol is not clipped: 12.5 gives a square of 13.
        const int side = int(std::ceil(m_pixels));
        return {side, side};
    }
    const QFontMetricsF metrics(m_font);
    // The extra pixel keeps a text that just fits from being elided through rounding.
    return {int(std::ceil(metrics.horizontalAdvance(m_content))) + 1, int(std::ceil(metrics.height()))};
}

QSize ChromeGlyph::minimumSizeHint() const {
    // Symbols and texts that may not be elided cannot shrink below their full size.
    if (m_isSymbol || m_elide == Qt::ElideNone) return sizeHint();
    // Room for three ellipses, each rounded up first: an ellipsis 9.2 wide gives 30.
    return {int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(QStringLiteral("…")))) * 3, sizeHint().height()};
}

void ChromeGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ComponentPainter::color(m_color);
    if (m_isSymbol)
        ComponentPainter::symbol(painter, m_content, QRectF(rect()), m_pixels, color);
    else
        ComponentPainter::text(painter, QRectF(rect()), m_content, m_font, color, m_alignment, m_elide);
}
