#include "search/QueryNeighbours.h"

#include "index/FolderSelection.h"
#include "index/Rules.h"
#include "tags/FinderTag.h"
#include "tags/ProvenanceInspector.h"
#include "tags/SourcePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::array<std::pair<DominantColorName, const char*>, 11> colorTexts{{
    {DominantColorName::red, "Red"},
    {DominantColorName::amber, "Amber / Orange"},
    {DominantColorName::yellow, "Yellow"},
    {DominantColorName::green, "Green"},
    {DominantColorName::cyan, "Cyan"},
    {DominantColorName::blue, "Blue"},
    {DominantColorName::purple, "Purple"},
    {DominantColorName::magenta, "Magenta / Pink"},
    {DominantColorName::monochrome, "Monochrome / Gray"},
    {DominantColorName::dark, "Dark / Black"},
    {DominantColorName::light, "Light / White"},
}};

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString toText(DominantColorName color) {
    for (const auto& [value, text] : colorTexts)
        if (value == color) return QString::fromUtf8(text);
    return QString();
}

template <> std::optional<DominantColorName> fromText<DominantColorName>(QStringView text) {
    for (const auto& [value, raw] : colorTexts)
        if (text == QLatin1String(raw)) return value;
    return std::nullopt;
}

namespace QueryNeighbours {

DominantColorName classifyRGB(float r, float g, float b) {
    const float maximum = std::max({r, g, b});
    const float minimum = std::min({r, g, b});
    const float chroma = maximum - minimum;
    if (maximum < 0.14f) return DominantColorName::dark;
    if (chroma / maximum < 0.12f) return maximum > 0.85f ? DominantColorName::light : DominantColorName::monochrome;
    float hue = 0;
    if (chroma > 0.0001f) {
        if (r == maximum) {
            hue = 60 * (g - b) / chroma;
            if (hue < 0) hue += 360;
        } else if (g == maximum) {
            hue = 60 * ((b - r) / chroma + 2);
        } else {
            hue = 60 * ((r - g) / chroma + 4);
        }
    }
    if (hue >= 0 && hue < 20) return DominantColorName::red;
    if (hue >= 20 && hue < 48) return DominantColorName::amber;
    if (hue >= 48 && hue < 68) return DominantColorName::yellow;
    if (hue >= 68 && hue < 165) return DominantColorName::green;
    if (hue >= 165 && hue < 200) return DominantColorName::cyan;
    if (hue >= 200 && hue < 260) return DominantColorName::blue;
    if (hue >= 260 && hue < 315) return DominantColorName::purple;
    if (hue >= 315 && hue < 345) return DominantColorName::magenta;
    if (hue >= 345 && hue <= 360) return DominantColorName::red;
    return DominantColorName::monochrome;
}

std::optional<DominantColorName> colorFromToken(QStringView token) {
    const QString text = token.trimmed().toString().toLower();
    if (text.isEmpty()) return std::nullopt;
    const QStringView digits = text.startsWith(QLatin1Char('#')) ? QStringView(text).mid(1) : QStringView(text);
    if (digits.size() == 6 && std::all_of(digits.begin(), digits.end(), isHex)) {
        const uint value = digits.toUInt(nullptr, 16);
        return classifyRGB(float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f,
                           float(value & 0xFF) / 255.0f);
    }
    static const std::vector<std::pair<QStringList, DominantColorName>> words{
        {{"red", "crimson"}, DominantColorName::red},
        {{"amber", "orange", "amber / orange"}, DominantColorName::amber},
        {{"yellow", "gold"}, DominantColorName::yellow},
        {{"green", "emerald"}, DominantColorName::green},
        {{"cyan", "teal", "turquoise"}, DominantColorName::cyan},
        {{"blue", "navy", "azure"}, DominantColorName::blue},
        {{"purple", "violet"}, DominantColorName::purple},
        {{"magenta", "pink", "magenta / pink"}, DominantColorName::magenta},
        {{"monochrome", "gray", "grey", "grayscale", "black and white", "monochrome / gray"},
         DominantColorName::monochrome},
        {{"dark", "black", "dark / black"}, DominantColorName::dark},
        {{"light", "white", "light / white"}, DominantColorName::light},
    };
    for (const auto& [names, color] : words)
        if (names.contains(text)) return color;
    for (const auto& [color, raw] : colorTexts)
        if (QString::fromUtf8(raw).toLower() == text) return color;
    return std::nullopt;
}

bool isSecret(const QString& fileName) {
    return Rules::isSecret(fileName);
}

std::optional<QString> skipReason(const QString& folder, const QString& home, const QStringList& excluded) {
    return Rules::skipReason(folder, home, excluded);
}

std::optional<FileKind> classify(const QString& path, const QSet<QString>& excludedExtensions) {
    IndexOptions options;
    options.excludedExtensions = excludedExtensions;
    const Classification verdict = Rules::classify(path, Rules::contentType(path), options);
    return verdict.kind();
}

QString expandTilde(const QString& path) {
    if (!path.startsWith(QLatin1Char('~'))) return path;
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    QString home;
    if (user.isEmpty()) {
        home = QDir::homePath();
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwnam_r(user.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return path;
        home = QString::fromLocal8Bit(found->pw_dir);
    }
    return slash < 0 ? home : home + path.mid(slash);
}

QString canonicalPath(const QString& path) {
    return FolderSelection::canonicalURL(path);
}

bool areTagsEqual(const QString& a, const QString& b) {
    return FinderTag::areTagsEqual(a, b);
}

bool hasTag(const QString& tag, const QString& path) {
    return FinderTag::hasTag(tag, path);
}

bool originMatches(const QString& path, const QString& provenance) {
    const ProvenanceData data = ProvenanceInspector::inspect(path);
    const QString lower = provenance.toLower();
    if (const auto platform = SourcePlatforms::detect(data)) {
        if (toText(*platform).compare(provenance, Qt::CaseInsensitive) == 0) return true;
        if (*platform == SourcePlatform::instagram && lower == QLatin1String("insta")) return true;
        if (*platform == SourcePlatform::twitter && lower == QLatin1String("x")) return true;
    }
    for (const QString& domain : data.domains)
        if (domain.contains(provenance, Qt::CaseInsensitive)) return true;
    if (data.agentAppName && data.agentAppName->contains(provenance, Qt::CaseInsensitive)) return true;
    for (const QString& address : data.whereFroms)
        if (address.contains(provenance, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace QueryNeighbours
