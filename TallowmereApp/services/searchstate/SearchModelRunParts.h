// The parts of a browsing window search that its source files share: the
// run's state and one stage's capture, the timing limits, and the helpers
// over pills and hits. Only SearchModel's own search files include it.
#pragma once

#include "searchstate/SearchModel.h"

#include "Platform/Calendar.h"
#include "Platform/StringTable.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "index/Model.h"
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "enginelink/QueryVectorComposer.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/LocalFolderSearch.h"
#include "search/QueryParser.h"
#include "appcore/AppLog.h"
#include "searchstate/StudioNavigationRules.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <climits>
#include <cmath>

struct SearchModel::RunState {
    std::shared_ptr<PanelTask> wordsTask;
    // The newest search's stages; let go once its final rows are out, so a
    // live task means an answer is still to come.
    std::shared_ptr<PanelTask> task;
    std::shared_ptr<PanelTask> loadingDelayTask;
    ResultGeneration tickets;
    // Stops the in-folder scan of a superseded search.
    std::shared_ptr<std::stop_source> folderScan;
    // What the last run searched for: a run of the same search again keeps
    // the row the user chose.
    struct Key {
        QString text;
        bool code = false;
        QString page;
        std::optional<ResultGroupKind> kind;
        std::optional<QString> folder;
        SearchDateFilter date = SearchDateFilter::anytime;
        SearchSizeFilter size = SearchSizeFilter::any;
        std::optional<QString> source;
        std::optional<DominantColorName> color;
        std::optional<QString> imageURL;
        std::optional<Engine::QueryVector> imageVector;
        bool similarity = false;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> lastKey;
};

struct SearchModel::RunCapture {
    std::int64_t generation = 0;
    std::shared_ptr<PanelTask> task;
    ResultTicket ticket;
    QString searchText;
    bool exact = false;
    std::optional<QString> negativeText;
    std::optional<QSet<FileKind>> parsedKinds;
    std::optional<ResultGroupKind> kindFilter;
    double deadline = 0;
    // When the search started, for the timing lines: the keystroke that
    // asked for it, or the start of a run no keystroke asked for (an index
    // change, a likeness search, a picture's vector ready).
    double typedAt = 0;
    // Every stage of one search reads the same filters; nobody writes them.
    std::shared_ptr<const QueryFilters> filters;
};

namespace SearchRunParts {
inline constexpr double loadingDelaySeconds = 0.16;
inline constexpr double finalHoldSeconds = 0.12;
inline constexpr double holdTolerance = 0.001;
inline constexpr int wordsLimit = 60;
inline constexpr int searchLimit = 120;
inline constexpr int folderScanEntries = 5000;
inline constexpr int folderScanMatches = 120;
inline constexpr double folderScanSeconds = 0.5;
inline constexpr int similarLimit = 120;
inline constexpr double similarZGate = 1.5;
inline const QString visualQuery = QStringLiteral("Visual Query");

inline QString trimmedBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(text.at(from))) ++from;
    while (to > from && blank(text.at(to - 1))) --to;
    return text.mid(from, to - from);
}

inline QString groupTitle(ResultGroupKind kind)
{
    return ResultGroupKinds::title(kind);
}

inline QueryPill addedPill(const QString& title, const QString& symbol, QueryPill::Kind kind)
{
    QueryPill pill;
    pill.title = title;
    pill.systemImage = symbol;
    pill.kind = kind;
    return pill;
}

// The pill a likeness search shows for its first kind, in declaration order
// of the kinds (a set has no order of its own).
inline std::optional<QueryPill> kindPill(const std::optional<QSet<FileKind>>& kinds)
{
    if (!kinds || kinds->isEmpty()) return std::nullopt;
    static const std::array<std::tuple<FileKind, const char*, const char*>, 7> table{{
        {FileKind::screenshot, "Screenshot", "camera.viewfinder"},
        {FileKind::image, "Image", "photo"},
        {FileKind::pdf, "PDF", "doc.richtext"},
        {FileKind::doc, "Document", "doc.text"},
        {FileKind::audio, "Audio", "waveform"},
        {FileKind::video, "Video", "film"},
        {FileKind::code, "Code", "chevron.left.forwardslash.chevron.right"},
    }};
    for (const auto& [kind, title, symbol] : table)
        if (kinds->contains(kind))
            return addedPill(QString::fromLatin1(title), QString::fromLatin1(symbol), QueryPill::Kind::ofFileKind(kind));
    return std::nullopt;
}

inline void removePills(QList<QueryPill>& pills, QueryPill::Kind::Case kind)
{
    pills.removeIf([kind](const QueryPill& pill) { return pill.kind.kind == kind; });
}

inline void removeTitled(QList<QueryPill>& pills, const QString& title)
{
    pills.removeIf([&title](const QueryPill& pill) { return pill.title.compare(title, Qt::CaseInsensitive) == 0; });
}

// Hits the shield hides and hits holding an excluded word go.
inline std::vector<SearchHit> visibleHits(const std::vector<SearchHit>& hits, const std::optional<QString>& negativeText)
{
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    QList<SearchHit> list(hits.begin(), hits.end());
    list = QueryParser::filterExcluding(shield.visibleSearchHits(list, shield.isActive()), negativeText);
    return std::vector<SearchHit>(list.begin(), list.end());
}

inline SearchModel::GroupCounts countsOf(const std::vector<SearchHit>& hits)
{
    SearchModel::GroupCounts counts;
    for (const SearchHit& hit : hits) ++counts[ResultGroupKinds::groupOf(hit.kind)];
    return counts;
}

inline const std::vector<SearchHit>* hitsOf(const Engine::SearchResult& result)
{
    return std::get_if<std::vector<SearchHit>>(&result);
}

} // namespace SearchRunParts
