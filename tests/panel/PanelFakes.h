// Test doubles of the search panel's surroundings: a clock moved by hand, a
// scripted engine that records each request (task, arguments, vector) and
// answers only when the test says, a window that records frames and focus,
// a clipboard history over an in-memory clipboard, and an isolated settings
// folder for the whole program.
#pragma once

#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "panel/PanelWindowPort.h"
#include "panel/SearchPanelController.h"
#include "PanelServiceFakes.h"

#include <QTemporaryDir>
#include <algorithm>
#include <map>

// Settings, defaults and stores of the test program live in a folder of its own.
inline const bool panelTestsIsolated = [] {
    // Static, so the folder lasts until the program ends and is then removed. The variable is
    // inline and initialised with the other globals, so the paths are normally set once, before
    // any test body runs, however many test files include this header.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    // The value itself carries no meaning; it gives the initialiser something to return.
    return true;
}();

// Work handed to after() waits in a list until advance() reaches its time, on the caller's thread.
// Delays therefore cost no real time, and a test decides exactly what has run at each of its
// checks.
class FakeClock final : public PanelClock {
public:
    double monotonic() const override { return now; }
    // Runs in step with the monotonic time at a fixed distance, so both show the same time
    // passing. At the start it reads 1'800'001'000.
    double wallTime() const override { return 1'800'000'000 + now; }
    void after(double seconds, std::shared_ptr<PanelTask> task, std::function<void()> work) override
    {
        // A negative delay counts as none. The running number keeps items due at the same moment
        // in the order they were queued.
        pending.push_back({now + std::max(0.0, seconds), next++, std::move(task), std::move(work)});
    }
    // Moves time on by `seconds`, running what falls due in order.
    void advance(double seconds)
    {
        // The end is fixed before anything runs, and work queued along the way still runs if it
        // falls within it. From 1000, advance(0.5) runs an item due at 1000.2, and if that queues
        // another with a delay of 0.2, the one at 1000.4 runs as well.
        const double until = now + seconds;
        for (;;) {
            // Searched afresh in each round, because the work just run may have added items that
            // are due earlier than those left.
            auto due = std::min_element(pending.begin(), pending.end(), [](const Item& a, const Item& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            // The small allowance keeps an item from being missed when sums of delays are off by a
            // rounding error.
            if (due == pending.end() || due->at > until + 1e-12) break;
            // Taken out of the list before it runs: the work may call after(), which can move the
            // list's storage and would leave the iterator dangling.
            Item item = std::move(*due);
            pending.erase(due);
            // The clock shows the item's own due time while it runs, so delays it asks for count
            // from there and not from the end of the step.
            now = std::max(now, item.at);
            // A cancelled task is dropped when its time comes. Work without a task cannot be
            // cancelled and runs in any case.
            if (!item.task || !item.task->isCancelled()) item.work();
        }
        now = until;
    }
    // Runs the work queued for the next turn of the event loop.
    void turn() { advance(0); }

    double now = 1000;

private:
    struct Item {
        double at;
        int order;
        std::shared_ptr<PanelTask> task;
        std::function<void()> work;
    };
    std::vector<Item> pending;
    int next = 0;
};

// Each request is appended to a list and its reply kept, and the position in that list is what the
// answer functions take. A test triggers a request, finds its position through indexes() or
// openSearches() and then answers. Two kinds reply before they return: embedQuery while
// autoVectors is set, and segmentPassage.
class FakeEngine final : public PanelEngine {
public:
    enum class Kind {
        search, embedAhead, embedQuery, embedImage, embedImageData, storedVector, recentFiles, findSimilar, prewarm
    };
    // One record serves every kind of request listed above, and fields a request does not have
    // keep their defaults. For images, stored vectors and similar files, the text holds the path.
    struct Call {
        Kind kind;
        QString text;
        std::optional<Vector> vector;
        bool prefixLast = false;
        QueryFilters filters;
        int limit = 0;
        bool code = false;
        bool exact = false;
        bool auxiliary = false;
        std::optional<double> since;
        SimilarSearchRequest similar;
        ResultTicket ticket;
        std::function<void(Engine::SearchResult)> searchReply;
        VectorReply vectorReply;
        std::function<void(std::vector<SearchHit>)> hitsReply;
        bool answered = false;
    };

    void search(const QString& text, const std::optional<Vector>& vector, bool prefixLast, const QueryFilters& filters,
                int limit, bool code, bool exact, ResultTicket ticket,
                std::function<void(Engine::SearchResult)> reply) override
    {
        // The values are matched to the members by position, from kind to exact, so the order of
        // those members in Call must stay in line with this list.
        Call call{Kind::search, text, vector, prefixLast, filters, limit, code, exact};
        call.ticket = ticket;
        call.searchReply = std::move(reply);
        calls.push_back(std::move(call));
    }
    void embedAhead(const QString& text, bool code) override
    {
        // There is no reply to keep, so nothing ever marks this call as answered.
        Call call{Kind::embedAhead, text};
        call.code = code;
        calls.push_back(std::move(call));
    }
    void embedQuery(const QString& text, bool code, bool auxiliary, ResultTicket ticket, VectorReply reply) override
    {
        Call call{Kind::embedQuery, text};
        call.code = code;
        call.auxiliary = auxiliary;
        call.ticket = ticket;
        call.vectorReply = std::move(reply);
        calls.push_back(std::move(call));
        // The request is recorded first, since the answer is addressed by its position. The reply
        // then runs before this function returns. Tests that need the vector to arrive late clear
        // autoVectors and call answerVector themselves.
        if (autoVectors) answerVector(int(calls.size()) - 1, vectorFor(text));
    }
    void embedImage(const QString& path, ResultTicket ticket, VectorReply reply) override
    {
        Call call{Kind::embedImage, path};
        call.ticket = ticket;
        call.vectorReply = std::move(reply);
        calls.push_back(std::move(call));
    }
    void embedImageData(const QByteArray&, ResultTicket ticket, VectorReply reply) override
    {
        // The image bytes are not kept; a test can see that the request was made but not with what
        // data.
        Call call{Kind::embedImageData};
        call.ticket = ticket;
        call.vectorReply = std::move(reply);
        calls.push_back(std::move(call));
    }
    void storedVector(const QString& path, bool, VectorReply reply) override
    {
        Call call{Kind::storedVector, path};
        call.vectorReply = std::move(reply);
        calls.push_back(std::move(call));
    }
    void recentFiles(std::optional<double> since, int limit, std::function<void(std::vector<SearchHit>)> reply) override
    {
        Call call{Kind::recentFiles};
        call.since = since;
        call.limit = limit;
        call.hitsReply = std::move(reply);
        calls.push_back(std::move(call));
    }
    void findSimilar(const SimilarSearchRequest& request, const QueryFilters& filters, ResultTicket ticket,
                     std::function<void(std::vector<SearchHit>)> reply) override
    {
        // Limit and code flag are copied out of the request, so they can be read in the same place
        // as for a search.
        Call call{Kind::findSimilar, request.path};
        call.similar = request;
        call.filters = filters;
        call.limit = request.limit;
        call.code = request.isCode;
        call.ticket = ticket;
        call.hitsReply = std::move(reply);
        calls.push_back(std::move(call));
    }
    void prewarm() override { calls.push_back(Call{Kind::prewarm}); }

    // ---- browsing feeds ----
    struct FeedCall {
        // Page requests have a list of their own and do not show up in calls. There is no helper
        // to answer them: the test runs the stored reply itself.
        std::optional<QSet<FileKind>> kinds;
        std::optional<double> since;
        std::optional<std::int64_t> minSize;
        std::optional<std::int64_t> maxSize;
        int limit = 0;
        int offset = 0;
        std::function<void(std::vector<SearchHit>)> reply;
    };
    void recentFilesPage(const std::optional<QSet<FileKind>>& kinds, std::optional<double> since,
                         std::optional<std::int64_t> minSize, std::optional<std::int64_t> maxSize, int limit, int offset,
                         std::function<void(std::vector<SearchHit>)> reply) override
    {
        feedCalls.push_back({kinds, since, minSize, maxSize, limit, offset, std::move(reply)});
    }
    bool isSearcherReady() const override { return searcherReady; }
    std::vector<FeedCall> feedCalls;
    bool searcherReady = true;
    // ---- end browsing feeds ----

    // ---- browsing picture ----
    // ---- end browsing picture ----

    // ---- browsing actions ----
    // Passages by segment id (absent: none); every open, in order.
    std::map<qint64, QString> passages;
    std::vector<ResultRow> openedRows;
    void segmentPassage(qint64 segmentID, bool, std::function<void(std::optional<QString>)> reply) override
    {
        // Replies at once. An ID that is not in the map gives no passage, which is different from
        // an empty one.
        const auto found = passages.find(segmentID);
        reply(found == passages.end() ? std::nullopt : std::optional<QString>(found->second));
    }
    void openResult(const ResultRow& row) override { openedRows.push_back(row); }
    // ---- end browsing actions ----

    // ---- browsing navigation ----
    // ---- end browsing navigation ----

    // ---- browsing run ----
    QStringList codeRoots() const override { return runCodeRoots; }
    Engine::BrowsingExclusions browsingExclusions() const override { return runExclusions; }
    QStringList runCodeRoots;
    Engine::BrowsingExclusions runExclusions;
    // ---- end browsing run ----

    // The vector the fake encoder gives a text: one value per letter.
    static Vector vectorFor(const QString& text)
    {
        // Each character adds one to the slot given by its code modulo 4. "ab" has the codes 97
        // and 98, so it gives {0, 1, 1, 0}. The same text gives the same vector each time, but so
        // do texts with the same letters in another order, and an empty text gives zeros.
        Vector vector;
        vector.source = QStringLiteral("fake");
        vector.values = std::vector<float>(4, 0.0f);
        for (QChar c : text) vector.values[c.unicode() % 4] += 1;
        return vector;
    }

    // Calls are appended and stay in place, so the positions are in order of arrival and remain
    // valid when more requests come in.
    std::vector<int> indexes(Kind kind) const
    {
        std::vector<int> found;
        for (int i = 0; i < int(calls.size()); ++i)
            if (calls[i].kind == kind) found.push_back(i);
        return found;
    }
    // The open (unanswered) search requests, oldest first.
    std::vector<int> openSearches() const
    {
        // A search whose ticket has gone stale still counts as open until a test answers it, so
        // back() is the newest unanswered request.
        std::vector<int> found;
        for (int i : indexes(Kind::search))
            if (!calls[i].answered) found.push_back(i);
        return found;
    }
    void answerSearch(int index, Engine::SearchResult result)
    {
        Call& call = calls.at(index);
        // Set before the ticket is looked at, so a search dropped as stale leaves the open ones
        // too.
        call.answered = true;
        // The live engine drops the answer of a stale ticket.
        if (call.ticket.isStale()) return;
        call.searchReply(std::move(result));
    }
    void answerVector(int index, std::optional<Vector> vector)
    {
        // Unlike a search answer, this one is passed on without a look at the ticket, so what
        // happens to a late vector is up to the receiver. No value can be passed to play an
        // encoder that gives none.
        Call& call = calls.at(index);
        call.answered = true;
        call.vectorReply(std::move(vector));
    }
    void answerHits(int index, std::vector<SearchHit> hits)
    {
        Call& call = calls.at(index);
        call.answered = true;
        call.hitsReply(std::move(hits));
    }

    std::vector<Call> calls;
    bool autoVectors = true;
};

// A window without a screen: calls change plain fields that a test reads, and a test sets the
// fields to play what the desktop would report. A fade does not end by itself; the callback waits
// for finishFade().
class FakeWindow final : public PanelWindowPort {
public:
    bool isVisible() const override { return visible; }
    bool isKey() const override { return key; }
    bool hasSheet() const override { return sheet; }
    bool hasChildWindows() const override { return false; }
    QRectF frame() const override { return rect; }
    void setFrame(const QRectF& frame, bool) override
    {
        // The new frame holds at once, whatever the second argument says, and the counter also
        // rises when the frame is the same as before.
        rect = frame;
        ++frameChanges;
    }
    std::optional<QRectF> screenFrame() const override { return screen; }
    void present() override
    {
        visible = true;
        key = true;
        // Showing the window again drops the callback of a fade still running, so a later
        // finishFade() cannot hide a panel that has come back.
        fadeDone = nullptr;
        ++presents;
    }
    void makeKey() override
    {
        key = true;
        ++keyRequests;
    }
    // The window stays visible during the fade; it is orderOut() that hides it.
    void fadeOut(std::function<void()> done) override { fadeDone = std::move(done); }
    void orderOut() override
    {
        visible = false;
        key = false;
    }
    void setIgnoresMouse(bool) override {}
    void focusField(bool selectAll) override { selectedAll = selectAll; }
    bool fieldHasSelection() const override { return fieldSelection; }
    bool keyWindowRelated() const override { return otherKeyRelated; }
    bool keyWindowIsFileDialog() const override { return fileDialogKey; }

    // Ends a running fade-out as the animation would.
    void finishFade()
    {
        // The callback is taken out of the field before it runs. It may therefore start another
        // fade without that being wiped, and a second call here does nothing.
        if (auto done = std::exchange(fadeDone, nullptr)) done();
    }

    bool visible = false;
    bool key = false;
    bool sheet = false;
    bool fieldSelection = false;
    bool selectedAll = false;
    // Another window of ours holds the keyboard: one that belongs with the
    // panel (preview, menu, dialog), or a file dialog.
    bool otherKeyRelated = false;
    bool fileDialogKey = false;
    QRectF rect{0, 0, 780, 56};
    std::optional<QRectF> screen;
    std::function<void()> fadeDone;
    int presents = 0;
    int keyRequests = 0;
    int frameChanges = 0;
};

inline SearchHit hitAt(const QString& path, double score = 1.0, FileKind kind = FileKind::doc)
{
    SearchHit hit;
    hit.path = path;
    hit.kind = kind;
    hit.score = score;
    hit.z = 3.0;
    hit.keywordRank = 1;
    hit.modified = 1'700'000'000;
    return hit;
}

inline Engine::SearchResult hitsAt(const QStringList& paths)
{
    std::vector<SearchHit> hits;
    // Each path scores 0.01 less than the one before, starting at 0.99, so the hits rank in the
    // order they are listed.
    double score = 1.0;
    for (const QString& path : paths) {
        // What follows the last dot decides the kind, in any letter case; an ending not named here
        // makes a document.
        const QString ext = path.section(QLatin1Char('.'), -1).toLower();
        const FileKind kind = ext == QLatin1String("png") ? FileKind::image
                              : ext == QLatin1String("pdf") ? FileKind::pdf
                              : ext == QLatin1String("mp3") ? FileKind::audio
                                                           : FileKind::doc;
        hits.push_back(hitAt(path, score -= 0.01, kind));
    }
    // An empty list of paths gives an answer without hits, not a failed search.
    return hits;
}

// A controller over the fakes with one chosen folder and a screen.
struct PanelRig {
    // The callbacks read the rig's members at the time they are called, so a test can change roots
    // or missing files midway. They hold the rig's address, so it has to stay where it was made.
    PanelRig()
    {
        host.roots = [this] { return roots; };
        host.codeRoots = [this] { return codeRoots; };
        host.targetScreenFrame = [this] { return screen; };
        host.log = [this](const QString& line) { log.append(line); };
        // Every path counts as existing until a test adds it to the missing ones, as no real files
        // stand behind the hits.
        host.fileExists = [this](const QString& path) { return !missing.contains(path); };
        host.open = [this](const ResultRow& row) { opened.append(row.url); };
        host.addRecentSearch = [this](const QString& text) { recentSearches.append(text); };
        // One comparison adds two entries, first and second, so the list is read in pairs.
        host.compare = [this](const ResultRow& first, const ResultRow& second) { compared << first.url << second.url; };
        panel = std::make_unique<SearchPanelController>(engine, host, clock);
        panel->setClipboardStore(clipboard);
        panel->setWindowFactory([this](SearchPanelController&) {
            auto made = std::make_unique<FakeWindow>();
            // The window takes the screen as it is at this moment; a later change of the rig's
            // screen does not reach it.
            made->screen = screen;
            // The controller receives the ownership and the rig keeps a plain pointer for the
            // checks. It is null until the controller asks for its window.
            window = made.get();
            return made;
        });
    }
    // Types `text` as one change of the field.
    void type(const QString& text) { panel->setQuery(text); }

    FakeClock clock;
    FakeEngine engine;
    PanelHost host;
    QStringList roots{QStringLiteral("/home/user/Documents")};
    QStringList codeRoots;
    std::optional<QRectF> screen = QRectF(0, 0, 1920, 1080);
    QStringList log, opened, recentSearches, missing, compared;
    // What other programs copy; the history records while `clipboardOn`.
    FakePasteboard pasteboard;
    bool clipboardOn = true;
    ClipboardHistoryStore clipboard{pasteboard, [this] { return clipboardOn; }};
    // Declared after the clock, the engine and the clipboard it works with. Members are destroyed
    // in reverse order, so the controller goes while those still exist.
    std::unique_ptr<SearchPanelController> panel;
    FakeWindow* window = nullptr;
};
