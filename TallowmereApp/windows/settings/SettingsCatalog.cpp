// The settings catalogue's rows and the settings search's ranking.
#include "settings/SettingsCatalog.h"

#include "Platform/StringTable.h"

#include <QtGlobal>
#include <algorithm>

namespace SettingsCatalog {

namespace {

// Turns a fixed table of UTF-16 literals into SettingsEntry values and answers lookups and
// searches over them. build() converts the table, all() keeps the result until the program ends,
// and find(), entry() and entries() scan that one vector from the front. A search goes through
// matches(), which normalizes the query once, asks rank() for a number from 0 to 4 for each entry
// and sorts the hits by it. Both sides of a comparison have to pass through lowered(): rank() does
// so for the entry's texts and relies on its caller for the query.
struct Row {
    // The pointers refer to string literals, which last as long as the program, so a Row owns no
    // text and frees nothing.
    const char16_t* id;
    SettingsTab tab;
    const char16_t* title;
    // Null means the row has no subtitle; title and id have no such case, as build() converts them
    // without a test.
    const char16_t* subtitle;
    // An initializer_list only points at its array. Here the arrays live as long as the static
    // table, because each row is brace-initialized in place; a Row assigned from a temporary could
    // be left pointing at an array that is gone.
    std::initializer_list<const char16_t*> keywords;
};

// Converts the rows in the order they are written, and that order is what callers see: entries()
// and ties in matches() keep it. Nothing here sorts the rows or looks for repeated ids, so a new
// row has to be put in its tab's block by hand, and of two rows with one id the lookups would find
// only the first.
std::vector<SettingsEntry> build()
{
    // The keywords of "Check for updates automatically" name no update
    // framework (updates come from the package manager); "Keep copies out of
    // clipboard history" names two common Linux clipboard managers.
    static const Row rows[] = {
        {u"appearance", SettingsTab::general, u"Appearance", nullptr, {u"light", u"dark", u"auto", u"theme", u"mode"}},
        {u"sidebarWorkflows", SettingsTab::general, u"Show workflows", u"Smart Organizer, Duplicate Cleaner and Private Collection. They stay on Home when hidden.", {u"sidebar", u"organizer", u"duplicates"}},
        {u"sidebarTags", SettingsTab::general, u"Show Finder tags", u"Filter by tag, or drop files on a tag to apply it.", {u"sidebar", u"color", u"label"}},
        {u"monochromeIcons", SettingsTab::general, u"Monochrome icons", u"Use plain system icons in the sidebar.", {u"sidebar", u"color"}},
        {u"dockIcon", SettingsTab::general, u"Show in Dock", nullptr, {u"icon", u"app"}},
        {u"menuBarIcon", SettingsTab::general, u"Show in menu bar", u"Tallow always keeps one of the Dock or menu bar icons.", {u"status", u"icon", u"menubar"}},
        {u"launchAtLogin", SettingsTab::general, u"Open at login", u"Keeps your Tallow Bar shortcut ready after a restart.", {u"startup", u"login", u"boot", u"search"}},
        {u"automaticUpdates", SettingsTab::general, u"Check for updates automatically", nullptr, {u"update", u"version"}},
        {u"returnAction", SettingsTab::results, u"Return opens", u"What happens when you press ↩ on a result.", {u"enter", u"return", u"open", u"default"}},
        {u"displayTarget", SettingsTab::results, u"Show Tallow Bar on", nullptr, {u"monitor", u"display", u"screen", u"panel", u"search panel", u"tallow bar"}},
        {u"recentWindow", SettingsTab::results, u"Recent files from", u"How far back Home and Timeline look.", {u"timeline", u"recent", u"home"}},
        {u"groupRecent", SettingsTab::results, u"Group recent files by date", u"Today, Yesterday, and Earlier.", {u"timeline", u"sections"}},
        {u"previewReveal", SettingsTab::results, u"Open the preview pane", nullptr, {u"inspector", u"preview", u"sidebar", u"auto"}},
        {u"gridImages", SettingsTab::results, u"Pictures in grid", u"Show the whole picture, or fill the card.", {u"aspect", u"crop", u"fit", u"fill"}},
        {u"gridStyle", SettingsTab::results, u"Grid style", nullptr, {u"cards", u"icons", u"finder"}},
        {u"showKind", SettingsTab::results, u"Show kind", u"Image, Document, Video and so on, under each name.", {u"type", u"label"}},
        {u"showSize", SettingsTab::results, u"Show size", nullptr, {u"bytes", u"mb", u"gb"}},
        {u"showDimensions", SettingsTab::results, u"Show dimensions and duration", u"Pixel size, page count, or length.", {u"resolution", u"pages", u"length"}},
        {u"muteVideo", SettingsTab::results, u"Mute video previews", u"Previews start without sound.", {u"audio", u"sound", u"silent", u"volume"}},
        {u"searchHistory", SettingsTab::results, u"Remember recent searches", u"Shown when you click into the search field.", {u"history", u"recent", u"queries"}},
        {u"clearHistory", SettingsTab::results, u"Clear recent searches", nullptr, {u"history", u"delete", u"erase"}},
        {u"menuPreset", SettingsTab::menuBar, u"Layout", u"Start from a preset, then adjust the items below.", {u"preset", u"companion"}},
        {u"menuDropZone", SettingsTab::menuBar, u"Drop zone and text capture", u"Drop files to find similar ones, or capture text from the screen.", {u"intake", u"snip", u"ocr"}},
        {u"menuDownloads", SettingsTab::menuBar, u"Recent downloads", u"Includes AirDrop arrivals.", {u"downloads", u"airdrop"}},
        {u"menuDownloadCount", SettingsTab::menuBar, u"Downloads shown", nullptr, {u"cards", u"count"}},
        {u"menuScreenshots", SettingsTab::menuBar, u"Recent screenshots", nullptr, {u"screenshot", u"ocr"}},
        {u"menuImages", SettingsTab::menuBar, u"Recent images", nullptr, {u"pictures", u"photos"}},
        {u"menuClipboard", SettingsTab::menuBar, u"Clipboard history", u"Keeps the last 20 items in memory while Tallow runs. Skips protected copies. Turning off clears history.", {u"paste", u"copy", u"clipboard"}},
        {u"menuClipboardPill", SettingsTab::menuBar, u"Clipboard quick strip", u"Show the latest copy at the top of the menu bar popover.", {u"paste", u"copy", u"clipboard", u"pill"}},
        {u"menuShelf", SettingsTab::menuBar, u"Staging shelf", u"Shown while files are on the shelf.", {u"staging", u"shelf", u"tray"}},
        {u"menuDrives", SettingsTab::menuBar, u"External drives", nullptr, {u"usb", u"ssd", u"sd card", u"volume"}},
        {u"menuPrivacy", SettingsTab::menuBar, u"Privacy Shield switch", nullptr, {u"shield", u"incognito"}},
        {u"menuIndexing", SettingsTab::menuBar, u"Indexing status", u"Progress, power source, and Pause.", {u"engine", u"battery", u"pause"}},
        {u"menuStorage", SettingsTab::menuBar, u"Index size", nullptr, {u"storage", u"database", u"footer"}},
        {u"globalShortcut", SettingsTab::shortcuts, u"Tallow Bar shortcut", nullptr, {u"search shortcut", u"hotkey", u"keyboard", u"summon", u"space", u"tallow bar"}},
        {u"shortcutReference", SettingsTab::shortcuts, u"Keyboard shortcuts", nullptr, {u"keys", u"cheat sheet", u"reference", u"quick look"}},
        {u"indexingStatus", SettingsTab::folders, u"Indexing", nullptr, {u"pause", u"resume", u"rescan", u"progress", u"status"}},
        {u"folders", SettingsTab::folders, u"Folders", nullptr, {u"add", u"remove", u"source", u"directory", u"monitor"}},
        {u"connectedStorage", SettingsTab::folders, u"Connected drives", nullptr, {u"external", u"usb", u"volume", u"drive"}},
        {u"skipTypes", SettingsTab::folders, u"Skip file types", u"Extensions separated by commas.", {u"exclude", u"ignore", u"extension"}},
        {u"skipFolders", SettingsTab::folders, u"Skip folders", u"App bundles, code projects and caches are skipped already.", {u"exclude", u"ignore"}},
        {u"filesAccess", SettingsTab::folders, u"Files and folders", nullptr, {u"permission", u"access", u"tcc", u"unlock", u"grant"}},
        {u"screenAccess", SettingsTab::folders, u"Screen recording", u"Needed only to capture text from the screen.", {u"permission", u"ocr", u"capture"}},
        {u"codeFolders", SettingsTab::code, u"Code folders", nullptr, {u"repository", u"git", u"project", u"developer"}},
        {u"codeEditor", SettingsTab::code, u"Open code in", u"Used by ⌘E on a result.", {u"ide", u"xcode", u"vscode", u"cursor", u"editor"}},
        {u"screenshotWatcher", SettingsTab::capture, u"Index new screenshots", u"Reads their text so you can search it.", {u"watcher", u"ocr", u"capture"}},
        {u"screenshotStage", SettingsTab::capture, u"Add to staging shelf", nullptr, {u"staging", u"shelf", u"tray"}},
        {u"screenshotCard", SettingsTab::capture, u"Show actions after a screenshot", u"Copy text, find similar, or crop.", {u"hud", u"floating", u"thumbnail", u"card"}},
        {u"screenshotCardTrigger", SettingsTab::capture, u"Show for", nullptr, {u"hud", u"trigger"}},
        {u"screenshotCardPosition", SettingsTab::capture, u"Position", u"Stays clear of the macOS screenshot thumbnail.", {u"hud", u"corner", u"placement"}},
        {u"screenshotTrash", SettingsTab::capture, u"Move old screenshots to Trash", u"Kept and pinned screenshots are never moved.", {u"retention", u"clean", u"delete", u"auto-trash"}},
        {u"screenshotKeep", SettingsTab::capture, u"Keep screenshots for", nullptr, {u"retention", u"days", u"lifespan"}},
        {u"screenshotReceipts", SettingsTab::capture, u"Keep receipts and bills", u"Also keeps screenshots whose text can't be read.", {u"financial", u"protect"}},
        {u"screenshotEdited", SettingsTab::capture, u"Keep renamed or tagged screenshots", nullptr, {u"protect", u"tag", u"rename"}},
        {u"privacyShield", SettingsTab::privacy, u"Privacy Shield", u"Hides protected folders and pauses search history.", {u"incognito", u"screen share", u"stealth"}},
        {u"pinShield", SettingsTab::privacy, u"Pin to the toolbar", u"Turn Privacy Shield on or off in one click.", {u"toolbar", u"top bar", u"button"}},
        {u"hideGhostFolders", SettingsTab::privacy, u"Hide protected folders", u"From the sidebar, results, and Quick Look.", {u"ghost", u"cloak", u"folder"}},
        {u"redactText", SettingsTab::privacy, u"Redact sensitive text", u"Keys, passwords, card numbers and emails found in screenshots and scans.", {u"ocr", u"credentials", u"ssn"}},
        {u"maskTitles", SettingsTab::privacy, u"Mask sensitive file names", nullptr, {u"titles", u"tokens", u"phone"}},
        {u"blurThumbnails", SettingsTab::privacy, u"Blur thumbnails", u"Click Reveal to see one.", {u"images", u"video", u"pdf", u"preview"}},
        {u"strictCloaking", SettingsTab::privacy, u"Reveal only on click", u"Hovering or arrowing to a thumbnail doesn't unblur it.", {u"thumbnail", u"hover", u"strict"}},
        {u"maskPaths", SettingsTab::privacy, u"Shorten file paths", u"Shows ~/…/Folder instead of the full path.", {u"paths", u"conceal", u"directory"}},
        {u"transientClipboard", SettingsTab::privacy, u"Keep copies out of clipboard history", u"Clipboard managers won't record files and paths you copy.", {u"paste", u"gpaste", u"copyq"}},
        {u"hideVisualSearch", SettingsTab::privacy, u"Hide image search previews", nullptr, {u"visual", u"similar", u"query"}},
        {u"resetPrivacy", SettingsTab::privacy, u"Restore privacy defaults", nullptr, {u"reset", u"defaults"}},
        {u"modelStatus", SettingsTab::engine, u"Search model", u"Runs on this Mac.", {u"embedding", u"gemma", u"neural", u"download", u"ai", u"vision"}},
        {u"indexOnBattery", SettingsTab::engine, u"Index on battery", u"When off, indexing waits for power. It always pauses in Low Power Mode or when your Mac is warm.", {u"battery", u"power", u"charger", u"thermal", u"energy"}},
        {u"indexSize", SettingsTab::storage, u"Search index", nullptr, {u"database", u"sqlite", u"size", u"disk", u"footprint"}},
        {u"codeIndexSize", SettingsTab::storage, u"Code index", nullptr, {u"database", u"size", u"disk"}},
        {u"indexLocation", SettingsTab::storage, u"Index folder", nullptr, {u"path", u"directory", u"location", u"database"}},
        {u"modelLocation", SettingsTab::storage, u"Model folder", nullptr, {u"path", u"directory", u"weights", u"location"}},
        {u"appSupportLocation", SettingsTab::storage, u"App data folder", nullptr, {u"application support", u"path", u"location"}},
        {u"clearPreviews", SettingsTab::storage, u"Clear preview cache", u"Thumbnails are made again as you browse.", {u"cache", u"thumbnails", u"memory"}},
        {u"privateCollection", SettingsTab::storage, u"Private Collection", u"These files live inside Tallow. Restore them before you uninstall.", {u"vault", u"restore", u"secret"}},
        {u"cleanAppData", SettingsTab::storage, u"Remove models and index", u"Frees space before you uninstall. Your own files aren't touched.", {u"uninstall", u"reset", u"delete", u"clean"}},
    };
    std::vector<SettingsEntry> out;
    // Each row gives exactly one entry, so one allocation is enough.
    out.reserve(std::size(rows));
    for (const Row& row : rows) {
        SettingsEntry entry;
        // Without a length, fromUtf16() reads up to the terminating zero and copies the text, so
        // the entry no longer depends on the table.
        entry.id = QString::fromUtf16(row.id);
        entry.tab = row.tab;
        entry.title = QString::fromUtf16(row.title);
        // The test keeps "no subtitle" apart from "empty subtitle": converting a null pointer
        // would give an optional that is present but holds an empty string. The "appearance" row,
        // for instance, ends up with no value.
        if (row.subtitle) entry.subtitle = QString::fromUtf16(row.subtitle);
        // Keywords are stored as written; rank() lowers them when it compares.
        for (const char16_t* keyword : row.keywords) entry.keywords << QString::fromUtf16(keyword);
        out.push_back(std::move(entry));
    }
    return out;
}

// Lower-casing comes first because it can itself produce a letter followed by a combining mark,
// which NFC then joins where a single character exists. "É" written as E plus U+0301 becomes e
// plus U+0301 and then the single "é", so it equals the same letter typed as one character.
QString lowered(const QString& text) { return text.toLower().normalized(QString::NormalizationForm_C); }

} // namespace

const std::vector<SettingsEntry>& all()
{
    // Initialized by the first call; C++ makes other threads that arrive meanwhile wait for it.
    // The vector is const from then on, so references and pointers to its entries stay valid until
    // static objects are destroyed.
    static const std::vector<SettingsEntry> catalogue = build();
    return catalogue;
}

// Gives a copy, or no value for an unknown id, so it suits ids that may not exist, where entry()
// would assert. The comparison is exact, case included: "dockicon" does not find "dockIcon".
std::optional<SettingsEntry> find(const QString& id)
{
    for (const SettingsEntry& entry : all())
        if (entry.id == id) return entry;
    return std::nullopt;
}

// Returns a reference into the vector held by all(), not a copy, so the caller may keep it without
// owning anything.
const SettingsEntry& entry(const QString& id)
{
    for (const SettingsEntry& entry : all())
        if (entry.id == id) return entry;
    // Q_ASSERT_X expands to nothing that runs when QT_NO_DEBUG is defined, so such a build goes on
    // to the return below. The id is passed as the message to show which lookup failed.
    Q_ASSERT_X(false, "SettingsCatalog::entry", qPrintable(id));
    // front() needs a vector with at least one element, which the fixed table provides; the
    // fallback is the "appearance" row.
    return all().front();
}

// Tests each row of the catalogue instead of stopping at the end of a block, so the result is
// complete even if a tab's rows are not adjacent. The entries are copies, and a tab without rows
// gives an empty vector.
std::vector<SettingsEntry> entries(SettingsTab tab)
{
    std::vector<SettingsEntry> out;
    for (const SettingsEntry& entry : all())
        if (entry.tab == tab) out.push_back(entry);
    return out;
}

// Only white space at the ends goes; spaces inside the query still count. "  Drop ZONE " becomes
// "drop zone", and a query of blanks becomes empty, which rank() and matches() take as no match.
QString normalizedQuery(const QString& query) { return lowered(query.trimmed()); }

// Tries the texts from strongest to weakest and returns at the first hit, so an entry that matches
// in several places gets its best rank. The query must already come from normalizedQuery(),
// because it is compared as it stands: "Dock" with a capital would miss. On the source texts,
// "dock" gives 2 for "Show in Dock" and 4 for "Show in menu bar", whose subtitle mentions the
// Dock.
std::optional<int> rank(const QString& query, const SettingsEntry& entry)
{
    // Any string starts with the empty string, so without this line an empty query would give each
    // entry rank 1.
    if (query.isEmpty()) return std::nullopt;
    const QString title = lowered(entry.title);
    // The source title and the localized one are tested side by side, so a row can be found by
    // either wording.
    const QString localizedTitle = lowered(StringTable::localized(entry.title));
    // These three tests must stay in this order, as an equal title also starts with and contains
    // the query. For "Show size", the query "show size" gives 0, "show" gives 1 and "size" gives
    // 2.
    if (query == title || query == localizedTitle) return 0;
    if (title.startsWith(query) || localizedTitle.startsWith(query)) return 1;
    if (title.contains(query) || localizedTitle.contains(query)) return 2;
    // The keyword has to contain the query, not the other way round: "clip" hits the keyword
    // "clipboard", while "clipboards" does not. Keywords are compared in their source wording
    // only.
    for (const QString& keyword : entry.keywords)
        if (lowered(keyword).contains(query)) return 3;
    // A missing subtitle becomes an empty string, which the loop below skips.
    const QString subtitle = entry.subtitle.value_or(QString());
    // With the tab's title among the texts, a query that is part of it matches each row of that
    // tab, at the weakest rank.
    const QString tabTitle = SettingsTabs::title(entry.tab);
    // The list builds all four texts before the first is tested; entries that hit on title or
    // keyword have returned by now and do not pay for it.
    for (const QString& text : {lowered(subtitle), lowered(StringTable::localized(subtitle)),
                                lowered(tabTitle), lowered(StringTable::localized(tabTitle))})
        if (!text.isEmpty() && text.contains(query)) return 4;
    return std::nullopt;
}

// Searches just the list it is given, so passing the entries() of one tab limits the search to
// that tab.
std::vector<SettingsEntry> matches(const QString& query, const std::vector<SettingsEntry>& in)
{
    const QString normalized = normalizedQuery(query);
    // Leaves before the loop; rank() would turn down each entry anyway.
    if (normalized.isEmpty()) return {};
    // Sorting moves small pairs instead of whole entries. The pointers lead into `in`, which must
    // stay unchanged until the entries are copied out below.
    std::vector<std::pair<int, const SettingsEntry*>> ranked;
    for (const SettingsEntry& entry : in)
        if (const auto r = rank(normalized, entry)) ranked.emplace_back(*r, &entry);
    // The comparison looks at the rank alone and leaves ties to the stable sort; std::sort could
    // reorder them. For "show in", the source titles "Show in Dock" and "Show in menu bar" both
    // give 1 and keep their input order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SettingsEntry> out;
    out.reserve(ranked.size());
    // Copies the entries, so the result does not depend on the lifetime of `in`.
    for (const auto& [r, entry] : ranked) out.push_back(*entry);
    return out;
}

} // namespace SettingsCatalog
