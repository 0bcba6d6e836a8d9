// Seconds of indexing work per unit for the seven kinds of work, with the
// built-in defaults. The time estimate multiplies what it counts by these;
// MeasuredCosts derives them from what this machine really took.
#pragma once

struct Costs {
    double image = 0.12;         // one picture
    double screenshot = 0.32;    // one screenshot
    double pdfPage = 0.09;       // one PDF page
    double docChunk = 0.045;     // one document chunk
    double audioSecond = 0.0089; // one second of sound
    double videoSecond = 0.019;  // one second of video
    double codeStretch = 0.037;  // one code stretch

    bool operator==(const Costs&) const = default;
};
