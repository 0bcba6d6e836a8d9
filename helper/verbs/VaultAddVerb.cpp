// `furrow vault-add FILE...`: moves files into the private collection (no
// unlock needed) and prints each entry's id and stored name.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "Platform/TerminalText.h"

#include "prefs/SecretVaultManager.h"

#include <QFileInfo>
#include <QTextStream>

// Moves each named file into the collection through the shared SecretVaultManager, after settling
// interrupted work. Files are handled one by one: a failure is reported and sets the status to 1,
// while files already moved stay moved and the rest are still tried.
static VerbRegistration vaultAddVerb({
    QStringLiteral("vault-add"), QStringLiteral("FILE..."),
    QStringLiteral("move files into the private collection; prints \"<id>\\t<file>\" for each"),
    [](const QStringList& args) {
        if (args.isEmpty()) {
            QTextStream(stderr) << "usage: furrow vault-add FILE...\n";
            return 2;
        }
        settleInterruptedWork();
        QTextStream out(stdout);
        int status = 0;
        for (const QString& argument : args) {
            // Made absolute once, so the vault and the printed line use the same path whatever the
            // current folder is.
            const QString path = QFileInfo(argument).absoluteFilePath();
            try {
                const VaultItem item = SecretVaultManager::shared().moveToVault(path);
                out << VaultItem::idText(item.id) << '\t' << TerminalText::printable(path) << '\n';
            } catch (const std::exception& error) {
                QTextStream(stderr) << "furrow vault-add: " << TerminalText::printable(QString::fromUtf8(error.what()), true) << '\n';
                status = 1;
            }
        }
        return status;
    }});
