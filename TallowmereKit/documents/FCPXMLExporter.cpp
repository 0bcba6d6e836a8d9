// FCPXML 1.10 text: format table, asset numbering, frame arithmetic and the
// fixed line layout.
#include "documents/FCPXMLExporter.h"

#include "documents/TimelineFrames.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Builds the XML from whole frame counts, so the times in it are multiples of one frame duration.
// generateXML picks a row of the format table, and that row drives the arithmetic from there on,
// even where the sequence's own rate differs. One pass over the clips gathers the assets and the
// farthest end used in each, and a second fixes the frame counts and their total. Text is written
// only after that, because the resources and the sequence duration stand ahead of the clips that
// determine them.
struct Format {
    double rate;
    // A second spelling of the same rate, as 23.98 is for 23.976; equal to rate where there is
    // none.
    double alternativeRate;
    const char* name;
    const char* frameDuration;
    // One frame lasts numerator / timebase seconds. The pair must agree with frameDuration, since
    // the format line prints that text while the clip times are computed from these integers.
    std::int64_t numerator;
    std::int64_t timebase;
};

// formatFor falls back to index 3, so the 24 fps row has to keep its place.
constexpr Format formats[] = {
    {29.97, 29.97, "FFVideoFormat1080p2997", "1001/30000s", 1001, 30000},
    {23.976, 23.98, "FFVideoFormat1080p2398", "1001/24000s", 1001, 24000},
    {59.94, 59.94, "FFVideoFormat1080p5994", "1001/60000s", 1001, 60000},
    {24, 24, "FFVideoFormat1080p24", "100/2400s", 100, 2400},
    {25, 25, "FFVideoFormat1080p25", "96/2400s", 96, 2400},
    {30, 30, "FFVideoFormat1080p30", "80/2400s", 80, 2400},
    {50, 50, "FFVideoFormat1080p50", "48/2400s", 48, 2400},
    {60, 60, "FFVideoFormat1080p60", "40/2400s", 40, 2400},
};

const Format& formatFor(double rate) {
    // The tolerance lets 24000/1001 match 23.976, yet 24 stays clear of 23.98. A rate that is not
    // a number fails each comparison and gets the fallback.
    for (const Format& format : formats)
        if (std::fabs(rate - format.rate) < 0.01 || std::fabs(rate - format.alternativeRate) < 0.01) return format;
    return formats[3];  // 24 fps for every other rate
}

QString attribute(const QString& text) { return FCPXMLExporter::escaped(text); }

}  // namespace

namespace FCPXMLExporter {

QString escaped(QString text) {
    // The ampersand goes first; later, it would escape the entities made by the other
    // replacements, turning &lt; into &amp;lt;.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    text.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return text;
}

QString rationalTimeFrames(std::int64_t frames, std::int64_t timebase, std::int64_t numerator) {
    if (frames < 1) return QStringLiteral("0s");
    // The fraction is not reduced: 48 frames at 24 fps give 4800/2400s, and 10 frames at 29.97
    // give 10010/30000s.
    return QStringLiteral("%1/%2s").arg(frames * numerator).arg(timebase);
}

QString rationalTime(double seconds, std::int64_t timebase, std::int64_t numerator) {
    // Written as a negated comparison so that NaN also gives 0s.
    if (!(seconds > 0)) return QStringLiteral("0s");
    // Seconds snap to a whole frame first: at 25 fps, 2 seconds become 50 frames and then
    // 4800/2400s.
    return rationalTimeFrames(TimelineFrames::rounded(seconds * (double(timebase) / double(numerator))), timebase,
                              numerator);
}

bool isAudioOnly(const QUrl& fileURL) {
    const QString extension = QFileInfo(fileURL.path()).suffix().toLower();
    static const QStringList sound = {"mp3", "wav", "m4a", "aac", "flac", "aif", "aiff", "ogg", "wma"};
    if (sound.contains(extension)) return true;
    if (extension.isEmpty()) return false;
    static const QMimeDatabase database;
    // The made-up name carries only the extension, and matching by extension does not open the
    // file, so a missing file gets the same answer.
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return false;
    // A container that may hold pictures (video/*) never counts as sound alone.
    return type.name().startsWith(QLatin1String("audio/")) && !type.name().startsWith(QLatin1String("video/"));
}

QString generateXML(const TimelineSequence& sequence) {
    const Format& format = formatFor(sequence.frameRate);
    // The exact rate of the chosen row, such as 30000/1001 for 29.97, so frame counts agree with
    // the durations written.
    const double rate = double(format.timebase) / double(format.numerator);
    const auto seconds = [&](double value) { return rationalTime(value, format.timebase, format.numerator); };
    const auto frames = [&](std::int64_t value) { return rationalTimeFrames(value, format.timebase, format.numerator); };

    // Assets in order of first use; the same file shares one.
    struct Asset {
        QString id;
        QUrl url;
        double largestEnd = -1;
        bool audioOnly = false;
    };
    std::vector<Asset> assets;
    // Holds indexes and not pointers, because assets may move its elements as it grows.
    QHash<QUrl, std::size_t> assetOf;
    for (const TimelineClip& clip : sequence.clips) {
        auto found = assetOf.constFind(clip.fileURL);
        if (found == assetOf.constEnd()) {
            found = assetOf.insert(clip.fileURL, assets.size());
            // Ids start at r2 because r1 is the format. The index was stored just before, while
            // size() still named the slot this element takes.
            assets.push_back({QStringLiteral("r%1").arg(assets.size() + 2), clip.fileURL, -1,
                              isAudioOnly(clip.fileURL)});
        }
        Asset& asset = assets[*found];
        asset.largestEnd = std::max(asset.largestEnd, clip.endTime);
    }

    // Frames per clip, with its place on the storyline and its in-point.
    std::vector<std::int64_t> clipFrames;
    std::int64_t total = 0;
    for (const TimelineClip& clip : sequence.clips) {
        const double duration = clip.endTime - clip.startTime;
        // Empty, reversed or very short clips still get one frame, so no clip is written with a
        // zero duration.
        const std::int64_t count = duration > 0 ? std::max<std::int64_t>(1, TimelineFrames::rounded(duration * rate)) : 1;
        clipFrames.push_back(count);
        total += count;
    }

    QString out;
    const auto line = [&](int indent, const QString& text) {
        out += QString(indent, QLatin1Char(' '));
        out += text;
        out += QLatin1Char('\n');
    };
    line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    line(0, QStringLiteral("<!DOCTYPE fcpxml>"));
    line(0, QStringLiteral("<fcpxml version=\"1.10\">"));
    line(4, QStringLiteral("<resources>"));
    line(8, QStringLiteral("<format id=\"r1\" name=\"%1\" frameDuration=\"%2\" width=\"%3\" height=\"%4\"/>")
                .arg(QLatin1String(format.name), QLatin1String(format.frameDuration))
                .arg(sequence.width)
                .arg(sequence.height));
    std::vector<const Asset*> byId;
    for (const Asset& asset : assets) byId.push_back(&asset);
    // Ids compare as text, so r10 comes before r2. Only the order of the asset lines depends on
    // this; clips refer to assets by id.
    std::sort(byId.begin(), byId.end(), [](const Asset* a, const Asset* b) { return a->id < b->id; });
    for (const Asset* asset : byId) {
        // The file is not opened for its length: the farthest end used stands in, at least 1
        // second, or 10 seconds when that end is negative.
        const double duration = std::max(asset->largestEnd < 0 ? 10.0 : asset->largestEnd, 1.0);
        const QString flags =
            asset->audioOnly ? QStringLiteral("hasVideo=\"0\"") : QStringLiteral("hasVideo=\"1\" format=\"r1\"");
        // The five texts go into one arg call, which fills the places in a single pass. Chained
        // calls would take a %20 in the encoded URL, or a percent sign and digit in a name, for a
        // placeholder.
        line(8, QStringLiteral("<asset id=\"%1\" name=\"%2\" src=\"%3\" start=\"0s\" duration=\"%4\" %5 hasAudio=\"1\"/>")
                    .arg(asset->id, attribute(QFileInfo(asset->url.path()).fileName()),
                         attribute(asset->url.toString(QUrl::FullyEncoded)), seconds(duration), flags));
    }
    line(4, QStringLiteral("</resources>"));
    line(4, QStringLiteral("<library>"));
    line(8, QStringLiteral("<event name=\"Tallow Bins\">"));
    line(12, QStringLiteral("<project name=\"%1\">").arg(attribute(sequence.name)));
    line(16, QStringLiteral("<sequence format=\"r1\" duration=\"%1\" tcStart=\"0s\">").arg(frames(total)));
    line(20, QStringLiteral("<spine>"));
    std::int64_t offset = 0;
    for (qsizetype i = 0; i < sequence.clips.size(); ++i) {
        const TimelineClip& clip = sequence.clips[i];
        const auto found = assetOf.constFind(clip.fileURL);
        const Asset* asset = found == assetOf.constEnd() ? nullptr : &assets[*found];
        // Only the in-point is clamped here; the duration keeps the count from the earlier pass.
        const std::int64_t start =
            clip.startTime > 0 ? std::max<std::int64_t>(0, TimelineFrames::rounded(clip.startTime * rate)) : 0;
        const bool audioOnly = asset ? asset->audioOnly : isAudioOnly(clip.fileURL);
        // A clip name that is present but empty is written empty; only an absent one falls back to
        // the file name.
        line(20, QStringLiteral("<asset-clip ref=\"%1\" name=\"%2\" offset=\"%3\" start=\"%4\" duration=\"%5\"%6/>")
                     .arg(asset ? asset->id : QStringLiteral("r2"), attribute(clip.name.value_or(clip.fileName)),
                          frames(offset), frames(start), frames(clipFrames[std::size_t(i)]),
                          audioOnly ? QString() : QStringLiteral(" format=\"r1\"")));
        // Adds the same counts that made up total, so the last clip ends exactly at the sequence
        // duration: 48 and 24 frames give offsets 0 and 48 and a total of 72.
        offset += clipFrames[std::size_t(i)];
    }
    line(20, QStringLiteral("</spine>"));
    line(16, QStringLiteral("</sequence>"));
    line(12, QStringLiteral("</project>"));
    line(8, QStringLiteral("</event>"));
    line(4, QStringLiteral("</library>"));
    // Appended directly and not through line, so the document ends without a line feed.
    out += QStringLiteral("</fcpxml>");
    return out;
}

}  // namespace FCPXMLExporter
