// The controls over the preview picture: the PDF page bar (its states, texts
// and page tool), the corner controls (the recognised text they copy, the
// canvas cycle) and the backdrop's modes and checkerboard.
#include "components/TactileButton.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/CheckerboardPattern.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewCanvasMode.h"
#include "previews/PreviewCornerControls.h"
#include "previews/PreviewPageBar.h"
#include "previews/PreviewPicture.h"
#include "previews/PreviewSheets.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Builds the page bar, the corner controls and the checkerboard pattern, clicks their buttons and
// compares texts, signals, clipboard contents and painted pixels with tables of expected values.
// One test goes further and puts a whole preview picture over a fake source, to follow the
// scissors button as far as the registered sheet. The sheet registry, the picture source, the
// remembered PDF page, the shield switches and the system clipboard are shared by the whole
// process. The sheet and the shield switches are therefore put back by guards when a test ends,
// even after a failed assertion, and the source is taken out by hand.
ResultRow pictureRow(FileKind kind) {
    ResultRow row;
    row.id = row.url = QStringLiteral("/d/bar-%1").arg(int(kind));
    row.name = QStringLiteral("file");
    row.kind = kind;
    row.segment = kind == FileKind::pdf ? SegmentKind::page : SegmentKind::image;
    return row;
}

} // namespace

TEST(PreviewPageBar, ButtonsAndTextsFollowThePage) {
    struct Case {
        int page;
        int total;
        bool previous;
        bool next;
        const char* text;
        const char* help;
    };
    // The first and last page of two and a page in the middle: Previous is enabled from page 2 on,
    // Next as long as the page is below the total.
    const std::vector<Case> cases{
        {1, 2, false, true, "1 of 2", "Page 1 of 2 · Shortcuts: [ and ]"},
        {2, 2, true, false, "2 of 2", "Page 2 of 2 · Shortcuts: [ and ]"},
        {4, 9, true, true, "4 of 9", "Page 4 of 9 · Shortcuts: [ and ]"},
    };
    PreviewPageBar bar;
    QList<int> steps;
    QObject::connect(&bar, &PreviewPageBar::stepRequested, &bar, [&steps](int step) { steps.append(step); });
    for (const Case& c : cases) {
        // One bar serves all the cases, so this also checks that new page numbers replace the
        // enabled states and texts of the case before.
        bar.setPages(c.page, c.total);
        EXPECT_EQ(bar.previousButton()->isEnabled(), c.previous) << c.text;
        EXPECT_EQ(bar.nextButton()->isEnabled(), c.next) << c.text;
        EXPECT_EQ(bar.shownText(), QString::fromUtf8(c.text));
        EXPECT_EQ(bar.toolTip(), QString::fromUtf8(c.help));
        // Both buttons are clicked whatever their state, because click() does nothing on a
        // disabled button. Page 1 of 2 therefore adds 1, page 2 of 2 adds -1, and page 4 of 9 adds
        // -1 and then 1.
        bar.previousButton()->click();
        bar.nextButton()->click();
    }
    // Disabled buttons ask nothing: no wrap-around at either end.
    EXPECT_EQ(steps, (QList<int>{1, -1, -1, 1}));
    EXPECT_EQ(bar.cutButton()->toolTip(), QStringLiteral("Extract or Split PDF Pages…"));
}

TEST(PreviewPageBar, ScissorsOpenThePageToolOnThePageShown) {
    std::optional<PreviewSheets::Request> opened;
    PreviewSheets::registerSheet(QStringLiteral("pdfCut"), [&opened](const PreviewSheets::Request& request) { opened = request; });
    // Declared after the variable that the sheet's lambda writes to, so the sheet is unregistered
    // before that variable goes out of scope.
    struct Unregister {
        ~Unregister() { PreviewSheets::unregisterSheet(QStringLiteral("pdfCut")); }
    } unregister;
    PreviewPicture::Source source;
    // Neither load ever answers, so the page bar and its scissors have to appear from the page
    // count alone, without a picture.
    source.load = [](const ResultRow&, double, double, QObject*, PreviewPicture::ImageReply) {};
    source.loadPage = [](const ResultRow&, int, double, double, QObject*, PreviewPicture::ImageReply) {};
    // The count is answered inside the call, which is why the test needs no event loop before it
    // looks for the page bar.
    source.countPages = [](const QString&, double, QObject*, PreviewPicture::CountReply reply) { reply(4); };
    PreviewPicture::setSource(source);
    const ResultRow row = pictureRow(FileKind::pdf);
    // Set before the picture is built, since that is when it takes up the remembered page.
    // Starting on 3 of 4 leaves room for one step forward.
    PDFPreviewState::shared().setPage(3, row);
    PreviewPicture picture(row, {410, 214}, false, {});
    PreviewPicture::setSource({});
    ASSERT_NE(picture.pageBar(), nullptr);
    // The picture is never shown on screen, so isVisible() would be false for every child.
    // isHidden() tells whether the button itself was hidden.
    ASSERT_FALSE(picture.pageBar()->cutButton()->isHidden());
    picture.pageBar()->nextButton()->click();
    EXPECT_EQ(picture.activePage(), 4);
    picture.pageBar()->cutButton()->click();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->row.url, row.url);
    // The request must carry the page reached by the click on Next, not page 3 on which the
    // picture was built.
    EXPECT_EQ(opened->currentPage, std::optional<int>(4));
    EXPECT_TRUE(picture.isShowingPDFCutSheet());
    // Plays the part of the sheet being closed: the picture counts the sheet as showing until this
    // callback runs.
    opened->closed();
    EXPECT_FALSE(picture.isShowingPDFCutSheet());
}

TEST(PreviewCornerControls, CopiesTheRecognizedTextWithoutMarks) {
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    // The store outlives the test, so both switches are put off again on every way out, including
    // a failed ASSERT.
    struct Reset {
        ~Reset() {
            PrivacyShieldStore::shared().setRedactSensitiveText(false);
            PrivacyShieldStore::shared().setTransientClipboard(false);
        }
    } reset;
    ResultRow row = pictureRow(FileKind::screenshot);
    // Without an excerpt there is nothing to copy, and the result is an empty text.
    EXPECT_EQ(PreviewCornerControls::copiedText(row, false), QString());
    row.excerpt = QStringLiteral("Invoice «4711» for «Jane» at jane@example.com");
    const QString plain = QStringLiteral("Invoice 4711 for Jane at jane@example.com");
    struct Case {
        const char* name;
        bool shield;
        bool redact;
        bool transient;
        QString text;
        bool markers;
    };
    // Both switches count only under the shield: the first case has them on with the shield off
    // and still gets the plain text without markers. The masked texts are worked out from the text
    // without « and », so the marks must not change what the masker finds.
    const std::vector<Case> cases{
        {"shield off", false, true, true, plain, false},
        {"shield on, no masking", true, false, false, plain, false},
        {"shield on, masking", true, true, false, PrivacyMasker::mask(plain), false},
        {"shield on, masking, transient", true, true, true, PrivacyMasker::mask(plain), true},
    };
    for (const Case& c : cases) {
        store.setRedactSensitiveText(c.redact);
        store.setTransientClipboard(c.transient);
        EXPECT_EQ(PreviewCornerControls::copiedText(row, c.shield), c.text) << c.name;
        // The same text is checked twice, from the static helper and then from the clipboard after
        // a real click, so that the button cannot drift away from the rule.
        PreviewCornerControls controls(row, c.shield, PreviewCanvasMode::standard);
        ASSERT_NE(controls.copyButton(), nullptr);
        EXPECT_EQ(controls.copyButton()->toolTip(), QStringLiteral("Copy recognized text to clipboard (Alt+C)"));
        controls.copyButton()->click();
        EXPECT_EQ(SystemPasteboard::general().mimeData().text(), c.text) << c.name;
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()), c.markers) << c.name;
    }
}

TEST(PreviewCornerControls, CanvasButtonCyclesThroughTheModes) {
    ResultRow row = pictureRow(FileKind::image);
    PreviewCornerControls controls(row, false, PreviewCanvasMode::standard);
    EXPECT_EQ(controls.copyButton(), nullptr);
    ASSERT_NE(controls.canvasButton(), nullptr);
    PreviewCanvasMode mode = PreviewCanvasMode::standard;
    // The button does not change the mode by itself. It asks, the host works out the next mode and
    // hands it back through setCanvasMode, which brings the title, tooltip and width up to date.
    QObject::connect(&controls, &PreviewCornerControls::canvasCycleRequested, &controls, [&] {
        mode = PreviewCanvasModes::next(mode);
        controls.setCanvasMode(mode);
    });
    struct Step {
        PreviewCanvasMode mode;
        const char* title;  // shown on the button; none in the default mode
        const char* help;
    };
    const std::vector<Step> steps{
        {PreviewCanvasMode::checkerboard, "Checkerboard", "Canvas: Checkerboard · Click to toggle transparency backdrop"},
        {PreviewCanvasMode::black, "Black", "Canvas: Black · Click to toggle transparency backdrop"},
        {PreviewCanvasMode::white, "White", "Canvas: White · Click to toggle transparency backdrop"},
        {PreviewCanvasMode::standard, "", "Canvas: Default · Click to toggle transparency backdrop"},
    };
    // Measured in the default mode, before any click, as the width of a button without a title.
    const int bare = controls.canvasButton()->width();
    for (const Step& step : steps) {
        controls.canvasButton()->click();
        EXPECT_EQ(mode, step.mode) << step.title;
        EXPECT_EQ(controls.canvasButton()->property("shownTitle").toString(), QString::fromUtf8(step.title));
        EXPECT_EQ(controls.canvasButton()->toolTip(), QString::fromUtf8(step.help));
        // The three titled modes must widen the button, and the fourth click, back in the default
        // mode, must bring it down to the bare width again.
        EXPECT_EQ(controls.canvasButton()->width() > bare, *step.title != 0) << step.title;
    }
}

namespace {

// The Qt warnings given while it lives.
class WarningCatcher {
public:
    // The handler found here is kept and put back by the destructor, so catchers must end in the
    // reverse order of their making, as scopes do.
    WarningCatcher() { m_previous = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QStringList caught() const {
        std::lock_guard guard(lock());
        return list();
    }

private:
    // Qt takes a plain function as its message handler, which has no object to work on; the lock
    // and the list are therefore static. The lock is needed because Qt calls the handler on
    // whichever thread gives the message.
    static std::mutex& lock() {
        static std::mutex mutex;
        return mutex;
    }
    static QStringList& list() {
        static QStringList messages;
        return messages;
    }
    // Debug and info messages are dropped; warnings and anything graver are kept. Nothing is
    // passed on to the previous handler, so a caught warning does not reach the test's output.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtDebugMsg || type == QtInfoMsg) return;
        std::lock_guard guard(lock());
        list() << message;
    }
    QtMessageHandler m_previous;
};

} // namespace

// Every corner button has its size from the start: a button made before its
// title is known is the bare capsule, never an unset size that Qt refuses
// with "Negative sizes (-1,-1)".
TEST(PreviewCornerControls, ButtonsHaveASizeFromTheStart) {
    struct Case {
        const char* name;
        FileKind kind;
        bool excerpt;
        int buttons;
    };
    // The canvas button comes with pictures and the copy button with recognised text: a screenshot
    // with text has both, a sound with text has one, and a sound without text has none.
    const std::vector<Case> cases{
        {"picture", FileKind::image, false, 1},
        {"screenshot with text", FileKind::screenshot, true, 2},
        {"sound with text", FileKind::audio, true, 1},
        {"sound", FileKind::audio, false, 0},
    };
    for (const Case& c : cases) {
        ResultRow row = pictureRow(c.kind);
        if (c.excerpt) row.excerpt = QStringLiteral("Harbour interview");
        // In place before the controls are built, because the warning looked for would be given
        // while their buttons are made.
        WarningCatcher warnings;
        PreviewCornerControls controls(row, false, PreviewCanvasMode::standard);
        const QList<TactileButton*> buttons = controls.findChildren<TactileButton*>();
        EXPECT_EQ(int(buttons.size()), c.buttons) << c.name;
        for (const TactileButton* button : buttons) {
            EXPECT_GT(button->sizeHint().width(), 0) << c.name;
            EXPECT_GT(button->sizeHint().height(), 0) << c.name;
            // Equal minimum, maximum and hint mean a fixed size that a layout can neither stretch
            // nor squeeze.
            EXPECT_EQ(button->minimumSize(), button->sizeHint()) << c.name;
            EXPECT_EQ(button->maximumSize(), button->sizeHint()) << c.name;
        }
        EXPECT_EQ(warnings.caught(), QStringList()) << c.name;
    }
    // A host that sizes its button later gets an empty one, without a warning.
    WarningCatcher warnings;
    // QSize() is (-1, -1). The button has to turn it into (0, 0) here and again in setButtonSize,
    // before Qt sees it as a minimum size.
    TactileButton later(QSize(), std::nullopt, {});
    EXPECT_EQ(later.sizeHint(), QSize(0, 0));
    later.setButtonSize(QSize());
    EXPECT_EQ(later.minimumSize(), QSize(0, 0));
    EXPECT_EQ(warnings.caught(), QStringList());
}

TEST(PreviewCanvasMode, RawValuesAndCycle) {
    const std::vector<std::pair<PreviewCanvasMode, QString>> raw{{PreviewCanvasMode::standard, QStringLiteral("Default")},
                                                                 {PreviewCanvasMode::checkerboard, QStringLiteral("Checkerboard")},
                                                                 {PreviewCanvasMode::black, QStringLiteral("Black")},
                                                                 {PreviewCanvasMode::white, QStringLiteral("White")}};
    // The table is in cycle order, so the index checks allCases as well, and the remainder takes
    // the last mode back to the first: (3 + 1) % 4 is 0.
    for (size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(PreviewCanvasModes::allCases[i], raw[i].first);
        EXPECT_EQ(PreviewCanvasModes::rawValue(raw[i].first), raw[i].second);
        EXPECT_EQ(PreviewCanvasModes::fromRawValue(raw[i].second), raw[i].first);
        EXPECT_EQ(PreviewCanvasModes::next(raw[i].first), raw[(i + 1) % raw.size()].first);
    }
    // The lookup is exact, down to the case of the letters: "Default" is a mode and "default" is
    // not.
    for (const QString& other : {QStringLiteral("default"), QStringLiteral(""), QStringLiteral("Grey")})
        EXPECT_EQ(PreviewCanvasModes::fromRawValue(other), std::nullopt) << other.toStdString();
}

TEST(CheckerboardPattern, SquaresAlternateAndAreCutAtTheEdges) {
    const CheckerboardPattern pattern(8);
    struct Case {
        QSizeF size;
        int columns;
        int rows;
    };
    // A square cut by the edge still counts: 20 / 8 = 2.5 gives 3 columns and 12 / 8 = 1.5 gives 2
    // rows, while 16 / 8 gives exactly 2. A width of 0 has no columns but keeps its rows.
    for (const Case& c : {Case{{20, 12}, 3, 2}, Case{{16, 16}, 2, 2}, Case{{0, 12}, 0, 2}, Case{{0.5, 0.5}, 1, 1}}) {
        EXPECT_EQ(pattern.columns(QRectF(QPointF(), c.size)), c.columns);
        EXPECT_EQ(pattern.rows(QRectF(QPointF(), c.size)), c.rows);
    }
    // A side of 0 must give no squares rather than a division by zero.
    EXPECT_EQ(CheckerboardPattern(0).columns(QRectF(0, 0, 20, 20)), 0);

    QImage image(20, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter has its own block so that it has finished with the image before the pixels
        // are read.
        QPainter painter(&image);
        pattern.paint(painter, QRectF(0, 0, 20, 12));
    }
    const int light = qRound(0.94 * 255), dark = qRound(0.82 * 255);
    struct Probe {
        QPoint at;
        int level;
    };
    // A square is light when column plus row is even: (9, 9) lies in column 1, row 1 and is light,
    // while (19, 11) lies in column 2, row 1 and is dark. That last probe is the image's corner
    // pixel, inside a square cut on both sides.
    for (const Probe& p : {Probe{{0, 0}, light}, Probe{{9, 0}, dark}, Probe{{0, 9}, dark}, Probe{{9, 9}, light}, Probe{{19, 11}, dark}}) {
        const QColor colour = image.pixelColor(p.at);
        EXPECT_NEAR(colour.red(), p.level, 1) << p.at.x() << "," << p.at.y();
        EXPECT_EQ(colour.alpha(), 255);
    }
}
