// Labels of the first-run steps.
#include "onboarding/OnboardingText.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SymbolIcons.h"

#include <QLabel>

namespace OnboardingText {

QFont largeTitle() { return AppTypography::system(26, QFont::DemiBold); }
QFont headline() { return AppTypography::system(13, QFont::DemiBold); }
QFont body() { return AppTypography::system(13); }
QFont subheadline() { return AppTypography::system(11); }

QLabel* label(const QString& text, const QFont& font, const TokenColor& color, bool wraps, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Qt's default text format guesses, so a string that looks like markup would be rendered as
    // rich text; plain text shows each character as given.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setWordWrap(wraps);
    // Leading follows the layout direction, so the text starts at the right edge in a
    // right-to-left layout.
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setColor(l, color);
    return l;
}

void setColor(QLabel* label, const TokenColor& color) {
    // Works on a copy of the label's own palette, so roles other than the text colour keep their
    // values.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(color));
    label->setPalette(palette);
}

QLabel* symbol(const QString& name, double pixels, const TokenColor& color, int width, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedWidth(width);
    l->setAlignment(Qt::AlignCenter);
    setSymbol(l, name, pixels, color);
    return l;
}

void setSymbol(QLabel* label, const QString& name, double pixels, const TokenColor& color) {
    // The same ratio goes to the renderer and onto the pixmap, so the label measures it in
    // device-independent pixels: at ratio 2, a bitmap 40 pixels wide takes up 20.
    const double ratio = label->devicePixelRatioF();
    QPixmap pixmap = SymbolIcons::pixmap(name, pixels, ComponentPainter::color(color), ratio);
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    label->setProperty("symbol", name);
}

} // namespace OnboardingText
