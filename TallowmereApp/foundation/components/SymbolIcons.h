// The symbols the views name ("curlybraces", "waveform", "xmark" ...) drawn
// from the application's own SVG files in the resource ":/components/symbols"
// (each subsystem folder may bundle some; all are registered on first use).
// A symbol is drawn in one colour at the size of the font it sits in; an
// unknown name draws the plain "app" shape so that a missing file shows, and
// never fails. Renders are cached by name, size and colour. GUI thread.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace SymbolIcons {

bool has(const QString& name);
QStringList names();
// The symbol tinted with `color`, `pixels` device-independent pixels square,
// at the device pixel ratio `ratio`.
QPixmap pixmap(const QString& name, double pixels, const QColor& color, double ratio = 1.0);

} // namespace SymbolIcons
