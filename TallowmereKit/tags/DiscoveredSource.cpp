// Picking a file's discovered source, and its stored form.
#include "tags/DiscoveredSource.h"

#include "tags/ProvenanceData.h"
#include "tags/ProvenanceInspector.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace {

// Assigns a file to one source by testing what is known about its origin in a fixed order where
// the first match wins, and converts a source to and from JSON. `detect` drives this: screen
// captures and photo paths come first, then AirDrop, a web domain, and the application that
// delivered the file, with the general web and other entries as fallbacks. Those fixed entries are
// built once and shared, while domain and application sources are put together on each call. The
// helpers here hold no state and mostly expect names already in lower case.
DiscoveredSource fixed(const char* id, const char* title, const char* subtitle, const char* icon, bool isOther,
                       SourceCategory category) {
    return DiscoveredSource{QString::fromLatin1(id), QString::fromUtf8(title), QString::fromUtf8(subtitle),
                            QString::fromLatin1(icon), isOther, category};
}

// Matches substrings and respects case, so callers pass lowered text and lower-case words; "mail"
// is also found inside a longer name such as "airmail".
bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.contains(QLatin1String(word))) return true;
    return false;
}

// The first match decides, and `messaging` cuts off the later tests: a messaging name can only get
// the envelope, the paper plane or the bubbles.
QString applicationIcon(const QString& lowerName, bool messaging) {
    if (messaging) {
        if (containsAny(lowerName, {"mail", "outlook"})) return QStringLiteral("envelope.fill");
        if (lowerName.contains(QLatin1String("telegram"))) return QStringLiteral("paperplane.fill");
        return QStringLiteral("bubble.left.and.bubble.right.fill");
    }
    if (containsAny(lowerName, {"quicktime"})) return QStringLiteral("play.rectangle.fill");
    if (containsAny(lowerName, {"preview"})) return QStringLiteral("doc.text.image");
    if (containsAny(lowerName, {"photo booth"})) return QStringLiteral("camera.fill");
    if (containsAny(lowerName, {"resolve", "final cut", "premiere"})) return QStringLiteral("film.stack");
    if (containsAny(lowerName, {"logic", "audacity"})) return QStringLiteral("waveform");
    if (containsAny(lowerName, {"xcode", "code", "zed"})) return QStringLiteral("hammer.fill");
    if (containsAny(lowerName, {"terminal", "iterm"})) return QStringLiteral("terminal.fill");
    return QStringLiteral("macwindow");
}

bool isScreenshotPath(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Tested on the name as written, so these three prefixes need their exact case, unlike the two
    // below, which are compared after lowering.
    if (name.startsWith(QLatin1String("Screen Recording")) || name.startsWith(QLatin1String("CleanShot")) ||
        name.startsWith(QLatin1String("Shottr")))
        return true;
    const QString lowerName = name.toLower();
    if (lowerName.startsWith(QLatin1String("screenshot")) || lowerName.startsWith(QLatin1String("screen shot")))
        return true;
    // The slashes on both sides demand a whole folder name: "/a/Screenshots/x.png" matches,
    // "/a/Screenshots.zip" does not.
    return path.contains(QLatin1String("/screenshots/"), Qt::CaseInsensitive) ||
           path.contains(QLatin1String("/screen shots/"), Qt::CaseInsensitive);
}

} // namespace

const DiscoveredSource& DiscoveredSource::web() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid while the program runs normally.
    static const DiscoveredSource source =
        fixed("web", "Web Downloads", "Browser Downloads", "globe", false, SourceCategory::web);
    return source;
}

const DiscoveredSource& DiscoveredSource::other() {
    static const DiscoveredSource source =
        fixed("other", "Other Sources", "Files under threshold", "tray.full.fill", true, SourceCategory::other);
    return source;
}

const DiscoveredSource& DiscoveredSource::screenshots() {
    static const DiscoveredSource source = fixed("screenshots", "Screenshots & Captures", "System Captures",
                                                 "camera.viewfinder", false, SourceCategory::local);
    return source;
}

const DiscoveredSource& DiscoveredSource::camera() {
    static const DiscoveredSource source =
        fixed("camera", "Camera & Photos", "Device Imports", "camera.fill", false, SourceCategory::local);
    return source;
}

const DiscoveredSource& DiscoveredSource::airdrop() {
    static const DiscoveredSource source = fixed("airdrop", "AirDrop", "Nearby Transfers",
                                                 "antenna.radiowaves.left.and.right", false, SourceCategory::messaging);
    return source;
}

DiscoveredSource DiscoveredSource::detect(const ProvenanceData& provenance, const std::optional<QString>& path) {
    if (provenance.isScreenCapture) return screenshots();
    if (path) {
        // The path is tested before any web trace, so a downloaded file named "Screenshot 1.png"
        // counts as a capture and not under its domain.
        if (isScreenshotPath(*path)) return screenshots();
        if (path->contains(QLatin1String("/DCIM/")) || path->contains(QLatin1String("Photos Library")))
            return camera();
    }
    const std::optional<QString>& app = provenance.agentAppName;
    const std::optional<QString>& identifier = provenance.agentBundleID;
    if (app && app->toLower().contains(QLatin1String("airdrop"))) return airdrop();
    if (identifier) {
        const QString lower = identifier->toLower();
        // `sharingd` is the macOS daemon behind AirDrop, so the identifier can reveal a transfer
        // when the application name does not.
        if (lower.contains(QLatin1String("airdrop")) || lower.contains(QLatin1String("sharingd"))) return airdrop();
    }
    // The domain doubles as the id, so files resolved to the same domain share one source.
    if (const auto origin = resolveWebOrigin(provenance.whereFroms, provenance.domains))
        return DiscoveredSource{origin->domain, origin->title, origin->domain, origin->icon, false, SourceCategory::web};
    if (app) {
        static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
        // Trims the name and joins runs of white space into one space, which keeps the id below
        // stable; a name of white space alone becomes empty and is passed over.
        const QString name = app->split(whiteSpace, Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // A browser says nothing about where the file came from, so it is skipped here and ends at
        // `web()` below.
        if (!name.isEmpty() && !ProvenanceInspector::isBrowser(name, identifier)) {
            const QString lower = name.toLower();
            const bool messaging = containsAny(
                lower, {"slack", "telegram", "discord", "message", "mail", "outlook", "whatsapp", "signal", "teams"});
            // The id is the lowered name with hyphens: "Photo  Booth" becomes the title "Photo
            // Booth" and the id "photo-booth".
            return DiscoveredSource{QString(lower).replace(QLatin1Char(' '), QLatin1Char('-')),
                                    name,
                                    QStringLiteral("Application Transfer"),
                                    applicationIcon(lower, messaging),
                                    false,
                                    messaging ? SourceCategory::messaging : SourceCategory::local};
        }
    }
    // Web traces that gave no domain count only now, so a named application that is not a browser
    // takes precedence over them.
    if (!provenance.whereFroms.isEmpty() || !provenance.domains.isEmpty() ||
        ProvenanceInspector::isBrowser(app, identifier))
        return web();
    return other();
}

std::optional<DiscoveredSource::WebOrigin> DiscoveredSource::resolveWebOrigin(const QStringList& whereFroms,
                                                                              const QStringList& domains) {
    const auto originFor = [](const QString& domain) {
        return WebOrigin{domain, formatDomainTitle(domain), symbolForDomain(domain)};
    };
    if (whereFroms.size() >= 2) {
        const QUrl first(whereFroms.at(0), QUrl::StrictMode);
        const QString host = first.isValid() ? first.host().toLower() : QString();
        // A storage or CDN host tells little about the site, so the second entry, the referring
        // page, is preferred; if it gives no domain, the search goes on with the first entry.
        if (isGenericStorageOrCDNHost(host))
            if (const auto referrer = extractApexDomain(whereFroms.at(1))) return originFor(*referrer);
    }
    if (!whereFroms.isEmpty())
        if (const auto domain = extractApexDomain(whereFroms.at(0))) return originFor(*domain);
    // Entries of `whereFroms` come before `domains`, each in list order, and those without a
    // domain are skipped.
    for (const QStringList* list : {&whereFroms, &domains})
        for (const QString& entry : *list)
            if (const auto domain = extractApexDomain(entry)) return originFor(*domain);
    return std::nullopt;
}

// `fromJson` requires all six keys, so renaming one here makes it reject entries stored earlier.
nlohmann::json DiscoveredSource::toJson() const {
    return nlohmann::json{{"id", id.toStdString()},         {"title", title.toStdString()},
                          {"subtitle", subtitle.toStdString()}, {"icon", icon.toStdString()},
                          {"isOther", isOther},              {"category", toText(category).toStdString()}};
}

std::optional<DiscoveredSource> DiscoveredSource::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    // A value of the wrong type is treated as missing, since `get<std::string>` would throw on it.
    const auto text = [&](const char* key) -> std::optional<QString> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    const auto id = text("id"), title = text("title"), subtitle = text("subtitle"), icon = text("icon"),
               category = text("category");
    const auto isOther = json.find("isOther");
    if (!id || !title || !subtitle || !icon || !category || isOther == json.end() || !isOther->is_boolean())
        return std::nullopt;
    // An unknown category rejects the whole entry; no default is put in its place.
    const auto parsedCategory = fromText<SourceCategory>(*category);
    if (!parsedCategory) return std::nullopt;
    return DiscoveredSource{*id, *title, *subtitle, *icon, isOther->get<bool>(), *parsedCategory};
}
