// CMX 3600 text: event frames, timecodes and the fixed column layout.
#include "documents/EDLExporter.h"

#include "documents/FCPXMLExporter.h"
#include "documents/TimelineFrames.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a timeline into edit decision list text by counting in whole frames. generateEDL converts
// the length of each clip to frames once, uses that count for both the source and the record span,
// and carries the running record position on to the next clip. Both timecode functions end in
// formatTimecode, which splits a frame count by the rounded rate. Names and paths pass through
// cleaned first, because a line break inside one would start a stray line in this line-based
// format.
QString cleaned(QString text) {
    // The pair goes first, so a Windows line end becomes one space and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QString padded(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' ')); }

}  // namespace

namespace EDLExporter {

QString formatTimecode(std::int64_t frames, double fps) {
    // A rate that is not finite or absurdly large counts as 24 before rounding.
    const double rate = std::isfinite(fps) && fps <= TimelineSequence::fastestFrameRate ? fps : 24;
    // 29.97 counts in 30s, so frame 1800 prints as 00:01:00:00. The floor of 1 below also keeps
    // zero and negative rates out of the division.
    std::int64_t nominal = TimelineFrames::rounded(rate);
    if (nominal < 2) nominal = 1;
    const std::int64_t f = std::max<std::int64_t>(frames, 0);
    const std::int64_t seconds = f / nominal;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
                             (long long)(seconds % 60), (long long)(f - seconds * nominal));
}

QString formatTimecodeSeconds(double seconds, double fps) {
    const double rate = TimelineSequence::usableFrameRate(fps);
    const double time = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return formatTimecode(TimelineFrames::rounded(rate * time), rate);
}

QString generateEDL(const TimelineSequence& sequence) {
    const double rate = TimelineSequence::usableFrameRate(sequence.frameRate);
    QString out = QStringLiteral("TITLE: ") + cleaned(sequence.name) + QLatin1Char('\n');
    out += QStringLiteral("FCM: NON-DROP FRAME\n");
    std::int64_t record = 0;
    for (qsizetype i = 0; i < sequence.clips.size(); ++i) {
        const TimelineClip& clip = sequence.clips[i];
        std::int64_t length = TimelineFrames::rounded((clip.endTime - clip.startTime) * rate);
        // An empty or reversed clip still takes one frame, so the record position moves on with
        // each event.
        if (length < 2) length = 1;
        // A negative start moves to 0 while the length stays, so the source out-point shifts with
        // it.
        const std::int64_t sourceIn = std::max<std::int64_t>(0, TimelineFrames::rounded(clip.startTime * rate));
        const QString track = FCPXMLExporter::isAudioOnly(clip.fileURL) ? QStringLiteral("A") : QStringLiteral("V");
        out += QString::asprintf("%03lld", (long long)(i + 1)) + QStringLiteral("  ") + padded(QStringLiteral("AX"), 8) +
               QLatin1Char(' ') + padded(track, 5) + QLatin1Char(' ') + padded(QStringLiteral("C"), 8) + QLatin1Char(' ') +
               formatTimecode(sourceIn, rate) + QLatin1Char(' ') + formatTimecode(sourceIn + length, rate) +
               QLatin1Char(' ') + formatTimecode(record, rate) + QLatin1Char(' ') +
               formatTimecode(record + length, rate) + QLatin1Char('\n');
        out += QStringLiteral("* FROM CLIP NAME: ") + cleaned(clip.fileName) + QLatin1Char('\n');
        out += QStringLiteral("* SOURCE FILE: ") + cleaned(clip.fileURL.toLocalFile()) + QLatin1Char('\n');
        if (clip.name && !clip.name->isEmpty()) out += QStringLiteral("* COMMENT: ") + cleaned(*clip.name) + QLatin1Char('\n');
        out += QLatin1Char('\n');
        // With clips of 48 and 24 frames at 24 fps, the second event records from 00:00:02:00 to
        // 00:00:03:00.
        record += length;
    }
    return out;
}

}  // namespace EDLExporter
