// IntentLogic: the three intents' steps and texts.
#include "integration/IntentLogic.h"

#include "Platform/PathText.h"
#include "components/StringTable.h"
#include "extract/TextUnits.h"
#include "enginelink/PanelEngine.h"
#include "enginelink/QueryVectorComposer.h"
#include "search/QueryParser.h"

#include "Platform/Calendar.h"

#include <QDateTime>
#include <QFileInfo>
#include <memory>
#include <algorithm>
#include <variant>

// Turns three requests from outside into calls on the host's functions and a sentence to hand
// back. search and inspectFile return theirs at once, with the same wording whether or not a
// controller exists. findFiles replies through a callback: straight away when the query is empty
// or there is no engine, otherwise from the engine's search, which for most queries waits for a
// query vector first. Its callbacks work on copies, not on this object.
QString IntentLogic::trimmed(const QString& text) {
    return TextUnits::trimmed(text);
}

// Comparing the lengths adds the mark only when something was cut. It comes on top of the
// characters asked for: "abcdef" cut to 3 becomes "abc…".
QString IntentLogic::prefix(const QString& text, int characters, bool ellipsis) {
    const QString head = TextUnits::left(text, characters);
    if (ellipsis && head.size() < text.size()) return head + QStringLiteral("…");
    return head;
}

int IntentLogic::effectiveLimit(qint64 limit) {
    // Clamped while still 64 bits wide: 0 and -3 give 1, 50 gives 20, and 4294967296 gives 20,
    // where narrowing to int first would have made it 0.
    return int(std::clamp<qint64>(limit, 1, 20));
}

// The match ignores case, so "A.JPG" is an image. An extension in none of the lists, or none at
// all, counts as a document.
FileKind IntentLogic::inspectKind(const QString& path) {
    const QString extension = PathText::extensionOf(path).toLower();
    static const QStringList images{"png", "jpg", "jpeg", "heic", "webp", "gif"};
    static const QStringList videos{"mp4", "mov", "m4v"};
    static const QStringList audio{"mp3", "m4a", "wav"};
    static const QStringList code{"swift", "ts", "js", "py", "rs", "go", "cpp", "c", "h"};
    if (images.contains(extension)) return FileKind::image;
    if (videos.contains(extension)) return FileKind::video;
    if (audio.contains(extension)) return FileKind::audio;
    if (extension == u"pdf") return FileKind::pdf;
    if (code.contains(extension)) return FileKind::code;
    return FileKind::doc;
}

ResultRow IntentLogic::inspectRow(const QString& path) {
    // fromFile gives the rest of the description: name, "~" folder, the
    // attributes' date and size (now and 0 when they can't be read).
    ResultRow row = ResultRow::fromFile(path, inspectKind(path));
    // The row is presented as a match on the file's name, and as a file even when the path is a
    // directory.
    row.segment = SegmentKind::name;
    row.segmentID = 0;
    row.isFolder = false;
    return row;
}

QString IntentLogic::search(const QString& query) const {
    const QString text = trimmed(query);
    if (text.isEmpty()) return StringTable::localized(QStringLiteral("Please provide a query to search in Tallow."));
    // Without a controller nothing happens on screen, but the caller still gets the sentence
    // below. The toast shortens the query to 35 characters; the returned sentence carries it
    // whole.
    if (m_host.hasController()) {
        if (m_host.hasSearchWindow()) m_host.showSearchWindow(text);
        m_host.activate();
        m_host.toast(StringTable::formatted(QStringLiteral("Searching for \"%@\""), {prefix(text, 35, false)}),
                     QStringLiteral("magnifyingglass"));
    }
    return StringTable::formatted(QStringLiteral("Searching Tallow for \"%@\""), {text});
}

// fileName is used only in the returned sentence. The row and the toast take their name from the
// path.
QString IntentLogic::inspectFile(const QString& path, const QString& fileName) const {
    if (path.isEmpty()) return StringTable::localized(QStringLiteral("Could not read target file."));
    if (m_host.hasController()) {
        // Only a shown window answers the notification: show it first.
        if (m_host.hasSearchWindow()) m_host.showSearchWindow(std::nullopt);
        m_host.postToggleFileInfo(inspectRow(path));
        m_host.activate();
        m_host.toast(StringTable::formatted(QStringLiteral("Inspecting %@"), {PathText::lastComponent(path)}),
                     QStringLiteral("info.circle"));
    }
    return StringTable::formatted(QStringLiteral("Opened %@ in Tallow Inspector."), {fileName});
}

// The last value of the early replies tells the cases apart: true for a missing query, false for
// an engine that is not ready.
void IntentLogic::findFiles(const QString& query, qint64 limit, std::function<void(FindResult)> reply) const {
    const QString text = trimmed(query);
    if (text.isEmpty()) {
        reply({{}, StringTable::localized(QStringLiteral("Please provide a search query.")), true});
        return;
    }
    // The engine is asked for only once a controller is known to exist.
    PanelEngine* engine = m_host.hasController() ? m_host.engine() : nullptr;
    if (!engine) {
        reply({{}, StringTable::localized(QStringLiteral("Tallow search engine is not ready.")), false});
        return;
    }
    const int count = effectiveLimit(limit);
    // The callbacks below may run after this call has returned, so they hold a copy of the host
    // and not a pointer to this object.
    const IntegrationHost host = m_host;
    // The panel's reading of the query: its date and kind words are filters.
    const double now = m_host.now ? m_host.now() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // Shared because the plan is needed again when the vector and the hits arrive, after this
    // function's locals are gone.
    const auto plan = std::make_shared<const QueryVectorComposer::Plan>(
        QueryVectorComposer::plan(text, now, Calendar::current()));
    // The engine is given the limit before these filters run, so the reply can hold fewer paths:
    // of 5 hits, one deleted and one hidden leave 3.
    const auto answer = [host, text, reply, plan](const std::vector<SearchHit>& found) {
        FindResult result;
        for (const SearchHit& hit : QueryParser::filterExcluding(QList<SearchHit>(found.begin(), found.end()),
                                                                 plan->parsed.negativeText)) {
            // Two hits on one path give two references, as the engine ranked them.
            if (!QFileInfo::exists(hit.path)) continue;
            // Keeps hidden and locked files from leaving the application. It is asked when the
            // hits arrive, so a shield switched on during the search counts. A host without this
            // function lets every path through.
            if (host.isVisible && !host.isVisible(hit.path)) continue;
            result.paths << hit.path;
        }
        // A qint64 to fit the %lld of the texts below.
        const qint64 n = result.paths.size();
        if (n == 0)
            result.dialog = StringTable::formatted(QStringLiteral("No files matching \"%@\" were found in Tallow's index."),
                                                   {text});
        else if (n == 1)
            result.dialog = StringTable::formatted(QStringLiteral("Found %lld file matching \"%@\" with Tallow."), {n, text});
        else
            result.dialog = StringTable::formatted(QStringLiteral("Found %lld files matching \"%@\" with Tallow."), {n, text});
        reply(std::move(result));
    };
    const auto hitsOf = [answer](Engine::SearchResult result) {
        // A failed search counts as no hits.
        if (const auto* hits = std::get_if<std::vector<SearchHit>>(&result)) answer(*hits);
        else answer({});
    };
    // An exact query needs no vector, so the composer is skipped and the engine searches by text
    // alone.
    if (plan->parsed.isExactOnly) {
        engine->search(plan->searchText, std::nullopt, true, plan->filters, count, plan->isCode, true, ResultTicket(),
                       hitsOf);
        return;
    }
    QueryVectorComposer::Request request;
    request.searchText = plan->searchText;
    request.negativeText = plan->parsed.negativeText;
    request.code = plan->isCode;
    QueryVectorComposer::compose(
        *engine, request, [] { return true; }, [host, count, plan, answer, hitsOf](std::optional<PanelEngine::Vector> vector) {
            // The controller may have gone while the query was embedded.
            PanelEngine* engine = host.hasController() ? host.engine() : nullptr;
            if (!engine) {
                // The caller gets the sentence for no matches here, not the one for an engine that
                // is not ready.
                answer({});
                return;
            }
            // The vector may be none when composing gave no result; the search is still made with
            // the text and the filters.
            engine->search(plan->searchText, vector, false, plan->filters, count, plan->isCode, false, ResultTicket(),
                           hitsOf);
        });
}
