// `furrow timeline FILE.json (--fcpxml | --edl)`: writes an edit timeline
// given as JSON as an FCPXML 1.10 document or a CMX 3600 EDL on standard
// output, exactly as the export sheets write their files.
#include "Verb.h"

#include "documents/EDLExporter.h"
#include "documents/FCPXMLExporter.h"
#include "Platform/TerminalText.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// A frame side as JSON gives it: read as a double and checked before it
// becomes an int, so a huge or fractional number is refused (0: the default).
int pixels(const nlohmann::json& json, const char* key) {
    const double value = json.value(key, 0.0);
    return std::isfinite(value) && value >= 1 && value <= 1e6 ? int(value) : 0;
}

// The sequence from {"name", "frameRate", "width", "height", "clips": [{"path",
// "fileName"?, "start", "end", "name"?}]}; the values are normalised as the
// timeline's own constructors do.
TimelineSequence sequenceFrom(const nlohmann::json& json) {
    QList<TimelineClip> clips;
    for (const nlohmann::json& item : json.value("clips", nlohmann::json::array())) {
        const QString path = QFileInfo(QString::fromStdString(item.at("path").get<std::string>())).absoluteFilePath();
        const QUrl url = QUrl::fromLocalFile(path);
        const QString fileName =
            item.contains("fileName") ? QString::fromStdString(item["fileName"].get<std::string>()) : url.fileName();
        std::optional<QString> name;
        if (item.contains("name") && !item["name"].is_null()) name = QString::fromStdString(item["name"].get<std::string>());
        clips << TimelineClip(QUuid::createUuid(), url, fileName, item.value("start", 0.0), item.value("end", 0.0), name);
    }
    return TimelineSequence(QString::fromStdString(json.value("name", std::string())), json.value("frameRate", 24.0),
                            pixels(json, "width"), pixels(json, "height"), clips);
}

}  // namespace

static VerbRegistration timelineVerb({
    QStringLiteral("timeline"), QStringLiteral("FILE.json (--fcpxml | --edl)"),
    QStringLiteral("write an edit timeline given as JSON as FCPXML 1.10 or a CMX 3600 EDL"),
    [](const QStringList& args) {
        if (args.size() != 2 || (args[1] != QLatin1String("--fcpxml") && args[1] != QLatin1String("--edl"))) {
            QTextStream(stderr) << "usage: furrow timeline FILE.json (--fcpxml | --edl)\n";
            return 2;
        }
        QFile file(args[0]);
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "furrow timeline: can't read " << TerminalText::printable(args[0]) << ": " << file.errorString() << '\n';
            return 1;
        }
        TimelineSequence sequence(QString(), 24, 1920, 1080, {});
        try {
            sequence = sequenceFrom(nlohmann::json::parse(file.readAll().toStdString()));
        } catch (const nlohmann::json::exception& error) {
            QTextStream(stderr) << "furrow timeline: " << TerminalText::printable(args[0]) << " is not a timeline: "
                                << TerminalText::printable(QString::fromUtf8(error.what())) << '\n';
            return 1;
        }
        const QByteArray text = (args[1] == QLatin1String("--fcpxml") ? FCPXMLExporter::generateXML(sequence)
                                                                       : EDLExporter::generateEDL(sequence))
                                    .toUtf8();
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        return 0;
    }});
