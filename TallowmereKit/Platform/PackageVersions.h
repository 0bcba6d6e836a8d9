// Versions of the installed distribution packages, from the package
// manager's own records (dpkg's "status" file and its per-package "*.list"
// file lists): the version of the package that installed a given file. The
// installed-application check asks it for applications whose desktop entry
// states no version. The records are read again only when the status file
// changes; between changes every lookup is a hash lookup. Any thread.
#pragma once

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

class PackageVersions {
public:
    // Over dpkg's data folder (its "status" file and "info" folder).
    explicit PackageVersions(QString dpkgFolder = QStringLiteral("/var/lib/dpkg"));
    static PackageVersions& shared();

    // The version of the installed package that owns the file at `path`
    // (absolute); none when no installed package lists it.
    std::optional<QString> versionOwning(const QString& path);

    // Package name (without architecture) to version, for every package of
    // the status text whose status is "install ok installed".
    static QHash<QString, QString> parseStatus(const QByteArray& status);

private:
    void refreshLocked();

    QString m_folder;
    std::mutex m_lock;
    // Guarded by m_lock: the records and the status file state they came from.
    QHash<QString, QString> m_versions;  // package -> version
    QHash<QString, QString> m_owners;    // file path -> package
    qint64 m_readModified = -2;
    qint64 m_readSize = -2;
};
