// `furrow search --index DIR [--exact] [--kinds k1,k2] [--limit N] [--json] QUERY`:
// parses the query like the search panel does, embeds it with the model
// `furrow worker` runs (in this process), runs the hybrid search on the index
// and prints the hits as JSON or as a readable table. A query beginning with
// "code:" searches the code index. Runs once on the main thread. With
// FURROW_TIMINGS set in the environment, the time of each phase goes to
// standard error as one line at the end ("furrow search: timings: ...").
#include "QuickExit.h"
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "index/IndexStore.h"
#include "index/Model.h"
#include "index/Vectors.h"
#include "index/Worker.h"
#include "Platform/PathText.h"
#include "worker/InProcessEmbedder.h"
#include "Platform/Calendar.h"
#include "search/QueryParser.h"
#include "search/Searcher.h"
#include "Platform/JsonText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <sys/resource.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace {

constexpr double panelZGate = 2.0;

struct Arguments {
    QString index;
    QString query;
    bool exact = false;
    bool json = false;
    int limit = 30;
    std::optional<QSet<FileKind>> kinds;
};

// Parses the verb's arguments; an error text means bad usage.
std::variant<Arguments, QString> parseArguments(const QStringList& args)
{
    Arguments parsed;
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == QLatin1String("--index")) {
            const auto folder = value();
            if (!folder)
                return QStringLiteral("--index needs a folder");
            parsed.index = PathText::standardized(*folder);
        } else if (arg == QLatin1String("--exact")) {
            parsed.exact = true;
        } else if (arg == QLatin1String("--json")) {
            parsed.json = true;
        } else if (arg == QLatin1String("--limit")) {
            bool ok = false;
            const auto text = value();
            parsed.limit = text ? text->toInt(&ok) : 0;
            if (!ok || parsed.limit < 1 || parsed.limit > 10000)
                return QStringLiteral("--limit needs a number from 1 to 10000");
        } else if (arg == QLatin1String("--kinds")) {
            const auto text = value();
            if (!text)
                return QStringLiteral("--kinds needs a list of kinds");
            QSet<FileKind> kinds;
            for (const QString& piece : text->split(u',', Qt::SkipEmptyParts)) {
                const auto kind = FileKinds::fromTitleOrRaw(piece);
                if (!kind)
                    return QStringLiteral("unknown kind '%1'").arg(piece);
                kinds.insert(*kind);
            }
            parsed.kinds = kinds;
        } else if (arg == QLatin1String("--")) {
            words += args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            words.append(arg);
        }
    }
    if (parsed.index.isEmpty())
        return QStringLiteral("--index is required");
    parsed.query = words.join(u' ');
    if (parsed.query.trimmed().isEmpty())
        return QStringLiteral("a query is required");
    return parsed;
}

nlohmann::json optionalNumber(const std::optional<double>& value)
{
    return value && std::isfinite(*value) ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json hitJson(const SearchHit& hit)
{
    nlohmann::json info = nlohmann::json::object();
    for (auto it = hit.info.begin(); it != hit.info.end(); ++it)
        info[it.key().toStdString()] = it.value().toStdString();
    return {
        {"path", hit.path.toStdString()},
        {"kind", toText(hit.kind).toStdString()},
        {"score", hit.score},
        {"z", optionalNumber(hit.z)},
        {"cosine", optionalNumber(hit.cosine)},
        {"keywordRank", hit.keywordRank ? nlohmann::json(*hit.keywordRank) : nlohmann::json(nullptr)},
        {"segment", toText(hit.segment).toStdString()},
        {"segmentID", hit.segmentID},
        {"loc", optionalNumber(hit.loc)},
        {"locEnd", optionalNumber(hit.locEnd)},
        {"excerpt", hit.excerpt ? nlohmann::json(hit.excerpt->toStdString()) : nlohmann::json(nullptr)},
        {"modified", hit.modified},
        {"size", hit.size},
        {"info", info},
        {"focus", optionalNumber(hit.focus)},
        {"isSemanticGuess", hit.isSemanticGuess},
    };
}

// One line, at most `width` characters: a file's text never breaks the table
// (white space becomes single spaces, other control characters escapes).
QString cell(QString text, int width)
{
    for (QChar& c : text)
        if (c.isSpace())
            c = u' ';
    text = TerminalText::printable(text.simplified());
    return text.size() > width ? text.left(width - 1) + QChar(0x2026) : text;
}

// A path whole, whatever its length, on one line: control characters (a line
// break in a file name) are written as escapes, everything else as it is.
QString pathCell(const QString& path)
{
    // Backslashes are doubled first so that an escaped control character
    // cannot be mistaken for the same characters typed in a name.
    QString doubled = path;
    doubled.replace(u'\\', QStringLiteral("\\\\"));
    return TerminalText::printable(doubled);
}

// Excerpt lines start with this; no path printed in the table does (paths
// are absolute), so a tool reading paths from lines can tell them apart.
const QString excerptPrefix = QStringLiteral("      | ");

// The phases of one search, timed when FURROW_TIMINGS is set.
class PhaseTimes {
public:
    PhaseTimes() : m_on(qEnvironmentVariableIsSet("FURROW_TIMINGS")), m_last(Clock::now()), m_lastFaults(faults()) {}
    // Ends the phase under way, named `name`.
    void lap(const char* name)
    {
        if (!m_on)
            return;
        const auto now = Clock::now();
        const long faultsNow = faults();
        m_text += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(
            std::chrono::duration<double, std::milli>(now - m_last).count(), 0, 'f', 2);
        m_faults += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(faultsNow - m_lastFaults);
        m_last = now;
        m_lastFaults = faultsNow;
    }
    ~PhaseTimes() { finish(); }
    // Ends the last phase and prints the line, once.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        lap("output");
        if (m_on)
            QTextStream(stderr) << "furrow search: timings (ms):" << m_text << "\nfurrow search: page faults:"
                                << m_faults << " (" << faults() << " in all)\n";
    }

private:
    using Clock = std::chrono::steady_clock;
    // Page faults so far: on a busy machine the first touch of memory can
    // cost more than the work done in it.
    static long faults()
    {
        rusage usage{};
        return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt + usage.ru_majflt : 0;
    }
    bool m_on;
    bool m_finished = false;
    Clock::time_point m_last;
    long m_lastFaults;
    QString m_text, m_faults;
};

struct QueryVector {
    std::optional<std::vector<float>> vector;
    QString state;  // "on", "off: …"
    // What made the vector ("model@rev7 runtime dtype").
    QString source;
};

// The model `furrow worker` would run, run here: no second process loading
// this program for one vector. Loaded on a thread of its own from the start,
// while the query is parsed and the index opened.
using EmbedderLoad = std::future<std::unique_ptr<InProcessEmbedder>>;

// The loaded model is left in `kept`: taking its mapped weights apart costs
// the search a few milliseconds that the system spends anyway at exit.
QueryVector embed(const QString& text, bool code, const std::optional<QString>& indexSource, EmbedderLoad& load,
                  std::unique_ptr<InProcessEmbedder>& kept, PhaseTimes& times)
{
    if (text.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("off: no words to embed")};
    try {
        kept = load.get();
        InProcessEmbedder& worker = *kept;
        times.lap("encoder");
        if (indexSource && worker.info().vectorSource() != *indexSource) {
            const QString source = worker.info().vectorSource();
            worker.close();
            return {std::nullopt, QStringLiteral("off: the index's vectors come from %1, the worker makes %2")
                                      .arg(*indexSource, source)};
        }
        auto vectors = worker.embedTexts({code ? Prompts::codeQuery(text) : Prompts::query(text)});
        worker.close();
        if (vectors.size() != 1 || vectors[0].size() != std::size_t(Vectors::dimension))
            return {std::nullopt, QStringLiteral("off: the worker gave no vector")};
        return {std::move(vectors[0]), QStringLiteral("on"), worker.info().vectorSource()};
    } catch (const std::exception& error) {
        return {std::nullopt, QStringLiteral("off: ") + QString::fromUtf8(error.what())};
    }
}

// Ends a search that has printed its answer. The system takes back the file
// maps, the matrix and the connections of a process at once; taking them
// apart an allocation at a time first costs a short search a good share of
// its time, and even the system's own teardown of the mappings (the index,
// the vectors, the model) is left to a helper task (exitLeavingMemory), so
// that whoever waits for the search does not wait for it. Builds with the
// leak checker return the ordinary way, so that it sees everything released.
int answered(QTextStream& out, QTextStream& err, PhaseTimes& times)
{
    out.flush();
    err.flush();
#if defined(__SANITIZE_ADDRESS__)
    (void)times;
    return 0;
#else
    times.finish();
    exitLeavingMemory(0);
#endif
}

// The store a word phase ran on, kept by the verb until the process ends
// (see `answered`): closing it unmaps the index, a few milliseconds on the
// main thread that the system spends at exit anyway.
struct WordStore {
    std::shared_ptr<IndexStore> store;
};

// The word phase of a search run ahead on a connection of its own, which the
// caller may stop when it turns out not to be needed.
class WordsAhead {
public:
    WordsAhead() = default;
    WordsAhead(const QString& index, const QString& file, const QString& text, bool exact)
        : m_text(text), m_exact(exact), m_stop(std::make_shared<Stop>()), m_store(std::make_shared<WordStore>())
    {
        m_words = std::async(std::launch::async, [index, file, text, exact, stop = m_stop, kept = m_store] {
            std::shared_ptr<IndexStore> own;
            try {
                own = std::make_shared<IndexStore>(index, file, Database::Access::readOnly);
                own->db().execute(QStringLiteral("PRAGMA mmap_size = 1073741824"));
            } catch (const std::exception&) {
                return Searcher::PreparedWords();  // the search gathers its own
            }
            {
                const std::lock_guard<std::mutex> hold(stop->lock);
                if (stop->stopped)
                    return Searcher::PreparedWords();
                stop->db = own->db().handle();
            }
            // The store stays open here until the connection is forgotten below.
            Searcher::PreparedWords words = Searcher::prepareWords(own, text, false, exact);
            kept->store = own;
            const std::lock_guard<std::mutex> hold(stop->lock);
            stop->db = nullptr;
            return words;
        });
    }
    // One not taken is stopped (and waited for) when it goes.
    ~WordsAhead() { stop(); }
    WordsAhead(WordsAhead&&) noexcept = default;
    WordsAhead& operator=(WordsAhead&& other) noexcept
    {
        stop();
        m_text = std::move(other.m_text);
        m_exact = other.m_exact;
        m_words = std::move(other.m_words);
        m_stop = std::move(other.m_stop);
        m_store = std::move(other.m_store);
        return *this;
    }
    bool valid() const { return m_words.valid(); }
    bool isFor(const QString& text, bool exact) const { return valid() && m_text == text && m_exact == exact; }
    // Where the word phase leaves its store once it is done.
    std::shared_ptr<WordStore> store() const { return m_store; }
    // The words, for a search to wait for; no longer stopped from here.
    std::future<Searcher::PreparedWords> take()
    {
        m_stop.reset();
        return std::move(m_words);
    }
    // Interrupts the word phase under way; its words are then never used.
    void stop()
    {
        if (!m_stop)
            return;
        const std::lock_guard<std::mutex> hold(m_stop->lock);
        m_stop->stopped = true;
        if (m_stop->db)
            sqlite3_interrupt(m_stop->db);
    }

private:
    struct Stop {
        std::mutex lock;
        sqlite3* db = nullptr;
        bool stopped = false;
    };
    QString m_text;
    bool m_exact = false;
    std::future<Searcher::PreparedWords> m_words;
    std::shared_ptr<Stop> m_stop;
    std::shared_ptr<WordStore> m_store;
};

int run(const QStringList& args)
{
    PhaseTimes times;
    QTextStream err(stderr);
    const auto parsed = parseArguments(args);
    if (const auto* problem = std::get_if<QString>(&parsed)) {
        err << "furrow search: " << TerminalText::printable(*problem) << '\n'
            << "usage: furrow search --index DIR [--exact] [--kinds k1,k2] [--limit N] [--json] QUERY\n";
        return 2;
    }
    const Arguments& arguments = std::get<Arguments>(parsed);

    const auto codeText = CodeQuery::text(arguments.query);
    const QString file = codeText ? IndexStore::codeFile : IndexStore::mainFile;
    // Opening a store creates a missing index; a search must not.
    if (!QFileInfo(arguments.index + u'/' + file).isFile()) {
        err << "furrow search: no index at " << TerminalText::printable(arguments.index) << '/' << file << '\n';
        return 1;
    }

    try {
        // A query exact as typed (quoted, "exact:") never embeds: neither the
        // model nor the vector matrix is loaded for it, on this core or any.
        const QString typed = codeText.value_or(arguments.query);
        const bool exactAsTyped = QueryParser::isExactAsTyped(typed);
        const bool exactAhead = arguments.exact || exactAsTyped;
        // The copies beside the index are read from the start, while the
        // query is parsed and the index opened: the file maps always, the
        // vector matrix unless the search is exact (a query the parse finds
        // exact otherwise leaves it unused). Each is taken only once the
        // index's own stamp is read and found to be the one the copy was
        // written for.
        const QString indexFile = arguments.index + u'/' + file;
        std::future<FileTable::Stamped> filesAhead = std::async(
            std::launch::async, [copy = FileTable::pathBeside(indexFile)] { return FileTable::readBesideAnyStamp(copy); });
        std::future<Searcher::MappedVectors> mapping;
        if (!exactAhead)
            mapping = std::async(std::launch::async, [indexFile] { return Searcher::mapVectorsAhead(indexFile); });

        // Most queries are their own words once parsed (white space made
        // single): their word phase starts before the parse, on a guess that
        // the parse then confirms or not. A wrong guess is stopped.
        EmbedderLoad embedder;
        std::unique_ptr<InProcessEmbedder> model;  // until the process ends
        std::shared_ptr<WordStore> wordStore;      // likewise
        if (!exactAhead)
            embedder = std::async(std::launch::async, [] { return std::make_unique<InProcessEmbedder>(); });
        WordsAhead guessed;
        // (Quotes or "exact:" make the words other than typed: no guess.)
        if (!arguments.kinds && !exactAsTyped)
            guessed = WordsAhead(arguments.index, file, typed.simplified(), arguments.exact);
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
        // The system's calendar is made only for a query with a date phrase.
        std::optional<Calendar> calendar;
        const ParsedQuery query = QueryParser::parse(typed, now, [&calendar]() -> const Calendar& {
            if (!calendar)
                calendar.emplace(Calendar::current());
            return *calendar;
        });
        times.lap("parse");
        // A colour filter reads the pictures' palettes: furrow-core, which
        // links no picture decoder, leaves such a search to furrow-verbs.
        if (query.filters.color)
            if (const auto status = handToFurrowVerbs())
                return *status;
        const bool exact = arguments.exact || query.isExactOnly;
        // A search without kinds or filters gathers its words at the same
        // time on a connection of its own: the full-text ranking needs no
        // file maps and no vector.
        const bool wordsAhead = !arguments.kinds && query.filters.isEmpty();
        WordsAhead confirmed;
        if (wordsAhead && guessed.isFor(query.cleanText, exact)) {
            confirmed = std::move(guessed);
        } else {
            guessed.stop();
            if (wordsAhead)
                confirmed = WordsAhead(arguments.index, file, query.cleanText, exact);
        }

        // Searching only reads: an index this user may not write is searched as well.
        auto store = std::make_shared<IndexStore>(arguments.index, file, Database::Access::readOnly);
        // One pass over every vector: read through a mapping of the file,
        // not copied page by page into a cache this process then drops.
        store->db().execute(QStringLiteral("PRAGMA mmap_size = 1073741824"));
        const std::optional<QString> indexSource = store->meta(QStringLiteral("vector_source"));
        times.lap("open");
        // The searcher reads the file maps and the vectors on a thread of its
        // own while this one loads the model and embeds the query; the
        // store's connection is used by that thread alone until the searcher
        // is handed back.
        // The matrix file beside the index is mapped on a third thread
        // meanwhile (from the start, above). An exact search never waits
        // for it: the process ends without it.
        std::future<Searcher::MappedVectors> unusedMapping;
        if (exact)
            unusedMapping = std::move(mapping);
        auto reading = std::async(std::launch::async, [store, exact, mapping = std::move(mapping),
                                                       filesAhead = std::move(filesAhead)]() mutable {
            // The file maps and the vectors come from the copies beside the
            // index when they are current; maps or vectors that had to be
            // read from the index are left there for the next search.
            auto searcher = std::make_unique<Searcher>(store, Searcher::ShortLived{}, std::move(filesAhead));
            if (!exact)
                searcher->reloadVectors(mapping.valid() ? mapping.get() : Searcher::MappedVectors());
            return searcher;
        });

        QueryVector vector{std::nullopt, QStringLiteral("off: exact search")};
        if (!exact)
            vector = embed(query.cleanText, codeText.has_value(), indexSource, embedder, model, times);
        times.lap("encode");
        const std::unique_ptr<Searcher> searcherOwner = reading.get();
        Searcher& searcher = *searcherOwner;
        times.lap("files");  // and the vectors: what the reading thread took longer than the query
        // The search scores the vectors before it waits for the words: the
        // time the word thread takes beyond that is part of "search".
        if (confirmed.valid()) {
            wordStore = confirmed.store();
            searcher.adoptWords(confirmed.take());
        }
        if (vector.vector) {
            if (searcher.meaningSearchOff()) {
                vector.state = QStringLiteral("off: ") + searcher.meaningSearchOffReason().value_or(QString());
                vector.vector.reset();
            } else if (searcher.vectorCount() == 0) {
                vector.state = QStringLiteral("off: the index holds no vectors yet");
                vector.vector.reset();
            }
        }
        if (vector.state != QLatin1String("on"))
            err << "furrow search: meaning search " << vector.state << '\n';
        else if (!searcher.meaningGate())
            err << "furrow search: no meaning gate is measured for "
                << TerminalText::printable(searcher.vectorSource().value_or(vector.source))
                << " (furrow meaning-gate); meaning-only hits pass at z " << panelZGate << '\n';

        const std::optional<QueryFilters> filters =
            query.filters.isEmpty() ? std::nullopt : std::optional<QueryFilters>(query.filters);
        const auto found = searcher.search(query.cleanText, vector.vector, arguments.kinds, filters, arguments.limit,
                                           panelZGate, std::nullopt, false, exact);
        QList<SearchHit> hits(found.begin(), found.end());
        hits = QueryParser::filterExcluding(hits, query.negativeText);
        times.lap("search");

        QTextStream out(stdout);
        if (arguments.json) {
            nlohmann::json list = nlohmann::json::array();
            for (const SearchHit& hit : hits)
                list.push_back(hitJson(hit));
            const nlohmann::json document{
                {"query", arguments.query.toStdString()},
                {"text", query.cleanText.toStdString()},
                {"exact", exact},
                {"meaning", vector.state.toStdString()},
                {"hits", list},
            };
            out << QString::fromStdString(JsonText::dump(document, 2)) << '\n';
            return answered(out, err, times);
        }
        if (hits.isEmpty()) {
            out << "no results\n";
            return answered(out, err, times);
        }
        out << QStringLiteral("%1  %2  %3  %4  %5\n")
                   .arg(QStringLiteral("#"), 3)
                   .arg(QStringLiteral("score"), 8)
                   .arg(QStringLiteral("kind"), -10)
                   .arg(QStringLiteral("where"), -12)
                   .arg(QStringLiteral("path"));
        // Guesses by meaning (files that hold none of the words) follow the
        // hits under their own line, as the application folds its weaker
        // matches, so a guess is never read as a match.
        std::stable_partition(hits.begin(), hits.end(), [](const SearchHit& hit) { return !hit.isSemanticGuess; });
        int rank = 0;
        for (const SearchHit& hit : hits) {
            if (hit.isSemanticGuess && (rank == 0 || !hits[rank - 1].isSemanticGuess))
                out << (rank == 0 ? QStringLiteral("no file holds these words; guesses by meaning:\n")
                                  : QStringLiteral("guesses by meaning, without these words:\n"));
            QString where = toText(hit.segment);
            if (hit.loc)
                where += u' ' + QString::number(*hit.loc, 'g', 6);
            out << QStringLiteral("%1  %2  %3  %4  %5\n")
                       .arg(++rank, 3)
                       .arg(hit.score, 8, 'f', 3)
                       .arg(toText(hit.kind), -10)
                       .arg(cell(where, 12), -12)
                       .arg(pathCell(hit.path));
            if (hit.excerpt)
                out << excerptPrefix << cell(*hit.excerpt, 160) << '\n';
        }
        return answered(out, err, times);
    } catch (const std::exception& error) {
        err << "furrow search: " << TerminalText::printable(QString::fromUtf8(error.what()), true) << '\n';
        return 1;
    }
}

} // namespace

static VerbRegistration searchVerb({
    QStringLiteral("search"),
    QStringLiteral("--index DIR [--exact] [--kinds k1,k2] [--limit N] [--json] QUERY"),
    QStringLiteral("search an index by words and meaning and print the ranked hits"),
    run,
});
