// The snapshot's computed texts and the helpers that make its display texts.
#include "extract/FileMetadataSnapshot.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The user's locale, or English digit grouping when the process runs in the
// plain C locale (services, tests), so sizes never lose their grouping.
QLocale displayLocale() {
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Default options clear a setting such as OmitGroupSeparator, which the C locale carries and
    // which would print 1234567 without separators.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

// Rounds to the given number of decimals first and then drops what says nothing: 1.50 becomes
// "1.5", and 2.00 loses both zeros and then its decimal point to become "2".
QString trimmedDecimal(const QLocale& locale, double value, int decimals) {
    QString text = locale.toString(value, 'f', decimals);
    // Without decimals the zeros belong to the whole number: trimming "100" would leave "1".
    if (decimals > 0) {
        const QString point = locale.decimalPoint();
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

// printf-style formatting with the C library's rounding (exact binary value,
// halves to even), which QString::asprintf does not follow.
QString cFormat(const char* format, double value) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length < 0) return {};
    // snprintf returns the length the full text would need, which may exceed the buffer, so the
    // length is capped at the 63 characters that fit before the terminator.
    return QString::fromUtf8(buffer, std::min<int>(length, int(sizeof buffer) - 1));
}

} // namespace

QString FileMetadataSnapshot::specsSummary() const {
    // Name and size lead the line; the other parts follow in a fixed order and leave no gap or
    // stray separator when absent.
    QStringList parts{fileName, formattedSize};
    if (pixelWidth && pixelHeight)
        parts << QString::number(*pixelWidth) + QChar(0x00D7) + QString::number(*pixelHeight);
    if (videoCodec) parts << *videoCodec;
    if (frameRate && *frameRate > 0) parts << cFormat("%.2f fps", *frameRate);
    if (formattedDuration) parts << *formattedDuration;
    if (cameraModel) parts << *cameraModel;
    if (pageCount)
        parts << QString::number(*pageCount) + (*pageCount == 1 ? QStringLiteral(" page") : QStringLiteral(" pages"));
    if (lineCount) parts << QString::number(*lineCount) + QStringLiteral(" lines");
    return parts.join(QStringLiteral(" \u00B7 "));
}

// An empty text counts as absent here, so an empty colour model still lets the profile name
// through.
std::optional<QString> FileMetadataSnapshot::colorSpace() const {
    if (colorModel && !colorModel->isEmpty()) return colorModel;
    if (colorProfileName && !colorProfileName->isEmpty()) return colorProfileName;
    return std::nullopt;
}

FileMetadataSnapshot FileMetadataSnapshot::withQuarantine(std::optional<QStringList> newWhereFroms,
                                                          std::optional<QStringList> newDomains,
                                                          std::optional<QString> newDownloadApp,
                                                          std::optional<double> newContentCreationDate) const {
    // An absent argument keeps the value already held, so this call cannot clear a field. An
    // argument that holds an empty list or text does replace the old value.
    FileMetadataSnapshot copy = *this;
    if (newWhereFroms) copy.whereFroms = std::move(newWhereFroms);
    if (newDomains) copy.provenanceDomains = std::move(newDomains);
    if (newDownloadApp) copy.downloadApp = std::move(newDownloadApp);
    if (newContentCreationDate) copy.contentCreationDate = newContentCreationDate;
    return copy;
}

namespace MetadataTexts {

// Euclid's algorithm on absolute values: 1920 and 1080 leave the remainders 840, 240, 120 and 0,
// so the result is 120.
std::int64_t gcd(std::int64_t a, std::int64_t b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const std::int64_t remainder = a % b;
        a = b;
        b = remainder;
    }
    // Both inputs being zero would give 0; returning 1 instead lets a caller divide by the result.
    return a < 1 ? 1 : a;
}

std::optional<QString> aspectRatioText(std::optional<int> width, std::optional<int> height) {
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    const std::int64_t divisor = gcd(*width, *height);
    const std::int64_t a = *width / divisor;
    const std::int64_t b = *height / divisor;
    // 1920 by 1080 reduces to 16:9. 1000 by 667 has no common divisor, so both sides stay above 32
    // and the text becomes "1.50:1".
    if (a <= 32 && b <= 32) return QString::number(a) + QLatin1Char(':') + QString::number(b);
    return cFormat("%.2f:1", double(*width) / double(*height));
}

QString formatTimecode(double seconds) {
    // Whole seconds, rounded down; values outside the integer range clamp.
    const double floored = std::floor(seconds);
    // Converting a NaN, an infinity or an oversized double to an integer is undefined in C++, so
    // non-finite values become 0 and the others are clamped before the cast.
    const std::int64_t s = std::isfinite(floored) ? std::int64_t(std::clamp(floored, -9.0e15, 9.0e15)) : 0;
    // Hours appear only from 3600 seconds on: 3599 gives "59:59" and 3600 gives "1:00:00".
    if (s < 3600) return QString::asprintf("%lld:%02lld", (long long)((s % 3600) / 60), (long long)(s % 60));
    return QString::asprintf("%lld:%02lld:%02lld", (long long)(s / 3600), (long long)((s % 3600) / 60),
                             (long long)(s % 60));
}

std::optional<QString> megapixelsText(std::optional<int> width, std::optional<int> height) {
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    // Widened before multiplying, because 50000 by 50000 is 2.5 billion and overflows a 32-bit
    // int.
    const std::int64_t pixels = std::int64_t(*width) * std::int64_t(*height);
    return cFormat("%.1f MP", double(pixels) / 1'000'000.0);
}

QString exposureText(double seconds) {
    // Exposures below a second become a rounded reciprocal: 0.004 gives 1/250. Zero is kept out of
    // the division and prints as "0.0s".
    if (seconds > 0 && seconds < 1) return QStringLiteral("1/%1s").arg(std::llround(1.0 / seconds));
    return cFormat("%.1fs", seconds);
}

QString focalLengthText(double millimetres) { return cFormat("%.1f mm", millimetres); }

QString fNumberText(double fNumber) { return cFormat("\u0192/%.1f", fNumber); }

QString formattedSize(std::int64_t bytes) {
    // Decimal units, as file managers show sizes.
    const QLocale locale = displayLocale();
    if (bytes == 0) return QStringLiteral("Zero KB");
    const double magnitude = std::fabs(double(bytes));
    if (magnitude < 1000) return QString::number(bytes) + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(bytes) / 1000.0;
    int unit = 0;
    // The limit is 999.5 rather than 1000 because kilobytes are shown without decimals: 999,500
    // bytes would round to "1000 KB" and so move on to "1 MB". The bound on unit keeps the index
    // inside the table.
    while (std::fabs(value) >= 999.5 && unit < 5) {
        value /= 1000.0;
        ++unit;
    }
    // Kilobytes are whole, megabytes have one decimal and larger units two, before trailing zeros
    // go: 1,234,567 bytes are divided twice to 1.234567 and shown as "1.2 MB".
    const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
    return trimmedDecimal(locale, value, decimals) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString exactBytes(std::int64_t bytes) {
    QString digits = displayLocale().toString(qlonglong(bytes));
    if (digits.isEmpty()) digits = QString::number(bytes);
    return digits + QStringLiteral(" bytes");
}

} // namespace MetadataTexts
