// Test doubles of what the intents and the Services entries reach: an engine
// that records each request and answers at once with scripted hits, and a
// host whose every link writes one line to a log ("show:q", "activate",
// "toast:message|icon", ...), with switches for the controller and the window.
#pragma once

#include "integration/IntegrationHost.h"
#include "enginelink/PanelEngine.h"

#include <QStringList>
#include <vector>

// Each call replies inside itself, before it returns, so a test can read the answer on the next
// statement without an event loop. The filters and the ticket are accepted but not recorded, so no
// test can check them through this class.
class ScriptedEngine final : public PanelEngine {
public:
    struct SearchCall {
        QString text;
        std::optional<Vector> vector;
        bool prefixLast = true;
        int limit = 0;
        bool code = true;
        bool exact = true;
    };
    // What the next searches answer: these paths, or a failure.
    QStringList hits;
    bool fails = false;
    // Whether the query encoder gives a vector.
    bool givesVector = true;
    QStringList embedded;
    std::vector<SearchCall> searches;

    void search(const QString& text, const std::optional<Vector>& vector, bool prefixLast, const QueryFilters&,
                int limit, bool code, bool exact, ResultTicket, std::function<void(Engine::SearchResult)> reply) override
    {
        // Recorded before the failure switch is looked at, so a search that fails still appears in
        // the list with its arguments.
        searches.push_back({text, vector, prefixLast, limit, code, exact});
        if (fails) {
            reply(Engine::SearchFailure::queryFailed);
            return;
        }
        std::vector<SearchHit> made;
        for (const QString& path : hits) {
            // A hit carries its path and nothing else; the other fields keep their defaults, so
            // code under test can rely on the path alone.
            SearchHit hit;
            hit.path = path;
            made.push_back(hit);
        }
        reply(made);
    }
    void embedAhead(const QString&, bool) override {}
    void embedQuery(const QString& text, bool, bool, ResultTicket, VectorReply reply) override
    {
        // Noted even when no vector is given, so a test can tell "asked and got none" from "never
        // asked".
        embedded << text;
        if (!givesVector) {
            reply(std::nullopt);
            return;
        }
        Vector vector;
        // Two fixed numbers whatever the text, so a test can check that a vector was passed on but
        // not that it fits the query.
        vector.values = {0.5f, 0.25f};
        reply(vector);
    }
    void embedImage(const QString&, ResultTicket, VectorReply reply) override { reply(std::nullopt); }
    void embedImageData(const QByteArray&, ResultTicket, VectorReply reply) override { reply(std::nullopt); }
    void storedVector(const QString&, bool, VectorReply reply) override { reply(std::nullopt); }
    void recentFiles(std::optional<double>, int, std::function<void(std::vector<SearchHit>)> reply) override { reply({}); }
    void findSimilar(const SimilarSearchRequest&, const QueryFilters&, ResultTicket,
                     std::function<void(std::vector<SearchHit>)> reply) override
    {
        reply({});
    }
    void prewarm() override {}
};

// The functions that host() hands out hold a pointer to this object, so it must outlive the host
// and stay where it is. They read the switches and hooks at call time, so changing a field after
// host() still takes effect.
struct RecordingHost {
    bool controller = true;
    bool window = true;
    ScriptedEngine engine;
    QStringList log;
    std::vector<ResultRow> posted;
    // Null: every path visible.
    std::function<bool(const QString&)> visible;
    // Null: toasts only logged.
    std::function<void(const QString&, const QString&)> toasts;
    // Null: stages only logged.
    std::function<void(const QString&)> stager;
    std::function<void(double)> panel;

    IntegrationHost host()
    {
        IntegrationHost made;
        made.hasController = [this] { return controller; };
        made.hasSearchWindow = [this] { return window; };
        made.showSearchWindow = [this](const std::optional<QString>& query) {
            // A missing query is written as "show:nil", which a query of the text "nil" would also
            // give.
            log << QStringLiteral("show:") + query.value_or(QStringLiteral("nil"));
        };
        made.findRelated = [this](const QString& path) { log << QStringLiteral("related:") + path; };
        made.activate = [this] { log << QStringLiteral("activate"); };
        made.postToggleFileInfo = [this](const ResultRow& row) {
            // The whole row is kept because the log line holds only its id.
            posted.push_back(row);
            log << QStringLiteral("post:") + row.id;
        };
        made.toast = [this](const QString& message, const QString& icon) {
            log << QStringLiteral("toast:") + message + QLatin1Char('|') + icon;
            if (toasts) toasts(message, icon);
        };
        // Answers the engine even while the controller switch is off, so a "not ready" reply has
        // to come from the controller check.
        made.engine = [this]() -> PanelEngine* { return &engine; };
        made.stage = [this](const QString& path) {
            log << QStringLiteral("stage:") + path;
            if (stager) stager(path);
        };
        made.presentStagingPanel = [this](double seconds) {
            // QString::number writes the shortest form, so 1.5 gives "panel:1.5" and 2.0 gives
            // "panel:2".
            log << QStringLiteral("panel:") + QString::number(seconds);
            if (panel) panel(seconds);
        };
        made.isVisible = [this](const QString& path) { return !visible || visible(path); };
        return made;
    }
};
