// Provenance from extended attributes, cached per path (bounded, least
// recently used dropped first).
#include "tags/ProvenanceInspector.h"

#include "Platform/DesktopEntry.h"
#include "Platform/FileAttributes.h"
#include "tags/BoundedCache.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

constexpr qsizetype cacheCapacity = 4096;

BoundedCache<QString, ProvenanceData>& cache() {
    static BoundedCache<QString, ProvenanceData> instance(cacheCapacity);
    return instance;
}

// One address attribute as text; none when missing, not UTF-8 or blank.
std::optional<QString> readAddress(const QString& path, const char* name) {
    const std::optional<QByteArray> bytes = FileAttributes::read(path, name);
    if (!bytes) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) return std::nullopt;
    // Some writers end the value with a NUL.
    while (text.endsWith(QChar(0))) text.chop(1);
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The "Name" of the main group of a desktop entry; none when it has none.
std::optional<QString> desktopEntryName(const QString& file) {
    const auto keys = DesktopEntry::read(file);
    if (!keys) return std::nullopt;
    const QString name = keys->value(QStringLiteral("Name")).trimmed();
    if (name.isEmpty()) return std::nullopt;
    return name;
}

// An identifier, as found in metadata, is only looked up when it cannot
// leave the applications folders.
bool isSafeIdentifier(const QString& identifier) {
    return !identifier.isEmpty() && !identifier.contains(QLatin1Char('/')) && !identifier.startsWith(QLatin1Char('.')) &&
           !identifier.contains(QChar(0));
}

} // namespace

namespace ProvenanceInspector {

ProvenanceData inspect(const QString& path) {
    if (auto cached = cache().find(path)) return *cached;
    ProvenanceData data;
    // Most files carry no attribute at all: one call says so, instead of
    // one for each attribute asked for below (the sync asks for every new file).
    if (FileAttributes::hasNone(path)) {
        cache().insert(path, data);
        return data;
    }
    for (const char* name : {"user.xdg.origin.url", "user.xdg.referrer.url"})
        if (const auto address = readAddress(path, name)) data.whereFroms << redactedAddress(*address);
    for (const QString& address : data.whereFroms) {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid()) continue;
        QString host = url.host().toLower();
        if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
        if (!host.isEmpty() && !data.domains.contains(host)) data.domains << host;
    }
    data.isScreenCapture = FileAttributes::isScreenCapture(path);
    if (data.agentBundleID) data.agentAppName = resolveApplicationName(*data.agentBundleID);
    cache().insert(path, data);
    return data;
}

void invalidateCache(const QString& path) { cache().remove(path); }

void invalidateAllCaches() { cache().clear(); }

QString resolveApplicationName(const QString& identifier) {
    if (isSafeIdentifier(identifier)) {
        for (const QString& folder : DesktopEntry::applicationFolders()) {
            const QString file = folder + QLatin1Char('/') + identifier + QStringLiteral(".desktop");
            if (!QFile::exists(file)) continue;
            if (const auto name = desktopEntryName(file)) return *name;
            return identifier;
        }
    }
    if (identifier == QLatin1String("com.apple.sharingd") || identifier == QLatin1String("com.apple.AirDrop"))
        return QStringLiteral("AirDrop");
    if (identifier == QLatin1String("com.apple.MobileSMS")) return QStringLiteral("Messages");
    if (identifier == QLatin1String("com.apple.mail")) return QStringLiteral("Mail");

    const QStringList pieces = identifier.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return identifier;
    QString name = pieces.last();
    if (name.toLower().endsWith(QLatin1String("macgap"))) name.chop(6);
    if (name.toLower().endsWith(QLatin1String("desktop"))) name.chop(7);
    const bool hasLetter = std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); });
    if (name.size() <= 4 && hasLetter) return name.toUpper();

    QString spaced;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (i > 0 && c.isUpper() && !name.at(i - 1).isUpper()) spaced += QLatin1Char(' ');
        spaced += c;
    }
    if (spaced.isEmpty()) return name;  // capitalised, and empty all the same
    return spaced;
}

bool isBrowser(const std::optional<QString>& appName, const std::optional<QString>& identifier) {
    static const QStringList browserNames{
        QStringLiteral("safari"),        QStringLiteral("chrome"),  QStringLiteral("google chrome"),
        QStringLiteral("chrome canary"), QStringLiteral("arc"),     QStringLiteral("firefox"),
        QStringLiteral("brave"),         QStringLiteral("brave browser"), QStringLiteral("edge"),
        QStringLiteral("microsoft edge"), QStringLiteral("opera"),  QStringLiteral("orion"),
        QStringLiteral("vivaldi"),       QStringLiteral("tor browser"), QStringLiteral("safari technology preview")};
    static const QStringList browserWords{
        QStringLiteral("chrome"), QStringLiteral("safari"), QStringLiteral("browser"), QStringLiteral("firefox"),
        QStringLiteral("brave"),  QStringLiteral("edge"),   QStringLiteral("opera"),   QStringLiteral("orion"),
        QStringLiteral("vivaldi"), QStringLiteral("tor")};
    const QString name = appName ? appName->toLower() : QString();
    if (browserNames.contains(name)) return true;
    // Whole components only: "com.apple.Safari", "firefox-esr", "brave-browser"
    // are browsers; "texteditor", "app.store", "system-monitor" are not.
    static const QRegularExpression separators(QStringLiteral("[._\\-\\s]+"));
    const QString lowerIdentifier = identifier ? identifier->toLower() : QString();
    for (const QString& component : lowerIdentifier.split(separators, Qt::SkipEmptyParts))
        if (browserWords.contains(component)) return true;
    return false;
}

QString redactedAddress(const QString& address) {
    // Queries and fragments carry signatures and tokens in every form of
    // address, so they go first, whatever the rest looks like.
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    const qsizetype cut = address.indexOf(queryOrFragment);
    const QString text = cut >= 0 ? address.left(cut) : address;

    // "scheme://authority/path", "//authority/path", or a bare
    // "user:password@host/path" / "host/path" as some writers record it.
    static const QRegularExpression withAuthority(QStringLiteral("^((?:[A-Za-z][A-Za-z0-9+.\\-]*:)?//)([^/]*)"));
    // Addresses without an authority whose text after the colon is theirs
    // ("mailto:someone@example.com") are kept as they are.
    static const QRegularExpression opaqueScheme(
        QStringLiteral("^(?:mailto|tel|sms|urn|news|data|magnet|geo):"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bareHost(QStringLiteral("^([^/\\s]*[.@][^/\\s]*)(?=/|$)"));
    QString prefix;
    QString authority;
    QString path;
    if (const QRegularExpressionMatch match = withAuthority.match(text); match.hasMatch()) {
        prefix = match.captured(1);
        authority = match.captured(2);
        path = text.mid(match.capturedEnd(0));
    } else if (opaqueScheme.match(text).hasMatch()) {
        return text;
    } else if (const QRegularExpressionMatch host = bareHost.match(text); host.hasMatch()) {
        authority = host.captured(1);
        path = text.mid(host.capturedEnd(0));
    } else {
        return text;
    }
    // User names and passwords end at the last "@" of the authority.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) authority.remove(0, at + 1);
    // Path parameters (";jsessionid=…") are session keys as often as not.
    static const QRegularExpression parameters(QStringLiteral(";[^/]*"));
    path.remove(parameters);
    return prefix + authority + path;
}

} // namespace ProvenanceInspector
