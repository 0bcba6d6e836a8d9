// The one value every result list, card grid, inspector, shelf and menu shows
// for a file: built from a search hit, a plain file, or the stored records of
// pinned, recently opened and collected files. It carries the facts of one
// match and derives every text a row shows from them (why it matched, where,
// the facts line, badges, found words, preview key, grouping buckets).
//
// Derived texts are computed on every read. Comparing and painting rows
// happens on the GUI thread many times a second, so nothing here that they
// call touches the disk: the tags compared by `operator==` and the version of
// an application come from RowFactsCache. Building a row from a file or a
// stored record reads the file's attributes once; callers build rows off the
// GUI thread or accept that cost.
#pragma once

#include "components/ResultRowRecords.h"
#include "index/Model.h"
#include "search/ItemGrouping.h"
#include "search/SearchHit.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct MatchBadge {
    QString label;
    QString systemImage;
    bool operator==(const MatchBadge&) const = default;
};

struct ResultRow {
    QString id;
    QString url;  // absolute path of the file
    QString name;
    QString folder;
    FileKind kind = FileKind::doc;
    SegmentKind segment = SegmentKind::name;
    qint64 segmentID = 0;
    std::optional<double> loc;
    std::optional<double> locEnd;
    std::optional<double> focus;
    std::optional<QString> excerpt;
    bool matchedMeaning = false;
    bool matchedWords = false;
    bool isSemanticGuess = false;
    double modified = 0;  // seconds since 1970
    qint64 size = 0;
    QMap<QString, QString> info;
    QStringList terms;
    bool isFolder = false;

    ResultRow() = default;
    ResultRow(const SearchHit& hit, const QStringList& terms);
    static ResultRow fromFile(const QString& path, FileKind kind, std::optional<double> loc = std::nullopt,
                              std::optional<double> locEnd = std::nullopt,
                              std::optional<QString> excerpt = std::nullopt, bool isFolder = false);
    static ResultRow fromPinned(const PinnedRowRecord& item);
    static ResultRow fromRecentlyOpened(const RecentRowRecord& item);
    static ResultRow fromCollection(const CollectionRowRecord& item);

    // Fields first; only when all match, the files' tags as RowFactsCache
    // holds them (never read from disk here).
    bool operator==(const ResultRow& other) const;
    bool fieldsEqual(const ResultRow& other) const;

    bool isApplication() const;
    std::optional<double> duration() const;
    std::optional<QString> place() const;
    std::optional<QString> span() const;
    QString reason() const;
    std::optional<MatchBadge> matchBadge() const;
    QString details() const;
    QStringList foundWords() const;
    QString previewKey() const;
    // The matched second of an audio or video result; the matched page
    // (from 1) of a PDF result. None for every other row.
    std::optional<double> moment() const;
    std::optional<int> page() const;
    QString conciseSubtitle(bool showType, bool showDimensions, bool showSize) const;
    QString finderItemInfo(bool showDimensions, bool showSize) const;
    // Reads file metadata (dates, owning application, tags): not for painting.
    std::vector<GroupBucket> buckets(ItemGroupMode mode, double referenceDate) const;
    ResultRow renaming(const QString& newPath) const;

    static QString clock(double seconds);
    // Parent folder with the home folder written "~".
    static QString tildeFolder(const QString& path);
    // A kind's label: "Screenshot", "Image", "PDF", "Document", "Audio", "Video", "Code".
    static QString kindLabel(FileKind kind);

private:
    std::optional<QString> version() const;
    std::optional<QString> dimensions() const;
    std::optional<QString> linesPart() const;
    QString pagesPart() const;
    QString sizeText() const;
};
