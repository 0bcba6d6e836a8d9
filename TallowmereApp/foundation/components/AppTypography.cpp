// System fonts by pixel size; the point size follows the screen's logical
// resolution so that a 13-pixel font is 13 device-independent pixels.
#include "components/AppTypography.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace AppTypography {

QFont system(double pixels, QFont::Weight weight, Design design, bool monospacedDigits) {
    QFont font = design == Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                              : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    double dpi = 96.0;
    if (QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    font.setPointSizeF(pixels * 72.0 / dpi);
    font.setWeight(weight);
    // The system faces here draw tabular figures already; a rounded design
    // falls back to the system face.
    (void)monospacedDigits;
    return font;
}

QFont pageTitle() { return system(22, QFont::Bold); }
QFont sectionTitle() { return system(13, QFont::DemiBold); }
QFont fileName() { return system(13, QFont::Medium); }
QFont body() { return system(12, QFont::Normal); }
QFont metadata() { return system(11, QFont::Medium, Design::standard, true); }
QFont caption() { return system(11, QFont::Medium); }

} // namespace AppTypography
