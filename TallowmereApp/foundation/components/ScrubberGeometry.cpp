// Scrubber geometry and labels.
#include "components/ScrubberGeometry.h"

#include "components/StringTable.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

// Sizes the strip, track and thumb from the offered height, then converts between pointer
// positions, fractions of the track and row indexes. A pointer's y becomes a row through
// fractionAt and then indexFor; a known row becomes a thumb position through fractionFor and then
// thumbTop. The minimums keep small heights usable: 500 offered gives a track of 460 and a thumb
// of 48, while 60 gives a track of 20 and a thumb of 28.
ScrubberGeometry ScrubberGeometry::forHeight(double offered) {
    ScrubberGeometry g;
    g.stripHeight = std::max(offered, 60.0);
    g.trackLength = std::max(g.stripHeight - 40, 20.0);
    g.thumbLength = std::max(std::min(g.trackLength * 0.12, 48.0), 28.0);
    return g;
}

double ScrubberGeometry::thumbTop(double fraction) const {
    // The thumb can be longer than the track (28 against 20), so the travel is held at 1 or more
    // and never turns negative.
    return fraction * std::max(trackLength - thumbLength, 1.0) + trackInset;
}

double ScrubberGeometry::fractionAt(double y) const {
    const double along = std::min(y - trackInset, trackLength);
    return trackLength > 0 ? std::max(along, 0.0) / trackLength : 0;
}

int ScrubberGeometry::indexFor(double fraction, int count) {
    // Without rows the clamp below would get an upper bound under its lower one, which std::clamp
    // does not allow.
    if (count <= 0)
        return 0;
    const int index = int(std::round(fraction * (count - 1)));
    return std::clamp(index, 0, count - 1);
}

double ScrubberGeometry::fractionFor(int index, int count) {
    return count < 2 ? 0 : double(index) / double(count - 1);
}

QString ScrubberGeometry::dateLabel(double secondsSince1970, double nowSeconds) {
    const QDate date = QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000)).date();
    const QDate today = QDateTime::fromMSecsSinceEpoch(qint64(nowSeconds * 1000)).date();
    if (date == today)
        return QStringLiteral("Today");
    // Tested before the year, so 31 December still reads as yesterday on 1 January.
    if (date == today.addDays(-1))
        return QStringLiteral("Yesterday");
    const QLocale locale;
    if (date.year() == today.year())
        return locale.toString(date, QStringLiteral("MMM d"));
    return locale.toString(date, QStringLiteral("MMM yyyy"));
}

QString ScrubberGeometry::positionText(int index, int count) {
    return StringTable::formatted(QStringLiteral("%lld of %lld"), {qint64(index + 1), qint64(count)});
}
