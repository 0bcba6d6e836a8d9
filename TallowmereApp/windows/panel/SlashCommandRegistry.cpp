// SlashCommandRegistry: the table of commands and the matching rule.
#include "panel/SlashCommandRegistry.h"

#include "components/StringTable.h"
#include "extract/TextUnits.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

using Action = SlashCommandItem::SlashCommandActionKind;
using Case = Action::Case;

// Holds the slash commands as one constant list and filters it against the typed text. Entries are
// built once, on the first use of commands(), and matching() copies out those that fit, in the
// order buildTable() writes them. An entry carries only data: its action is a plain kind or a
// workflow with a section name, which SlashCommandRunner acts on later. The trigger is derived
// from the id, so "dup" gives "/dup" and the two cannot drift apart.
SlashCommandItem item(const char* id, const char* title, const char* detail, const char* symbol, Action action) {
    const QString name = QString::fromUtf8(id);
    return {name,
            QLatin1Char('/') + name,
            StringTable::localized(QString::fromUtf8(title)),
            StringTable::localized(QString::fromUtf8(detail)),
            QString::fromUtf8(symbol),
            std::move(action)};
}

// Aliases are entries of their own that share title, detail and section: /downloads with /dl, and
// the four spellings of the origins command. A lone slash therefore lists each spelling as a
// separate row. Reordering entries here reorders the panel's list.
QList<SlashCommandItem> buildTable() {
    const char* origins = "Browse files grouped by download source, app, AirDrop, or transfer origin";
    const char* downloads = "Browse and search recent files in your Downloads folder";
    // The path becomes part of the section name, for example "folder:/home/user/Downloads". It is
    // resolved when the table is first built and then stays the same for the life of the process.
    const QString downloadsSection = QStringLiteral("folder:") + SlashCommandRegistry::downloadsPath();
    return {
        item("paste", "Clipboard History", "Browse and search your session clipboard copies", "doc.on.clipboard",
             Action::simple(Case::clipboardHistory)),
        item("here", "Scope to Finder Folder", "Search inside the frontmost Finder window's folder",
             "folder.badge.gearshape", Action::simple(Case::finderScopeHere)),
        item("recent", "Just Landed", "Jump to your newest downloads, screenshots, and saved files",
             "clock.arrow.circlepath", Action::simple(Case::justLanded)),
        item("dup", "Duplicate Cleaner", "Clean duplicate & near-duplicate files to reclaim SSD space",
             "square.2.layers.3d.top.filled", Action::workflow(QStringLiteral("findDuplicates"))),
        item("clip", "Moment Studio", "Precision video trimming, social aspect reframing, and highlight reels",
             "film.stack", Action::workflow(QStringLiteral("momentStudio"))),
        item("organize", "Smart Organizer", "Auto-organize loose files in Desktop & Downloads into structured bins",
             "folder.badge.gearshape", Action::workflow(QStringLiteral("smartOrganizer"))),
        item("vault", "Private Collection", "Access cloaked and hidden local storage files", "lock.shield.fill",
             Action::workflow(QStringLiteral("secretVault"))),
        item("screenshots", "Screenshot Cleaner", "Reclaim space from old screenshots with receipt OCR protection",
             "camera.viewfinder", Action::workflow(QStringLiteral("staleAssets:screenshots"))),
        item("clean", "Clean Downloads", "Clean dormant installers, DMGs, and old downloads", "arrow.down.circle.fill",
             Action::workflow(QStringLiteral("staleAssets:downloads"))),
        item("downloads", "Recent Downloads", downloads, "arrow.down.circle", Action::workflow(downloadsSection)),
        item("dl", "Recent Downloads", downloads, "arrow.down.circle", Action::workflow(downloadsSection)),
        item("bins", "Creative Bins & Library", "Open creative project bins and asset collections", "film.stack",
             Action::workflow(QStringLiteral("library"))),
        item("origins", "Origins", origins, "tray.2", Action::workflow(QStringLiteral("sources"))),
        item("origin", "Origins", origins, "tray.2", Action::workflow(QStringLiteral("sources"))),
        item("sources", "Origins", origins, "tray.2", Action::workflow(QStringLiteral("sources"))),
        item("source", "Origins", origins, "tray.2", Action::workflow(QStringLiteral("sources"))),
        item("settings", "Open Settings", "Configure search, shortcuts, preview sidebar, and Privacy Shield",
             "gearshape.fill", Action::workflow(QStringLiteral("settings:general"))),
        item("code", "Search Code", "Switch to dedicated code search mode across your repositories",
             "chevron.left.forwardslash.chevron.right", Action::simple(Case::codeSearch)),
        item("shield", "Toggle Privacy Shield", "Conceal paths, thumbnails, and search history for screen sharing",
             "shield.lefthalf.filled", Action::simple(Case::togglePrivacyShield)),
        item("exact", "Exact Filename Filter", "Filter strictly by filename using name: prefix", "text.magnifyingglass",
             Action::simple(Case::toggleExactSearch)),
        item("ai", "Semantic AI Search", "Multimodal AI embeddings are always active alongside filenames",
             "brain.head.profile", Action::simple(Case::toggleAISearch)),
    };
}

} // namespace

namespace SlashCommandRegistry {

QString downloadsPath() {
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    // An empty first entry counts as no answer, so the fallback also covers it and the section
    // name never shrinks to a bare "folder:".
    if (!locations.isEmpty() && !locations.first().isEmpty()) return locations.first();
    return AppPaths::home() + QStringLiteral("/Downloads");
}

const QList<SlashCommandItem>& commands() {
    // The function-local static is initialised on the first call and lives until the process ends,
    // so callers may hold the returned reference. Titles and details stay as the string table gave
    // them at that first call.
    static const QList<SlashCommandItem> table = buildTable();
    return table;
}

QList<SlashCommandItem> matching(const QString& query) {
    const QString text = TextUnits::trimmed(query).toLower();
    // An empty field and ordinary search text both leave here with no commands. The check comes
    // after trimming, so blanks before the slash do not stop a command from being recognised.
    if (!text.startsWith(QLatin1Char('/'))) return {};
    if (text.size() == 1) return commands();
    const QString term = text.mid(1);
    QList<SlashCommandItem> kept;
    // With the titles untranslated, "/or" keeps organize, origins and origin by trigger, then
    // paste because "History" contains "or", and sources and source because their title is
    // "Origins". Each entry is tested once with all three conditions, so one that fits in several
    // ways is still listed once.
    for (const SlashCommandItem& command : commands()) {
        if (command.trigger.mid(1).toLower().startsWith(term) || command.id.toLower().contains(term)
            || command.title.toLower().contains(term))
            kept.append(command);
    }
    return kept;
}

} // namespace SlashCommandRegistry
