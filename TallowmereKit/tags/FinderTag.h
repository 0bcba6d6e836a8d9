// Tags on files: the seven standard tag colours with their label numbers, the
// rule by which two tag names name one tag, and reading and writing a file's
// tags. Tag names live in the extended attribute "user.xdg.tags" (shared with
// the desktop's file managers); their colours come from the tag registry.
// Called from any thread: result rows call readTags for every visible file,
// menus call addTag/removeTag, the query filters call hasTag.
#pragma once

#include "tags/FileTag.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// How far a walk for tagged files may go before it stops.
struct TagWalkBudget {
    int maxEntries = 200'000;
    qint64 maxMilliseconds = 8'000;
};

// The files a walk found, and whether it stopped at its budget before it
// had seen every entry (then files may be missing from the list).
struct TaggedFiles {
    QStringList files;
    bool cutShort = false;
};

class FinderTag {
public:
    enum Case { red, orange, yellow, green, blue, purple, gray };

    constexpr FinderTag(Case value) : m_case(value) {}
    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    int colorIndex() const;
    bool operator==(const FinderTag&) const = default;

    // Exactly one of the seven raw values ("Red", ...), case-sensitive.
    static std::optional<FinderTag> fromRawValue(QStringView rawValue);
    static const std::array<FinderTag, 7>& allCases();
    static const QStringList& standardNames();

    // The colour of a standard colour name ("grey" included), after trimming
    // and lower-casing; none for any other name.
    static std::optional<int> standardColorIndex(const QString& name);
    static bool areTagsEqual(const QString& a, const QString& b);
    static int clampColorIndex(int index) { return index < 0 ? 0 : (index > 7 ? 7 : index); }

    // Reading: never fails, an untagged or unreadable file has no tags. Served
    // from a short-lived cache (5 s) so that scrolling lists stay cheap.
    static QList<FileTag> readTags(const QString& path);
    static QStringList tags(const QString& path);
    static bool hasTag(const QString& name, const QString& path);
    // One stored entry, a name optionally followed by a line feed and a colour.
    static FileTag parseTagString(const QString& entry);

    // Writing: throws TagWriteError. Every write attempt invalidates the
    // cache for the path and posts "com.tallowmere.fileTagsDidChange" on the
    // default notification centre, synchronously on the writing thread, with
    // the file's path under "path" in the payload.
    static void writeTags(const QList<FileTag>& tags, const QString& path);
    static void addTag(const QString& name, std::optional<int> colorIndex, const QString& path);
    static void removeTag(const QString& name, const QString& path);
    static void toggleTag(const QString& name, std::optional<int> colorIndex, const QString& path);
    // Drops the cached tags of `path` (and of its resolved path); all without a path.
    static void invalidateTagCache(const std::optional<QString>& path = std::nullopt);

    // Files under `folder` (the home folder when none or empty) that carry
    // the tag, at most `limit`, found by a bounded walk of the folder.
    static QStringList spotlightFind(const QString& tag, const std::optional<QString>& folder, int limit);
    // The same walk, telling the caller when it was cut short.
    static TaggedFiles findTagged(const QString& tag, const std::optional<QString>& folder, int limit,
                                  const TagWalkBudget& budget = TagWalkBudget{});

    static constexpr const char* tagsDidChangeNotification = "com.tallowmere.fileTagsDidChange";
    static constexpr const char* tagsDidChangePathKey = "path";
    static constexpr const char* userTagsXattrKey = "user.xdg.tags";

private:
    // writeTags; the colour of `unrecorded` is left for the caller to register.
    static void writeTags(const QList<FileTag>& tags, const QString& path, const QString* unrecorded);
    Case m_case;
};
