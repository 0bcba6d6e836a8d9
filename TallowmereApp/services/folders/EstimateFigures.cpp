// EstimateFigures: reading the helper's estimate lines.
#include "folders/EstimateFigures.h"

#include "engine/Estimates.h"

#include <nlohmann/json.hpp>

namespace {

// Only a text "folder" is required. Missing or mistyped figures keep their defaults (zero, or true
// for `readable`), and a subfolder that can't be read is left out without spoiling its parent.
std::optional<EstimateFigures> fromJSON(const nlohmann::json& value) {
    // The order of the tests matters: indexing a const object with a key it lacks is undefined in
    // this library.
    if (!value.is_object() || !value.contains("folder") || !value["folder"].is_string()) return std::nullopt;
    EstimateFigures estimate;
    estimate.folder = QString::fromStdString(value["folder"].get<std::string>());
    auto number = [&](const char* key) {
        const auto found = value.find(key);
        return found != value.end() && found->is_number() ? found->get<double>() : 0.0;
    };
    estimate.seconds = number("seconds");
    estimate.laterSeconds = number("later_seconds");
    estimate.bytes = number("bytes");
    // Zero, negative and fractional counts are dropped, so a kind present in `files` has at least
    // one file.
    if (const auto files = value.find("files"); files != value.end() && files->is_object())
        for (const auto& [kind, count] : files->items())
            if (count.is_number_integer() && count.get<qint64>() > 0) estimate.files.insert(QString::fromStdString(kind), count.get<qint64>());
    if (const auto readable = value.find("readable"); readable != value.end() && readable->is_boolean())
        estimate.readable = readable->get<bool>();
    if (const auto subfolders = value.find("subfolders"); subfolders != value.end() && subfolders->is_array())
        for (const auto& sub : *subfolders)
            if (auto parsed = fromJSON(sub)) estimate.subfolders << *parsed;
    return estimate;
}

} // namespace

std::optional<EstimateFigures> EstimateFigures::fromJSONLine(const QByteArray& line) {
    // The last argument turns exceptions off: a cut-off or garbled line comes back as a discarded
    // value instead of throwing.
    const nlohmann::json value = nlohmann::json::parse(line.constData(), line.constData() + line.size(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return fromJSON(value);
}

// Leaves all figures at zero, so a failed folder adds nothing to a sum; only the flag tells it
// from an empty one.
EstimateFigures EstimateFigures::failedFor(const QString& folder) {
    EstimateFigures estimate;
    estimate.folder = folder;
    estimate.failed = true;
    return estimate;
}

// Keeps the same rule as the JSON reader, positive counts only, so that figures from either source
// compare equal. Subfolders are converted by recursion.
EstimateFigures EstimateFigures::from(const FolderEstimate& estimate) {
    EstimateFigures figures;
    figures.folder = estimate.folder;
    figures.seconds = estimate.seconds;
    figures.laterSeconds = estimate.laterSeconds;
    figures.bytes = estimate.bytes;
    for (const auto& [kind, count] : estimate.files)
        if (count > 0) figures.files.insert(toText(kind), count);
    figures.readable = estimate.readable;
    figures.failed = estimate.failed;
    for (const FolderEstimate& sub : estimate.subfolders) figures.subfolders << from(sub);
    return figures;
}
