// SlashCommandRunner: what each slash command and action intent does.
#include "panel/SlashCommandRunner.h"

#include "Platform/ChildProcess.h"
#include "Platform/DesktopEntry.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/ApplicationCatalog.h"

#include <QDir>
#include <QFileInfo>

// Carries out slash commands and action intents by calling the host, the privacy shield, the
// toasts and the launcher in a set order. Both execute methods empty the query and then branch on
// the kind; those that lead to a browsing section share openSection. The host is held by
// reference, and a shield or toast manager passed in is held by plain pointer, so they must
// outlive the runner. After construction m_launcher always holds a callable, so
// executeActionIntent calls it without a check.
SlashCommandRunner::SlashCommandRunner(SlashCommandHost& host, PrivacyShieldStore* shield, ToastManager* toasts,
                                       AppLauncher launcher)
    : m_host(host), m_shield(shield ? shield : &PrivacyShieldStore::shared()),
      m_toasts(toasts ? toasts : &ToastManager::shared()), m_launcher(std::move(launcher)) {
    if (!m_launcher) m_launcher = &SlashCommandRunner::launchApplication;
}

void SlashCommandRunner::openSection(const QString& section) {
    // The panel goes away before the browsing window is brought forward.
    m_host.hide();
    m_host.openBrowsingSection(section);
}

void SlashCommandRunner::executeSlashCommand(const SlashCommandItem& item) {
    using Case = SlashCommandItem::SlashCommandActionKind::Case;
    // The item is a reference that is still read after this call, so it must not live in storage
    // that setQuery replaces.
    m_host.setQuery(QString());
    switch (item.actionKind.kind) {
    case Case::workflow:
        openSection(item.actionKind.section);
        break;
    case Case::codeSearch:
        m_host.setQuery(QStringLiteral("code: "));
        break;
    case Case::togglePrivacyShield: {
        // The old state is read before the switch is flipped; the later branches test it to tell
        // turning on from turning off. Clipboard hints are dropped only when turning on.
        const bool wasOn = m_shield->isActive();
        m_shield->setIsActive(!wasOn);
        if (!wasOn) m_host.clearClipboardHints();
        m_host.resizeWindow(true);
        if (!wasOn)
            m_toasts->show(StringTable::localized(QStringLiteral("Privacy Shield Active · Redacting Sensitive Data")),
                           QStringLiteral("shield.lefthalf.filled"));
        else
            m_toasts->show(StringTable::localized(QStringLiteral("Privacy Shield Disabled")), QStringLiteral("shield"));
        break;
    }
    case Case::toggleExactSearch:
        m_host.setQuery(QStringLiteral("name: "));
        m_host.resizeWindow(true);
        m_toasts->show(StringTable::localized(QStringLiteral("Exact Filename Filter Active")),
                       QStringLiteral("text.magnifyingglass"));
        m_host.queryChanged(false);
        break;
    case Case::toggleAISearch:
        m_toasts->show(StringTable::localized(QStringLiteral("Semantic AI Search is always active")),
                       QStringLiteral("brain.head.profile"));
        // setQuery does nothing more when the text was already empty, so the query pipeline is
        // asked for explicitly.
        m_host.queryChanged(false);
        break;
    case Case::clipboardHistory:
        m_host.enterClipboardHistoryMode(QString());
        break;
    case Case::finderScopeHere:
        m_host.scopeToFrontmostFolder();
        break;
    case Case::justLanded: {
        const std::optional<QString> first = m_host.firstRecentLandedID();
        const bool opens = first.has_value();
        // The drawer, the selection and the navigated flag follow the same optional. Without a
        // recent row the selection is cleared, both flags become false, and the panel shows a note
        // instead of resizing.
        m_host.setShowsZeroQueryDrawer(opens);
        m_host.setSelection(first);
        m_host.setNavigated(opens);
        if (opens)
            m_host.resizeWindow(true);
        else
            m_host.flash(StringTable::localized(QStringLiteral("No recent files found yet")));
        break;
    }
    }
}

void SlashCommandRunner::executeActionIntent(const ActionIntent& intent) {
    using Case = ActionIntent::Kind::Case;
    m_host.setQuery(QString());
    switch (intent.kind.kind) {
    case Case::duplicates:
        openSection(QStringLiteral("findDuplicates"));
        break;
    case Case::organize:
        openSection(QStringLiteral("smartOrganizer"));
        break;
    case Case::storage:
        openSection(QStringLiteral("staleAssets:downloads"));
        break;
    case Case::renameScreenshots:
        openSection(QStringLiteral("staleAssets:screenshots"));
        break;
    case Case::openApp:
        m_host.hide();
        // Nothing matching opens nothing and reports nothing.
        m_launcher(intent.kind.argument.value_or(QString()));
        break;
    }
}

bool SlashCommandRunner::launchApplication(const QString& appName) {
    const QString wanted = appName.trimmed();
    if (wanted.isEmpty()) return false;
    const QList<ApplicationCatalog::AppEntry> entries = ApplicationCatalog::shared().applications(false);
    auto start = [](const ApplicationCatalog::AppEntry& entry) {
        const auto arguments = ApplicationCatalog::launchArguments(entry);
        // Absent or empty arguments count as a failed start, so no child is attempted without a
        // program to run.
        return arguments && !arguments->isEmpty() && ChildProcess::startDetached(*arguments);
    };
    // The desktop-file ID stands for the application's identifier.
    for (const ApplicationCatalog::AppEntry& entry : entries) {
        // This pass covers every entry before names are tried, so an exact ID wins over an earlier
        // entry with a matching name. The comparison is case-sensitive. A match ends the search
        // even if its start fails.
        const QString id = entry.bundleIdentifier.value_or(QFileInfo(entry.url).fileName());
        if (id == wanted || id == wanted + QStringLiteral(".desktop")) return start(entry);
    }
    for (const ApplicationCatalog::AppEntry& entry : entries) {
        // Only the last suffix is removed: "org.example.Viewer.desktop" is compared as
        // "org.example.Viewer".
        if (QFileInfo(entry.url).completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0
            || entry.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return start(entry);
    }
    return false;
}
