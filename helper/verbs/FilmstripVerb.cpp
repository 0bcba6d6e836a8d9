// `furrow filmstrip VIDEO --to DIR [--count N] [--start S] [--duration D]`:
// draws the filmstrip the clip exporter shows (frames spread evenly over the
// stretch, at most 160 × 90, upright, fewer when hot or saving power) and
// writes its frames as frame-01.png, frame-02.png, ... into DIR; prints them
// as JSON.
#include "Verb.h"

#include "documents/FilmstripThumbnailGenerator.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

static VerbRegistration filmstripVerb({
    QStringLiteral("filmstrip"), QStringLiteral("VIDEO --to DIR [--count N] [--start S] [--duration D]"),
    QStringLiteral("draw a strip of small frames of a video into DIR (PNG files) and print them as JSON"),
    [](const QStringList& args) {
        const auto usage = [] {
            QTextStream(stderr) << "usage: furrow filmstrip VIDEO --to DIR [--count N] [--start S] [--duration D]\n";
            return 2;
        };
        QString video, folder;
        int count = 12;
        double start = 0;
        std::optional<double> duration;
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            // An option that needs a value but stands last fails its own test, falls through to
            // the final else and ends in the usage text. When a word does follow, it is taken as
            // the value even if it begins with dashes.
            const bool hasValue = i + 1 < args.size();
            if (a == QLatin1String("--to") && hasValue) folder = args[++i];
            else if (a == QLatin1String("--count") && hasValue) {
                bool ok = false;
                count = args[++i].toInt(&ok);
                // Zero is let through: an empty strip then counts as success and prints an empty
                // "frames" list.
                if (!ok || count < 0 || count > 1000) return usage();
            } else if (a == QLatin1String("--start") && hasValue) {
                const auto value = number(args[++i]);
                if (!value) return usage();
                start = *value;
            } else if (a == QLatin1String("--duration") && hasValue) {
                duration = number(args[++i]);
                if (!duration) return usage();
            } else if (!a.startsWith(QLatin1String("--")) && video.isEmpty()) video = a;
            else return usage();
        }
        if (video.isEmpty() || folder.isEmpty()) return usage();
        if (!QDir().mkpath(folder)) {
            QTextStream(stderr) << "furrow filmstrip: can't make " << folder << '\n';
            return 1;
        }
        const std::vector<QImage> strip = FilmstripThumbnailGenerator::shared().generateStrip(
            QFileInfo(video).absoluteFilePath(), count, start, duration);
        if (strip.empty() && count > 0) {
            QTextStream(stderr) << "furrow filmstrip: no frames from " << TerminalText::printable(video)
                                << " (not a playable video, an empty stretch, or too hot)\n";
            return 1;
        }
        nlohmann::json frames = nlohmann::json::array();
        for (std::size_t i = 0; i < strip.size(); ++i) {
            // Numbers start at 1 and are padded to two digits, so index 0 gives frame-01.png and
            // index 99 gives frame-100.png. Existing files with higher numbers stay in the folder.
            const QString path = QDir(folder).absoluteFilePath(QStringLiteral("frame-%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
            // A failed save ends the run without JSON, and the frames saved before it stay on
            // disk.
            if (!strip[i].save(path, "PNG")) {
                QTextStream(stderr) << "furrow filmstrip: can't write " << path << '\n';
                return 1;
            }
            frames.push_back({{"path", path.toStdString()}, {"width", strip[i].width()}, {"height", strip[i].height()}});
        }
        QTextStream(stdout) << QString::fromStdString(JsonText::dump(nlohmann::json{{"frames", frames}}, 2)) << '\n';
        return 0;
    }});
