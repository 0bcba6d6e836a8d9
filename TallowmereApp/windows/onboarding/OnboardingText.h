// The labels the first-run steps are made of: plain text in one of the
// window's text styles and a colour token (resolved for the appearance in
// force when made; the window rebuilds its step when the appearance
// changes), optionally wrapping, and a tinted symbol in a frame of a given
// width. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace OnboardingText {

// The text styles of the window, in device-independent pixels.
QFont largeTitle();   // 26 semibold
QFont headline();     // 13 semibold
QFont body();         // 13
QFont subheadline();  // 11

QLabel* label(const QString& text, const QFont& font, const TokenColor& color, bool wraps = false,
              QWidget* parent = nullptr);
// Recolours a label made by label().
void setColor(QLabel* label, const TokenColor& color);
// The symbol `name` at `pixels`, centred in a frame `width` wide.
QLabel* symbol(const QString& name, double pixels, const TokenColor& color, int width, QWidget* parent = nullptr);
void setSymbol(QLabel* label, const QString& name, double pixels, const TokenColor& color);

} // namespace OnboardingText
