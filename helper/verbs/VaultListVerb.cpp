// `furrow vault-list [--json]`: unlocks the private collection with the
// user's login password (read from the terminal without echo, or one line of
// standard input) and lists its entries, newest first.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "VaultUnlock.h"
#include "prefs/SecretVaultManager.h"
#include "Platform/JsonText.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QTextStream>

// Unlocks the vault, fetches its entries once and prints them either as a JSON array or as
// tab-separated lines. Nothing is listed unless unlockVault succeeds; otherwise the verb returns
// 1. Both forms keep the order that listItems gives.
static VerbRegistration vaultListVerb({
    QStringLiteral("vault-list"), QStringLiteral("[--json]"),
    QStringLiteral("unlock the private collection (login password) and list what it holds"),
    [](const QStringList& args) {
        // Compares the whole list, so --json counts only as the sole argument; anything else, even
        // --json twice, gets the usage text.
        const bool json = args == QStringList{QStringLiteral("--json")};
        if (!args.isEmpty() && !json) {
            QTextStream(stderr) << "usage: furrow vault-list [--json]\n";
            return 2;
        }
        if (!unlockVault(QStringLiteral("vault-list"))) return 1;
        const QList<VaultItem> items = SecretVaultManager::shared().listItems();
        QTextStream out(stdout);
        if (json) {
            nlohmann::json list = nlohmann::json::array();
            // Here addedAt stays the stored number of seconds, whereas the plain form turns it
            // into a date.
            for (const VaultItem& item : items)
                list.push_back({{"id", VaultItem::idText(item.id).toStdString()},
                                {"fileName", item.fileName.toStdString()},
                                {"originalPath", item.originalPath.toStdString()},
                                {"fileSize", item.fileSize},
                                {"kind", item.kind.toStdString()},
                                {"addedAt", item.addedAt}});
            out << QString::fromStdString(JsonText::dump(list)) << '\n';
            return 0;
        }
        // Columns are id, kind, size in bytes, date added and original path. addedAt is in seconds
        // and Qt wants milliseconds, so 1.5 becomes 1500.
        for (const VaultItem& item : items)
            out << VaultItem::idText(item.id) << '\t' << item.kind << '\t' << item.fileSize << '\t'
                << QDateTime::fromMSecsSinceEpoch(qint64(item.addedAt * 1000)).toString(Qt::ISODate) << '\t'
                << TerminalText::printable(item.originalPath) << '\n';
        return 0;
    }});
