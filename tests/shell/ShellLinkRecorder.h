// The shell's four links for tests that drive an AppController without the
// engine, the panel or the browsing window: every call is kept in `calls`
// ("engine setFolders [...]", "panel show preservingQuery true", "toast …"),
// the panel's query and visibility are remembered, questions get the
// router's answer.
#pragma once

#include "shell/ShellUiRouter.h"

#include <QStringList>

// Plays all four shell links at once, so that calls made through different links land in one list
// in the order they came. Most overrides turn their arguments into a line of text and pass it to
// note(), which keeps it and then forwards it to the router. Panel and window calls also update
// plain fields, and the getters answer from these. A test passes services() to the code it drives
// and then compares the lines.
class ShellLinkRecorder : public EngineLink, public PanelLink, public BrowsingWindowLink, public ShellUiRouter {
public:
    explicit ShellLinkRecorder(bool log = false) : ShellUiRouter(log) {}

    // The same object four times, once for each role. These are plain pointers to it, so the
    // recorder has to outlive whatever uses them.
    ShellServices services() { return {this, this, this, this}; }

    QStringList calls;
    // Can be set directly by a test to choose what query() answers, without adding a line to the
    // calls.
    QString panelQuery;
    bool panelVisible = false;
    // Set by the window's show() and cleared by nothing in this class.
    bool windowVisible = false;

    // EngineLink
    void start() override { note(QStringLiteral("engine start")); }
    void setPaused(bool paused) override { note(QStringLiteral("engine setPaused %1").arg(paused ? "true" : "false")); }
    void setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& types) override {
        // One arg() call with all three texts fills the places in a single pass, so a path that
        // itself contains "%2" is not mistaken for a place to fill.
        note(QStringLiteral("engine setFolders %1 %2 %3").arg(list(roots), list(excluded), list(types)));
    }
    void setCodeFolders(const QStringList& roots, const QStringList& excluded) override {
        note(QStringLiteral("engine setCodeFolders %1 %2").arg(list(roots), list(excluded)));
    }
    void volumesChanged() override { note(QStringLiteral("engine volumesChanged")); }
    void setBackfillBlocker(const std::optional<QString>& blocker) override {
        note(QStringLiteral("engine setBackfillBlocker ") + optionalText(blocker));
    }
    void setHeldUntil(const std::optional<double>& date) override {
        // Fixed notation without decimals: 1700000000 stays written out, where the default format
        // would shorten it to 1.7e+09.
        note(QStringLiteral("engine setHeldUntil ") + (date ? QString::number(*date, 'f', 0) : QStringLiteral("nil")));
    }
    void modelArrived() override { note(QStringLiteral("engine modelArrived")); }
    void rescan() override { note(QStringLiteral("engine rescan")); }
    void rebuildDamagedIndex(std::function<void(const QString&, const std::optional<QString>&)> done) override {
        note(QStringLiteral("engine rebuild damaged index"));
        // Answers before returning, so anything the callback records comes right after the rebuild
        // line. An empty callback is skipped, since calling one would throw.
        if (done) done(QStringLiteral("index.sqlite.damaged-test"), std::nullopt);
    }
    void moveFileInIndex(const QString& from, const QString& to) override {
        note(QStringLiteral("engine moveFileInIndex %1 %2").arg(from, to));
    }
    void deleteFileFromIndex(const QString& path) override { note(QStringLiteral("engine deleteFileFromIndex ") + path); }
    // Kept so a test can report moves as the index's sync would.
    std::function<void(const MovedPaths&)> indexMoves;
    // Adds no line to the calls. A later listener replaces the earlier one, and the field is empty
    // until one is set.
    void watchIndexMoves(std::function<void(const MovedPaths&)> listener) override { indexMoves = std::move(listener); }
    void open(const QString& path, const QString& kind, std::optional<double> location,
              const std::optional<QString>& excerpt) override {
        // The location uses the default number format, up to six significant digits: 12.5 gives
        // "12.5", and an absent one gives nil.
        note(QStringLiteral("engine open %1 %2 %3 %4")
                 .arg(path, kind, location ? QString::number(*location) : QStringLiteral("nil"), optionalText(excerpt)));
    }
    // PanelLink
    void show(bool preservingQuery) override {
        panelVisible = true;
        note(QStringLiteral("panel show preservingQuery %1").arg(preservingQuery ? "true" : "false"));
    }
    void hide() override {
        panelVisible = false;
        note(QStringLiteral("panel hide"));
    }
    void toggle() override {
        // Flips the field without going through show() or hide(), so a toggle leaves one line and
        // the new state is seen only in the field.
        panelVisible = !panelVisible;
        note(QStringLiteral("panel toggle"));
    }
    QString query() const override { return panelQuery; }
    void setQuery(const QString& query) override {
        // Remembered so that query() returns it from now on.
        panelQuery = query;
        note(QStringLiteral("panel query \"%1\"").arg(query));
    }
    bool isVisible() const override { return panelVisible; }
    // BrowsingWindowLink
    void show(const std::optional<QString>& query, const std::optional<QString>& kind) override {
        windowVisible = true;
        note(QStringLiteral("window show query %1 kind %2").arg(optionalText(query), optionalText(kind)));
    }
    void browse(const QString& section) override { note(QStringLiteral("window browse ") + section); }
    void inspect(const QString& path, const QString& kind) override {
        note(QStringLiteral("window inspect %1 %2").arg(path, kind));
    }
    void findRelated(const QString& path) override { note(QStringLiteral("window findRelated ") + path); }
    bool isWindowVisible() const override { return windowVisible; }
    // There is no real window, so callers get null.
    QWidget* window() const override { return nullptr; }

protected:
    // Overrides the router's own hook, so requests the router notes through it are kept here too.
    // The base version has to be named in full, or the call would come straight back to this one.
    void note(const QString& request) override {
        calls << request;
        ShellUiRouter::note(request);
    }

private:
    // Gives ["a", "b"], or [] for an empty list. The quotes keep a comma inside a path from
    // looking like a separator.
    static QString list(const QStringList& items) {
        QStringList quoted;
        for (const QString& item : items) quoted << QLatin1Char('"') + item + QLatin1Char('"');
        return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // Keeps absent and empty apart: no value gives a bare nil, an empty text gives a pair of
    // quotes.
    static QString optionalText(const std::optional<QString>& text) {
        return text ? QLatin1Char('"') + *text + QLatin1Char('"') : QStringLiteral("nil");
    }
};
