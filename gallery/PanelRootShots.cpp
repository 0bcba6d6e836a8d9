// `tallowmere-panel-root-shots OUTDIR`: photographs the search panel's root
// and chrome views (collapsed, the "/" list, the clipboard history, the
// marked footer, the header's chips and offers, pills and action card, every
// state screen, the code hint) and the hot-key picker, light and dark,
// writing panel-<state>-<light|dark>.png and hotkey-picker-<state>-....png.
// The clipboard pictures list what a clipboard history recorded from copies
// made on an in-memory clipboard, read through the panel controller.
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "hotkeys/HotkeyPickerParser.h"
#include "files/ClipboardHistoryStore.h"
#include "files/HistoryPasteboard.h"
#include "panel/PanelChromeBinding.h"
#include "enginelink/PanelEngine.h"
#include "panel/SearchPanelController.h"
#include "panel/SearchPanelView.h"
#include "hotkeys/SearchShortcutPicker.h"
#include "panel/SlashCommandRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QTextStream>
#include <QUrl>
#include <functional>

namespace {

// A desktop-coloured backdrop around the panel, so its translucent surface,
// rounded corners and border show as they would over other windows.
class Backdrop : public QWidget {
public:
    // Adding the content to the layout makes it a child of this widget, so a view built with `new`
    // is deleted together with its backdrop. The margin lies on all four sides: content 56 high
    // gives a backdrop 96 high with the default 20.
    explicit Backdrop(QWidget* content, int margin = 20) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->addWidget(content);
    }

protected:
    // The colour is chosen at paint time, so the appearance has to be set before the widget is
    // grabbed, not merely before the program ends.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), PlatformFlags::shared().isDark() ? QColor("#2B2D33") : QColor("#C9CCD3"));
    }
};

QImage sample(QColor top, QColor bottom) {
    QImage image(96, 96, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 96, 96);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // The fill must cover the whole image, because a QImage made from a size and format starts
    // with undefined pixels.
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(30, 22, 34, 40));
    return image;
}

// Encodes in memory, so a picture can go onto the clipboard as image/png bytes without a file. The
// buffer writes straight into `bytes`, which stays empty if the encoding fails before writing.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A clipboard of this program alone: the pictures never touch the desktop's.
class MemoryPasteboard : public HistoryPasteboard {
public:
    // Goes up by one with each write and depends on nothing else, so writing the same content
    // twice still counts as two changes.
    int changeCount() const override { return m_count; }
    // Null until the first write. The pasteboard keeps ownership, and the next write deletes what
    // this pointer refers to, so it must not be held across a write.
    const QMimeData* contents() const override { return m_data.get(); }
    bool write(std::unique_ptr<QMimeData> data) override {
        m_data = std::move(data);
        ++m_count;
        return true;
    }

private:
    int m_count = 0;
    std::unique_ptr<QMimeData> m_data;
};

// The panel controller needs an engine; the clipboard pictures search nothing.
class QuietEngine : public PanelEngine {
public:
    // Drops the callback without calling it, as the three embed calls with a reply below do. The
    // remaining lookups answer at once with nothing, inside the call itself, so no work is ever
    // left running.
    void search(const QString&, const std::optional<Vector>&, bool, const QueryFilters&, int, bool, bool, ResultTicket,
                std::function<void(Engine::SearchResult)>) override {}
    void embedAhead(const QString&, bool) override {}
    void embedQuery(const QString&, bool, bool, ResultTicket, VectorReply) override {}
    void embedImage(const QString&, ResultTicket, VectorReply) override {}
    void embedImageData(const QByteArray&, ResultTicket, VectorReply) override {}
    void storedVector(const QString&, bool, VectorReply reply) override { reply(std::nullopt); }
    void recentFiles(std::optional<double>, int, std::function<void(std::vector<SearchHit>)> reply) override { reply({}); }
    void findSimilar(const SimilarSearchRequest&, const QueryFilters&, ResultTicket,
                     std::function<void(std::vector<SearchHit>)> reply) override { reply({}); }
    void prewarm() override {}
};

// Four copies (a link, a file, a picture and a text, newest last) recorded
// by a clipboard history and listed by the panel controller's clipboard mode.
struct ClipboardFeed {
    // The order of these members matters: the store holds on to the pasteboard and reads `clock`
    // and `enabled`, and the panel takes the engine, so each is declared after what it uses.
    // Destruction runs in reverse, the panel first.
    MemoryPasteboard pasteboard;
    double clock = 0;
    bool enabled = true;
    // Both lambdas capture `this`, so the feed must stay where it was built; copying or moving it
    // would leave them reading the old object. They let a shot change the time or the switch
    // without rebuilding the store.
    ClipboardHistoryStore store{pasteboard, [this] { return enabled; }, nullptr, [this] { return clock; }};
    QuietEngine engine;
    SearchPanelController panel{engine, PanelHost{}};

    ClipboardFeed() {
        panel.setClipboardStore(store);
        // Seconds since the epoch, with a fraction. The copies are dated back from the real
        // present, so their ages are the same on every run: 90000 s is 25 hours, 4000 s a little
        // over an hour, 300 s five minutes.
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        copy(now - 90000, [](QMimeData& data) { data.setText(QStringLiteral("https://example.org/articles/tides")); });
        copy(now - 4000, [](QMimeData& data) {
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/ada/Documents/Budget 2027.ods"))});
        });
        copy(now - 300, [](QMimeData& data) {
            data.setData(QStringLiteral("image/png"), png(sample(QColor("#F28C38"), QColor("#6A2CB0"))));
        });
        copy(now - 40, [](QMimeData& data) { data.setText(QStringLiteral("Meeting notes — quarterly plan")); });
    }
    // Records one copy as if made at `at`, in seconds since the epoch. Callers go from oldest to
    // newest, so the clock only moves forward while the history fills.
    void copy(double at, const std::function<void(QMimeData&)>& fill) {
        auto data = std::make_unique<QMimeData>();
        fill(*data);
        pasteboard.write(std::move(data));
        // The clock is set before the check, since the store can learn the time of the copy only
        // through its clock function.
        clock = at;
        // Each write needs its own check before the next one: the pasteboard holds a single item,
        // so a second write would replace the first before the history had seen it.
        store.checkPasteboard();
    }
    // The chrome's state with the clipboard list for `filter`, and the
    // panel's height for it.
    void show(PanelChromeState& state, const QString& filter, int selected) {
        // The controller is shared by every clipboard shot, so the mode is entered here and left
        // again at the end. The selection, the state and the height are all taken in between,
        // while the filtered list is in place.
        panel.enterClipboardHistoryMode(filter);
        panel.setSelectedClipboardIndex(selected);
        // Replaces the whole state, so a shot that wants its own changes on top has to make them
        // after this call.
        state = PanelChromeBinding::state(panel, state);
        height = int(panel.desiredHeight());
        panel.exitClipboardHistoryMode();
    }
    // Holds the height of the latest show() only, and is 0 before the first. The main loop reads
    // it for shots whose own height is 0.
    int height = 0;
};

// Built on the first call, which comes from the first clipboard shot and so after the application
// object exists. The light and dark passes share it, so the four copies are recorded once and not
// eight times.
ClipboardFeed& clipboardFeed() {
    static ClipboardFeed feed;
    return feed;
}

// The starting point of every panel shot: an expanded panel with a finished search, from which
// each shot changes just what it is about. A value altered here shows up in all pictures that
// don't override it.
PanelChromeState searched() {
    PanelChromeState state;
    state.roots = {QStringLiteral("/home/ada/Desktop"), QStringLiteral("/home/ada/Documents")};
    // The badge and the status line below spell out the same number as plain text; nothing derives
    // them from this field, so change the three together.
    state.searchable = 1200;
    state.isExpanded = true;
    state.query = QStringLiteral("harbour at dusk");
    state.phase = PanelChromeState::Phase::meaning;
    state.activityBadge = QStringLiteral("1,200 files · updated just now");
    state.statusLine = QStringLiteral("Indexed 1,200 of 1,200 files");
    return state;
}

struct Shot {
    // Becomes the middle part of the file name, so it has to be unique in the list; a repeated
    // name would overwrite the earlier picture.
    QString name;
    int height;  // 0: as tall as the panel controller makes the window
    // Runs on a fresh copy of the base state just before the view is made, so changes don't carry
    // over from one shot to the next, except those made to the shared clipboard feed.
    std::function<void(PanelChromeState&)> set;
};

std::vector<Shot> shots() {
    using Phase = PanelChromeState::Phase;
    return {
        {QStringLiteral("collapsed"), 56, [](auto& s) { s.isExpanded = false; s.query.clear(); s.phase = Phase::empty; }},
        {QStringLiteral("header-offers"), 56,
         [](auto& s) {
             // Shows several header items at once: the starting encoder, an image offered from the
             // clipboard and two unavailable folders, all in a collapsed header 56 high.
             s.isExpanded = false; s.query.clear(); s.phase = Phase::words; s.encoder = PanelChromeState::Encoder::starting;
             s.clipboardImage = sample(QColor("#F28C38"), QColor("#6A2CB0"));
             s.unavailableRoots = {QStringLiteral("/media/ada/Photos"), QStringLiteral("/home/ada/Work")};
         }},
        {QStringLiteral("header-color-offer"), 56,
         [](auto& s) { s.isExpanded = false; s.query.clear(); s.phase = Phase::empty; s.clipboardHexColor = QStringLiteral("#3A7BD5"); }},
        {QStringLiteral("header-visual-query"), 56,
         [](auto& s) {
             s.isExpanded = false; s.query.clear(); s.queryImageThumbnail = sample(QColor("#2E8B57"), QColor("#0E3B5C"));
             s.queryImagePath = QStringLiteral("/home/ada/Pictures/harbour-at-dusk-long-exposure.jpg");
         }},
        {QStringLiteral("header-visual-query-cloaked"), 56,
         [](auto& s) {
             // The thumbnail is still handed over along with both shield flags, so the picture
             // shows how the view itself treats a preview it has been told to hide.
             s.isExpanded = false; s.query.clear(); s.queryImageThumbnail = sample(QColor("#2E8B57"), QColor("#0E3B5C"));
             s.shieldActive = true; s.shieldHidesVisualPreviews = true;
         }},
        {QStringLiteral("pills-action-card"), 200,
         [](auto& s) {
             // The pills and the action card are written out by hand to match this text; nothing
             // here parses the query, so an edit to one needs the same edit to the others.
             s.isExpanded = false; s.query = QStringLiteral("kind:pdf tag:invoices -draft duplicates");
             s.activePills = {{QStringLiteral("doc"), QStringLiteral("Kind: PDF"), QStringLiteral("kind PDF")},
                              {QStringLiteral("tag"), QStringLiteral("Tag: invoices"), QStringLiteral("tag invoices")},
                              {QStringLiteral("minus"), QStringLiteral("Not: draft"), QStringLiteral("without draft")}};
             s.activeActionIntent = PanelChromeState::Intent{QStringLiteral("Find Duplicates"),
                                                             QStringLiteral("Scan your folders for identical files"),
                                                             QStringLiteral("doc.on.doc")};
         }},
        {QStringLiteral("slash"), 420,
         [](auto& s) {
             s.query = QStringLiteral("/"); s.isSlashCommandActive = true; s.selectedSlashCommandIndex = 1;
             // The list comes from the real registry, so the picture follows its commands, while
             // the height of this shot stays at 420 however many there are.
             for (const SlashCommandItem& item : SlashCommandRegistry::matching(QStringLiteral("/")))
                 s.slashCommands << PanelChromeState::SlashCommand{item.trigger, item.title, item.detail, item.systemImage};
         }},
        {QStringLiteral("slash-no-match"), 110,
         [](auto& s) { s.query = QStringLiteral("/zzz"); s.isSlashCommandActive = true; }},
        {QStringLiteral("clipboard"), 0, [](auto& s) { clipboardFeed().show(s, QString(), 1); }},
        {QStringLiteral("clipboard-filtered"), 0, [](auto& s) { clipboardFeed().show(s, QStringLiteral("img"), 0); }},
        {QStringLiteral("clipboard-off"), 0,
         [](auto& s) {
             ClipboardFeed& feed = clipboardFeed();
             // The store asks for this switch through its lambda, so turning it off needs no new
             // feed. It has to go back on afterwards, or the later clipboard shots and the whole
             // dark pass would run with the history off.
             feed.enabled = false;
             feed.show(s, QString(), 0);
             feed.enabled = true;
         }},
        {QStringLiteral("clipboard-shield"), 226,  // the height of every empty clipboard screen
         [](auto& s) {
             // What the mode lists with the shield on: nothing.
             clipboardFeed().show(s, QString(), 0);
             // Set after show(), which replaces the state and fills in the items. The height
             // show() measured belongs to the filled list, which is why this shot names its own
             // instead of 0.
             s.shieldActive = true;
             s.clipboardItems.clear();
         }},
        {QStringLiteral("clipboard-no-match"), 0, [](auto& s) { clipboardFeed().show(s, QStringLiteral("zebra"), 0); }},
        {QStringLiteral("footer-marked"), 300,
         [](auto& s) {
             // The count in the note matches the two marked rows on the next line.
             s.hasResults = true; s.note = QStringLiteral("Copied 2 paths");
             s.markedRows = {{FileKind::image, false}, {FileKind::pdf, false}};
         }},
        {QStringLiteral("footer-marked-one"), 300,
         [](auto& s) { s.hasResults = true; s.markedRows = {{FileKind::doc, false}}; }},
        {QStringLiteral("status-line"), 300, [](auto& s) { s.hasResults = true; }},
        {QStringLiteral("state-reading-image"), 400,
         [](auto& s) { s.imageQueryState = PanelChromeState::ImageQuery::preparing;
                       // The query is cleared because the image stands in for it. The failed shot
                       // below differs only in the image query's state, so the two pictures can be
                       // compared directly.
                       s.queryImageThumbnail = sample(QColor("#2E8B57"), QColor("#0E3B5C")); s.query.clear(); }},
        {QStringLiteral("state-image-failed"), 400,
         [](auto& s) { s.imageQueryState = PanelChromeState::ImageQuery::failed;
                       s.queryImageThumbnail = sample(QColor("#2E8B57"), QColor("#0E3B5C")); s.query.clear(); }},
        {QStringLiteral("state-no-folders"), 400, [](auto& s) { s.roots.clear(); }},
        {QStringLiteral("state-index-failed"), 400, [](auto& s) { s.phase = Phase::failed; }},
        {QStringLiteral("state-warming-up"), 400,
         [](auto& s) { s.phase = Phase::words; s.encoder = PanelChromeState::Encoder::starting; }},
        {QStringLiteral("state-words-spinner"), 400, [](auto& s) { s.phase = Phase::words; }},
        {QStringLiteral("state-no-code-matches"), 400,
         [](auto& s) { s.isCode = true; s.query = QStringLiteral("code: retry with backoff"); }},
        {QStringLiteral("state-indexing"), 400, [](auto& s) { s.progress = 0.4567; }},
        {QStringLiteral("state-paused"), 400, [](auto& s) { s.paused = true; s.pending = 40; }},
        {QStringLiteral("state-pending"), 400,
         [](auto& s) { s.pending = 12; s.statusLine = QStringLiteral("Indexing 12 files · Documents"); }},
        {QStringLiteral("state-filters-excluded"), 400,
         [](auto& s) { s.filtersActive = true; s.query = QStringLiteral("kind:video harbour"); }},
        {QStringLiteral("state-no-match"), 400,
         [](auto& s) { s.unavailableRoots = {QStringLiteral("/home/ada/Documents")}; }},
        {QStringLiteral("state-no-match-scoped"), 400,
         [](auto& s) { s.phase = Phase::wordsOnly; s.filterPathPrefix = QStringLiteral("/home/ada/Projects/Alpha"); }},
        {QStringLiteral("state-blank"), 400, [](auto& s) { s.phase = Phase::empty; s.query.clear(); s.activityBadge.reset(); }},
        {QStringLiteral("code-hint"), 400,
         [](auto& s) { s.phase = Phase::codeHint; s.isCode = true; s.query = QStringLiteral("code: "); }},
        {QStringLiteral("code-off"), 400,
         [](auto& s) { s.phase = Phase::codeOff; s.isCode = true; s.query = QStringLiteral("code: "); }},
    };
}

// Returns whether the picture was written, which callers add to their count as 0 or 1. The widget
// is hidden again but not deleted; the caller keeps it.
bool save(QWidget* widget, const QString& path) {
    widget->ensurePolished();
    widget->show();
    // Handling one event can post another, such as a layout change that asks for a repaint, so the
    // queue is run several times. The fixed number of turns keeps this from waiting forever on a
    // widget that never goes idle.
    for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
    const bool written = widget->grab().toImage().save(path);
    widget->hide();
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // A value already set by the caller is kept; the low-power setting below is overwritten
    // regardless. Both are set before the application object and any widget exist.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");  // spinners stand still in pictures
    QApplication app(argc, argv);
    // Read from the application rather than from argv, after Qt has taken out the options it
    // handles itself, so the folder is the first argument left.
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-panel-root-shots OUTDIR\n";
        // Exit codes: 2 for a missing argument, 1 when the folder can't be made or no picture was
        // written, 0 otherwise.
        return 2;
    }
    const QString folder = arguments[1];
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-panel-root-shots: cannot create " << folder << "\n";
        return 1;
    }
    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The override wins over any late reading of the desktop's scheme.
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        // Has to come before the shots are built and painted, since the backdrop asks for the
        // appearance each time it paints.
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const Shot& shot : shots()) {
            PanelChromeState state = searched();
            // Must run before the height is worked out below: for a clipboard shot this call is
            // what measures the feed's height.
            shot.set(state);
            // Allocated on the heap because the backdrop takes it over and deletes it at the end
            // of each turn of the loop.
            auto* view = new SearchPanelView({}, {});
            view->setState(state);
            // A shot with height 0 that never calls the feed's show() would get the height left by
            // the last clipboard shot, so 0 belongs only to shots that do.
            view->setFixedHeight(shot.height > 0 ? shot.height : clipboardFeed().height);
            Backdrop backdrop(view);
            written += save(&backdrop, QStringLiteral("%1/panel-%2-%3.png").arg(folder, shot.name, suffix));
        }
        const ShortcutParser parser = HotkeyPickerParser::make();
        auto combo = [&parser](const char* spec) { return parser.fromSpec(QString::fromLatin1(spec)); };
        struct PickerShot {
            QString name;
            // Empty stands for no shortcut being set, as in the "none" picture.
            std::optional<ShortcutCombo> current;
            std::function<void(SearchShortcutPicker&)> act;
        };
        const std::vector<PickerShot> pickers{
            {QStringLiteral("default"), combo("cmd+shift+space"), [](auto&) {}},
            {QStringLiteral("none"), std::nullopt, [](auto&) {}},
            {QStringLiteral("custom"), combo("ctrl+opt+k"), [](auto&) {}},
            {QStringLiteral("recording-problem"), combo("cmd+shift+space"),
             [](SearchShortcutPicker& picker) {
                 // Recording is switched on before the key arrives. The key goes straight to the
                 // handler, so the picture depends on neither keyboard focus nor a real key event.
                 picker.toggleRecording();
                 picker.handleCustomKey(Qt::Key_A, Qt::ShiftModifier);
             }},
            {QStringLiteral("refused"), combo("cmd+shift+space"), [](SearchShortcutPicker& picker) { picker.clickPreset(5); }},
        };
        for (const PickerShot& shot : pickers) {
            auto* picker = new SearchShortcutPicker(
                shot.current, parser,
                [](const ShortcutCombo& chosen) -> std::optional<QString> {
                    // Gives a reason against every combination it is asked about, so the "refused"
                    // picture doesn't depend on which shortcuts the desktop really has in use.
                    return QStringLiteral("The file manager's search window uses ") + chosen.display;
                },
                {}, false);
            // Only the width is fixed, and the layout decides the height; with the backdrop's
            // margins the pictures come out 680 wide.
            picker->setFixedWidth(640);
            // The steps run before the picker is first shown, so the picture catches their result
            // and not the state before them.
            shot.act(*picker);
            Backdrop backdrop(picker);
            written += save(&backdrop, QStringLiteral("%1/hotkey-picker-%2-%3.png").arg(folder, shot.name, suffix));
        }
    }
    QTextStream(stdout) << written << " pictures in " << folder << "\n";
    // A single written picture is enough for 0, so the printed count tells whether the run was
    // complete: 32 panel and 5 picker shots in two appearances make 74.
    return written > 0 ? 0 : 1;
}
