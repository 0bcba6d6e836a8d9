// Facts about a file that the index does not keep, for grouping result lists:
// the application that opens it (the desktop's default application for its
// type, cached per extension), and its creation, added and last-opened dates
// (the last from the desktop's recently-used list).
// One shared instance; any thread (the lock guards only the cache and is
// never held during a lookup). None of it fails: every path ends in a name
// or a date.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>

class AppMetadataResolver {
public:
    // Display name of the default application for a MIME type, or for the
    // file itself when the type is empty; none when there is none.
    using DefaultApplication = std::function<std::optional<QString>(const QString& mimeType, const QString& path)>;

    // Over the freedesktop MIME database and mimeapps.list associations.
    AppMetadataResolver();
    explicit AppMetadataResolver(DefaultApplication lookup);

    static AppMetadataResolver& shared();

    QString appName(const QString& path);
    // Seconds since 1970. Without a value and without a fallback: now.
    double creationDate(const QString& path, std::optional<double> fallback = std::nullopt) const;
    double dateAdded(const QString& path, std::optional<double> fallback = std::nullopt) const;
    double dateLastOpened(const QString& path, std::optional<double> fallback = std::nullopt) const;
    void clearCache();

    // The XDG lookup behind the default constructor.
    static std::optional<QString> xdgDefaultApplication(const QString& mimeType, const QString& path);

private:
    DefaultApplication m_lookup;
    mutable std::mutex m_lock;
    QHash<QString, QString> m_appNameCache;  // guarded by m_lock
};
