// Recognises the file-care action a whole query asks for. Runs once per parse
// on the trimmed query as typed; cuts nothing out of it.
#include "search/QueryParser.h"

#include "extract/TextUnits.h"
#include "search/QueryText.h"

namespace {

// One row of the trigger table: any of the phrases selects the action. Phrases must be lower case,
// because they are searched for in the lower-cased query.
struct Trigger {
    QStringList phrases;
    ActionIntent::Kind kind;
    const char* title;
    const char* detail;
    const char* icon;
};

// Built on the first call and shared afterwards. Row order is priority: "organize downloads to
// free up space" fits both the downloads and the storage row, and the earlier downloads row wins.
// Phrases stop at the singular so that "large file" also finds "large files".
const std::vector<Trigger>& triggers() {
    static const std::vector<Trigger> rows{
        {{"clean duplicate", "find duplicate", "scan duplicate", "delete duplicate", "purge duplicate",
          "duplicate files"},
         ActionIntent::Kind::duplicates(QStringLiteral("all")), "Find Duplicate Files",
         "Scan indexed storage for identical files and reclaim disk space", "square.2.layers.3d.top.filled"},
        {{"organize download", "tidy download", "sort download", "clean download"},
         ActionIntent::Kind::organize(QStringLiteral("downloads")), "Auto-Organize Downloads",
         "Categorize loose downloads into Documents, Media, and Archives", "folder.badge.gearshape"},
        {{"organize desktop", "tidy desktop", "clean desktop"},
         ActionIntent::Kind::organize(QStringLiteral("desktop")), "Auto-Organize Desktop",
         "Categorize loose desktop files into structured bins", "folder.badge.gearshape"},
        {{"storage hog", "large file", "disk hog", "free up storage", "free up space", "clean storage", "disk space"},
         ActionIntent::Kind::storage(std::nullopt), "Storage Space Analysis",
         "Audit and reclaim disk space from large dormant files", "internaldrive"},
        {{"rename screenshot", "smart rename", "clean screenshot"}, ActionIntent::Kind::renameScreenshots(),
         "Smart Rename Screenshots", "Generate semantic names via Apple Vision OCR", "camera.viewfinder"},
    };
    return rows;
}

} // namespace

namespace QueryParser::Detail {

// Tries the table first and the launch form second, so "open large files" becomes a storage
// analysis and not the launch of an application called "large files". Either way the intent
// carries the whole query as typed as its matched phrase, not the table phrase that was found.
std::optional<ActionIntent> extractActionIntent(const QString& query) {
    const QString text = QueryText::trimmed(query.toLower());
    if (text.isEmpty()) return std::nullopt;
    for (const Trigger& row : triggers()) {
        for (const QString& phrase : row.phrases) {
            // A substring test: the phrase may stand anywhere in the query, also inside a longer
            // sentence.
            if (text.contains(phrase))
                return ActionIntent{row.kind, QString::fromUtf8(row.title), QString::fromUtf8(row.detail),
                                    QString::fromUtf8(row.icon), query};
        }
    }
    // The verb must open the query and be followed by a space, so "open" alone or "opening hours"
    // yields no intent.
    if (!text.startsWith(QLatin1String("open ")) && !text.startsWith(QLatin1String("launch "))) return std::nullopt;
    // Starts from the query as typed, not from the lower-cased text, to keep the letter case for
    // the title: "open Text Editor" gives "Launch Text Editor".
    QString name = query;
    name.remove(QStringLiteral("open "), Qt::CaseInsensitive);
    name.remove(QStringLiteral("launch "), Qt::CaseInsensitive);
    name = QueryText::trimmed(name);
    // A name of 30 units still passes; a longer one is taken for an ordinary search and not for an
    // application name.
    if (name.isEmpty() || TextUnits::count(name) > 30) return std::nullopt;
    // The name stays data: launching resolves it against the catalogue of
    // installed applications and starts the entry with an argument list.
    return ActionIntent{ActionIntent::Kind::openApp(name), QStringLiteral("Launch ") + name,
                        QStringLiteral("Open macOS application"), QStringLiteral("arrow.up.forward.app"), query};
}

} // namespace QueryParser::Detail
