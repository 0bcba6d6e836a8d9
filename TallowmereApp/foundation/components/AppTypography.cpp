// System fonts by pixel size; the point size follows the screen's logical
// resolution so that a 13-pixel font is 13 device-independent pixels.
#include "components/AppTypography.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QGuiApplication>
#include <QScreen>

namespace AppTypography {

bool hasTabularDigits(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), zero)) return false;
    return true;
}

QFont withTabularDigits(const QFont& font) {
    if (hasTabularDigits(font)) return font;
    // Qt offers no switch for a face's tabular figures, so a face whose digits
    // differ in width is swapped for one whose digits do not: DejaVu Sans
    // (installed with the application's dependencies), else the desktop's
    // fixed-width face, whose digits are tabular by construction.
    // Remembered per face and size: counters ask on every paint.
    static QHash<QString, QString> chosen;
    const QString key = font.key();
    auto found = chosen.constFind(key);
    if (found == chosen.constEnd()) {
        QString family = font.family();
        for (const QString& candidate :
             {QStringLiteral("DejaVu Sans"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()}) {
            QFont trial = font;
            trial.setFamilies({candidate});
            if (hasTabularDigits(trial)) {
                family = candidate;
                break;
            }
        }
        found = chosen.insert(key, family);
    }
    QFont out = font;
    if (*found != font.family()) out.setFamilies({*found});
    return out;
}

QFont system(double pixels, QFont::Weight weight, Design design, bool monospacedDigits) {
    QFont font = design == Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                              : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    double dpi = 96.0;
    if (QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    font.setPointSizeF(pixels * 72.0 / dpi);
    font.setWeight(weight);
    // A rounded design falls back to the system face.
    return monospacedDigits ? withTabularDigits(font) : font;
}

QFont pageTitle() { return system(22, QFont::Bold); }
QFont sectionTitle() { return system(13, QFont::DemiBold); }
QFont fileName() { return system(13, QFont::Medium); }
QFont body() { return system(12, QFont::Normal); }
QFont metadata() { return system(11, QFont::Medium, Design::standard, true); }
QFont caption() { return system(11, QFont::Medium); }

} // namespace AppTypography
