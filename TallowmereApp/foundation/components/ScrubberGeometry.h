// The arithmetic of the fast scrubber: the strip, track and thumb sizes for
// the height offered, the row a pointer position chooses, where the thumb
// sits, and the date label of the bubble. Pure; the scrubber widget
// recomputes these on every layout and pointer event (constant work, no
// search through the rows).
#pragma once

#include <QString>

struct ScrubberGeometry {
    double stripHeight = 60;   // F
    double trackLength = 20;   // L
    double thumbLength = 28;   // T

    static constexpr double trackInset = 20;
    static constexpr double width = 14;
    static constexpr int minimumRows = 24;

    static ScrubberGeometry forHeight(double offered);
    double thumbTop(double fraction) const;
    // The fraction of a pointer at `y` in the strip: (y − 20) within 0…L, over L.
    double fractionAt(double y) const;
    // The row index of a fraction: fraction × (count − 1) rounded half away
    // from zero, within 0…count − 1.
    static int indexFor(double fraction, int count);
    // After a jump: index / (count − 1), 0 with fewer than two rows.
    static double fractionFor(int index, int count);
    // "Today", "Yesterday", "MMM d" this year, "MMM yyyy" before.
    static QString dateLabel(double secondsSince1970, double nowSeconds);
    // "51 of 100".
    static QString positionText(int index, int count);
};
