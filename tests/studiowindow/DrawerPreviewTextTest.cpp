// The browsing window's right drawer shows the same preview pane as the
// panel: a document's passage with its marks (left to right and right to
// left), a code stretch with its numbered lines, why each matched, the
// notice for a file gone since indexing, and one palette bar for a picture.
// Drawn in light and dark; when TALLOWMERE_SHOTS names a folder the
// pictures are written there (drawer-text-<state>-<light|dark>.png).
#include "studio/window/StudioRightDrawer.h"

#include "StudioWindowRig.h"

#include "collections/CollectionsStore.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "previewrender/CodeLines.h"
#include "previews/Passage.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "previews/WhyItMatched.h"
#include "components/ColorPaletteBar.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Builds a result row for a file on disk, with the path doubling as id and url. The file has to
// exist when this is called, because its size is read here and QFileInfo reports 0 for a missing
// file.
ResultRow fileRow(const QString& path, FileKind kind, SegmentKind segment) {
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = QFileInfo(path).fileName();
    row.folder = QFileInfo(path).path();
    row.kind = kind;
    row.segment = segment;
    row.size = QFileInfo(path).size();
    // A fixed time rather than the file's own, so the date shown is the same on every run.
    row.modified = 1'700'000'000;
    return row;
}

// Whether the picture holds the marks' yellow (sRGB 1.0, 0.86, 0.2).
bool holdsMarkYellow(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            // 0.86 and 0.2 of 255 are about 219 and 51, and the small margins absorb rounding. One
            // matching pixel is enough.
            if (std::abs(c.red() - 255) <= 2 && std::abs(c.green() - 219) <= 3 && std::abs(c.blue() - 51) <= 3) return true;
        }
    return false;
}

} // namespace

// One drawer is reused for five rows in two appearances, ten passes in all, so each pass also
// shows that nothing is left over from the row before it.
TEST(DrawerPreviewText, TheDrawerShowsPassagesCodeLinesAndTheFilesStateInBothAppearances)
{
    TempFolder files;
    const QString minutesText = QStringLiteral(
        "Harbour committee, minutes of the spring meeting. The tide tables for the new season were checked "
        "against last year's gauge readings. The committee agreed that the harbour lights on the north mole need "
        "new lenses before the regatta, and that the quarterly payments to the dredging contractor continue.");
    const QString hebrewText = QStringLiteral("פרוטוקול ועדת הנמל: מגדלור הנמל יתוקן לפני העונה. הרציף ייסגר בערבים.");
    QString codeText;
    // Thirty lines, of which only the one at index 20 holds the searched call, indented with a
    // tab.
    for (int line = 0; line < 30; ++line)
        codeText += line == 20 ? QStringLiteral("\treturn highTides(day);\n") : QStringLiteral("int step%1 = %1;\n").arg(line);

    // A folder whose path is far wider than the drawer.
    const QString deep = QStringLiteral("Harbour committee/Minutes and agendas of the spring meetings 2026");
    ResultRow minutes = fileRow(files.write(deep + QStringLiteral("/harbour minutes.txt"), minutesText.toUtf8()), FileKind::doc,
                                SegmentKind::chunk);
    minutes.segmentID = 11;
    minutes.loc = 2;
    minutes.info.insert(QStringLiteral("chunks"), QStringLiteral("3"));
    // The excerpt marks only "harbour", while the terms also name "lights". The check further down
    // expects both words marked in the full passage.
    minutes.excerpt = QStringLiteral("agreed that the «harbour» lights on the north mole");
    minutes.terms = {QStringLiteral("harbour"), QStringLiteral("lights")};
    minutes.matchedWords = true;

    ResultRow hebrew = fileRow(files.write(QStringLiteral("נמל.txt"), hebrewText.toUtf8()), FileKind::doc, SegmentKind::chunk);
    hebrew.segmentID = 12;
    // This row has no terms, so the excerpt's own marks are all it brings along.
    hebrew.excerpt = QStringLiteral("«מגדלור» הנמל יתוקן");
    hebrew.matchedWords = true;

    ResultRow tides = fileRow(files.write(QStringLiteral("TideTable.cpp"), codeText.toUtf8()), FileKind::code,
                              SegmentKind::lines);
    tides.segmentID = 13;
    tides.loc = 100;
    tides.locEnd = 129;
    tides.focus = 120;
    tides.terms = {QStringLiteral("highTides")};
    tides.matchedWords = true;

    ResultRow gone = fileRow(files.write(QStringLiteral("old budget.txt"), "budget"), FileKind::doc,
                             SegmentKind::name);
    gone.matchedMeaning = true;
    // Removed only after fileRow has read its size, so the row looks like one indexed while the
    // file was still there.
    QFile::remove(gone.url);

    QImage pixels(320, 200, QImage::Format_RGB32);
    pixels.fill(QColor(40, 110, 200));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is saved.
    QPainter(&pixels).fillRect(0, 120, 320, 80, QColor(230, 160, 60));
    const QString photoPath = files.file(QStringLiteral("bay.png"));
    ASSERT_TRUE(pixels.save(photoPath));
    files.settleTimes();
    ResultRow photo = fileRow(photoPath, FileKind::image, SegmentKind::image);
    photo.matchedMeaning = true;

    Previews::shared().clear();
    // Replies at once, by segment id and by whether code is wanted; a request with the wrong flag
    // gets no text. The lambda holds references to the local texts, so it must be taken out again
    // before they go out of scope.
    Previews::shared().setPassageHook([&](qint64 segment, bool code, Previews::PassageReply reply) {
        reply(segment == 11 && !code   ? std::optional<QString>(minutesText)
              : segment == 12 && !code ? std::optional<QString>(hebrewText)
              : segment == 13 && code  ? std::optional<QString>(codeText)
                                       : std::nullopt);
    });

    TempFolder scratch;
    StudioWindowRig rig;
    CollectionsStore store(scratch.path());
    ResultSet set;
    set.ranked = {minutes, hebrew, tides, gone, photo};
    rig.search->setResults(set);
    rig.search->setHasResults(true);

    QWidget host;
    // Without this the host would not paint the window colour set for each appearance below.
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    StudioRightDrawer::Services services;
    services.collections = &store;
    auto* drawer = new StudioRightDrawer(*rig.context, services, &host);
    layout->addWidget(drawer);
    host.resize(300, 760);
    host.show();
    auto* stack = drawer->findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    // A page still carrying a graphics effect is taken as being in transition, and a picture
    // grabbed then could show it half drawn.
    auto settled = [stack] { return stack->currentWidget() && !stack->currentWidget()->graphicsEffect(); };

    const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
    // Pointers to the rows, so that the loop can tell the states apart by address, as in row ==
    // &gone.
    const std::pair<const char*, ResultRow*> states[] = {
        {"passage", &minutes}, {"passage-rtl", &hebrew}, {"code", &tides}, {"missing", &gone}, {"picture", &photo}};
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
        host.setPalette(palette);
        for (const auto& [name, row] : states) {
            SCOPED_TRACE(std::string(name) + " " + look);
            rig.search->select(*row);
            rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::preview);
            drawer->refresh();
            PreviewPane* pane = drawer->previewPane();
            ASSERT_NE(pane, nullptr);
            // Whether the file still exists is only known once this check is done, so the notice
            // can't be judged earlier.
            ASSERT_TRUE(StudioWindowRig::spinUntil([pane] { return pane->fileChecked(); }));
            // isHidden reads the widget's own flag, so the notice must be switched off for every
            // row but the deleted one.
            EXPECT_EQ(pane->missingNotice()->isHidden(), row != &gone);
            // Nothing in the pane asks for more width than the drawer has.
            EXPECT_LE(pane->minimumSizeHint().width(), drawer->width());
            EXPECT_EQ(pane->findChild<WhyItMatched*>() != nullptr, true);
            // One palette bar, the pane's, for a picture; none otherwise.
            EXPECT_EQ(int(drawer->findChildren<ColorPaletteBar*>().size()), row == &photo ? 1 : 0);
            QWidget* text = pane->picture()->textView();
            if (row == &minutes || row == &hebrew) {
                auto* passage = qobject_cast<Passage*>(text);
                ASSERT_NE(passage, nullptr);
                // The passage text is empty until the reply has been taken in, so the marks are
                // read only after this wait.
                ASSERT_TRUE(StudioWindowRig::spinUntil([passage] { return passage->text().has_value(); }));
                if (row == &minutes)
                    EXPECT_TRUE(passage->markedText().contains(QStringLiteral("the «harbour» «lights» on")));
                else
                    EXPECT_TRUE(passage->markedText().contains(QStringLiteral("«מגדלור»")));
            } else if (row == &tides) {
                auto* lines = qobject_cast<CodeLines*>(text);
                ASSERT_NE(lines, nullptr);
                // The code opens at index 18, two lines above the focus line at index 20.
                ASSERT_TRUE(StudioWindowRig::spinUntil([lines] { return lines->topLine() == 18; }));
                // The tab from the source appears as four spaces.
                EXPECT_EQ(lines->shownLines().value(20), QStringLiteral("    return highTides(day);"));
            }
            // The condition is never true, so this simply keeps events running until the time
            // limit, and the result is ignored on purpose.
            StudioWindowRig::spinUntil([] { return false; }, 300);  // palette, thumbnails and layout settle
            ASSERT_TRUE(StudioWindowRig::spinUntil(settled));
            const QImage shot = host.grab().toImage();
            // A blank or barely drawn drawer would have too few colours to pass.
            EXPECT_GE(distinctColours(shot, 40), 40);
            if (row == &minutes || row == &hebrew || row == &tides) EXPECT_TRUE(holdsMarkYellow(shot));
            if (!outDir.isEmpty()) {
                QDir().mkpath(outDir);
                shot.save(outDir + QStringLiteral("/drawer-text-%1-%2.png").arg(QString::fromUtf8(name), QString::fromUtf8(look)));
            }
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    // The hook refers to this test's local texts, so it must not stay behind in the shared object.
    Previews::shared().setPassageHook({});
    Previews::shared().clear();
    // Background work gets up to ten seconds to finish before the rows and temporary folders above
    // are destroyed.
    QThreadPool::globalInstance()->waitForDone(10'000);
}
