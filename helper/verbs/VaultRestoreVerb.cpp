// `furrow vault-restore (ID... | --all) [--to DIR]`: unlocks the private
// collection with the user's login password and puts files back where they
// came from, or into DIR; prints each restored path. Every file that could
// not be restored is named on standard error and the exit status is 1.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "Platform/TerminalText.h"

#include "VaultUnlock.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/VaultError.h"

#include <QFileInfo>
#include <QTextStream>

// Settles all argument questions first, then unlocks the vault, and only after that restores. With
// --all a single call restores everything and reports its failures in one error; with ids each
// file is restored by its own call, so one failure leaves the others unaffected. Both ways print
// restored paths on standard output and failures on standard error.
static VerbRegistration vaultRestoreVerb({
    QStringLiteral("vault-restore"), QStringLiteral("(ID... | --all) [--to DIR]"),
    QStringLiteral("unlock the private collection (login password) and restore files from it"),
    [](const QStringList& arguments) {
        QStringList args = arguments;
        std::optional<QString> destination;
        // Taken out before the rest is read, so that "--all --to DIR" leaves just "--all" and the
        // ids are not mixed with a folder name.
        const qsizetype to = args.indexOf(QStringLiteral("--to"));
        if (to >= 0) {
            if (to + 1 >= args.size()) {
                QTextStream(stderr) << "usage: furrow vault-restore (ID... | --all) [--to DIR]\n";
                return 2;
            }
            destination = QFileInfo(args.at(to + 1)).absoluteFilePath();
            args.remove(to, 2);
        }
        // True only when --all stands alone. With "--all" next to an id it is false, and "--all"
        // is then refused below as not being an id.
        const bool all = args == QStringList{QStringLiteral("--all")};
        QList<QUuid> ids;
        for (const QString& text : all ? QStringList() : args) {
            const QUuid id = QUuid::fromString(text);
            // fromString gives a null id for text it can't parse. All ids are checked before the
            // password is asked for, so one mistyped id stops the command with nothing restored.
            if (id.isNull()) {
                QTextStream(stderr) << "furrow vault-restore: not an id: " << TerminalText::printable(text) << '\n';
                return 2;
            }
            ids.append(id);
        }
        // Without this, a bare command would ask for the password and then do nothing.
        if (!all && ids.isEmpty()) {
            QTextStream(stderr) << "usage: furrow vault-restore (ID... | --all) [--to DIR]\n";
            return 2;
        }
        // Has to succeed before the vault is used; a failed unlock ends the command with status 1.
        if (!unlockVault(QStringLiteral("vault-restore"))) return 1;
        settleInterruptedWork();
        SecretVaultManager& vault = SecretVaultManager::shared();
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (all) {
            try {
                for (const QString& path : vault.restoreAllFromVault(destination)) out << TerminalText::printable(path) << '\n';
                return 0;
            } catch (const VaultRestoreAllError& error) {
                // Part of the collection may be back in place although the call failed, so those
                // paths are still printed before each failure is named with its file.
                for (const QString& path : error.restored()) out << TerminalText::printable(path) << '\n';
                for (const VaultRestoreAllError::Failure& failure : error.failures())
                    err << "furrow vault-restore: " << TerminalText::printable(failure.fileName) << ": " << TerminalText::printable(failure.message, true) << '\n';
                return 1;
            } catch (const std::exception& error) {
                err << "furrow vault-restore: " << TerminalText::printable(QString::fromUtf8(error.what()), true) << '\n';
                return 1;
            }
        }
        // Stays 0 unless at least one id fails; later successes don't reset it.
        int status = 0;
        for (const QUuid& id : ids) {
            try {
                out << TerminalText::printable(vault.restoreFromVault(id, destination)) << '\n';
            } catch (const std::exception& error) {
                err << "furrow vault-restore: " << VaultItem::idText(id) << ": " << TerminalText::printable(QString::fromUtf8(error.what()), true)
                    << '\n';
                status = 1;
            }
        }
        return status;
    }});
