// `furrow provenance FILE [--json]`: where a file came from: its addresses,
// origin site, platform, source and the search tokens the index gives it.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "tags/ProvenanceInspector.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

namespace {

// Inspects one file and prints what is found either as a JSON object or as labelled lines. The
// platform, source, origin and tokens are all derived from a single inspection before the output
// form is chosen, so both forms rest on the same data. String lists are converted for JSON by one
// helper, which gives an empty array for an empty list.
nlohmann::json toJsonList(const QStringList& list) {
    nlohmann::json result = nlohmann::json::array();
    for (const QString& entry : list) result.push_back(entry.toStdString());
    return result;
}

} // namespace

static VerbRegistration provenanceVerb({
    QStringLiteral("provenance"), QStringLiteral("FILE [--json]"),
    QStringLiteral("print where a file came from: addresses, origin site, platform, search tokens"),
    [](const QStringList& args) {
        QStringList rest = args;
        // Removing the option by value lets it stand before or after the file, or be repeated. A
        // file of exactly that name can still be given as `./--json`.
        const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
        if (rest.size() != 1) {
            QTextStream(stderr) << "usage: furrow provenance FILE [--json]\n";
            return 2;
        }
        const QString path = QFileInfo(rest.first()).absoluteFilePath();
        // A missing file is a failure with status 1, unlike bad usage with 2. A symbolic link
        // whose target is gone counts as missing.
        if (!QFileInfo::exists(path)) {
            QTextStream(stderr) << "furrow provenance: no such file: " << TerminalText::printable(path) << '\n';
            return 1;
        }
        const ProvenanceData data = ProvenanceInspector::inspect(path);
        const std::optional<SourcePlatform> platform = data.platform();
        const DiscoveredSource source = data.discoveredSource(path);
        const auto origin = DiscoveredSource::resolveWebOrigin(data.whereFroms, data.domains);
        const QStringList tokens = data.searchTokens();
        QTextStream out(stdout);
        if (json) {
            // The object has the same keys for every file: an unknown origin, platform or
            // application is null. The text form below prints "none" for the first two and leaves
            // out the application line.
            nlohmann::json result{
                {"whereFroms", toJsonList(data.whereFroms)},
                {"domains", toJsonList(data.domains)},
                {"origin", origin ? nlohmann::json(origin->domain.toStdString()) : nlohmann::json()},
                {"platform", platform ? nlohmann::json(toText(*platform).toStdString()) : nlohmann::json()},
                {"agentAppName", data.agentAppName ? nlohmann::json(data.agentAppName->toStdString()) : nlohmann::json()},
                {"isScreenCapture", data.isScreenCapture},
                {"source", source.toJson()},
                {"tokens", toJsonList(tokens)}};
            out << QString::fromStdString(JsonText::dump(result)) << '\n';
            return 0;
        }
        for (const QString& address : data.whereFroms) out << "where from: " << TerminalText::printable(address) << '\n';
        out << "origin: " << TerminalText::printable(origin ? origin->title + QStringLiteral(" (") + origin->domain + QLatin1Char(')') : QStringLiteral("none")) << '\n';
        // The text shows the platform's title, whereas the JSON carries its `toText` form.
        out << "platform: " << (platform ? SourcePlatforms::title(*platform) : QStringLiteral("none")) << '\n';
        out << "source: " << TerminalText::printable(source.title) << " [" << toText(source.category) << "]\n";
        if (data.agentAppName) out << "application: " << TerminalText::printable(*data.agentAppName) << '\n';
        if (data.isScreenCapture) out << "screen capture: yes\n";
        out << "tokens: " << TerminalText::printable(tokens.join(QLatin1Char(' '))) << '\n';
        return 0;
    }});
