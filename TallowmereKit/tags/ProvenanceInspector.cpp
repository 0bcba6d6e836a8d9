// First cut of provenance: where-from addresses and their sites. Source
// platforms, agents and a bounded cache come with the full tags module.
#include "tags/ProvenanceInspector.h"

#include <QUrl>
#include <sys/xattr.h>

namespace {

QString readAttribute(const QString& path, const char* name) {
    const QByteArray file = path.toUtf8();
    char buffer[8192];
    const ssize_t length = getxattr(file.constData(), name, buffer, sizeof buffer);
    if (length <= 0) return {};
    return QString::fromUtf8(buffer, length).trimmed();
}

} // namespace

QStringList ProvenanceData::searchTokens() const {
    QStringList tokens;
    for (const QString& domain : domains) tokens << QStringLiteral("from:") + domain;
    return tokens;
}

namespace ProvenanceInspector {

ProvenanceData inspect(const QString& path) {
    ProvenanceData data;
    for (const char* name : {"user.xdg.origin.url", "user.xdg.referrer.url"}) {
        const QString address = readAttribute(path, name);
        if (address.isEmpty()) continue;
        data.whereFroms << address;
        QString host = QUrl(address).host().toLower();
        if (host.startsWith(QLatin1String("www."))) host = host.mid(4);
        if (!host.isEmpty() && !data.domains.contains(host)) data.domains << host;
    }
    return data;
}

} // namespace ProvenanceInspector
