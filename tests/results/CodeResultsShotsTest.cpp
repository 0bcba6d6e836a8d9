// Pictures of the code results, the code placeholder, the kind chips and the
// timeline's range menu for looking at them: with TALLOWMERE_SHOTS set to a
// folder, writes code-list, code-off, code-hint, chips-all, chips-code and
// time-range (with its menu open), each in light and dark. Without it the
// test is skipped.
#include "studio/results/CodeOffOrHint.h"
#include "studio/results/CodeResultsList.h"
#include "studio/results/KindFilters.h"
#include "studio/results/StudioTimeRangeMenu.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Renders the widgets without a host window and saves what they draw, so the checks prove that an
// image was written, not what it looks like. For both appearances the test applies the look first,
// then builds a fresh rig and fills its search model before each widget is grabbed. The blocks of
// one pass share that model, so later ones replace the query, filter and counts left by earlier
// ones. The rows point at real files in a temporary folder, and small widgets go through a shared
// helper that borrows them and gives them back without a parent.
ResultRow shotCodeRow(const TempFolder& folder, const QString& relative, const QString& excerpt, double first,
                  double last)
{
    const QString path = folder.file(relative);
    // The relative paths have folders in them, and opening a file for writing does not create its
    // missing parents.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("// code\n");
    ResultRow row = ResultRow::fromFile(path, FileKind::code, first, last, excerpt);
    // Makes the first and last values a range of lines, such as 12 to 20 for retry.py.
    row.segment = SegmentKind::lines;
    row.matchedMeaning = true;
    return row;
}

// A widget on the canvas colour, `margin` around it.
QImage framed(QWidget* widget, QSize size, int margin)
{
    QWidget frame;
    frame.setAutoFillBackground(true);
    QPalette colours = frame.palette();
    colours.setColor(QPalette::Window, Tokens::finderCanvas().current());
    frame.setPalette(colours);
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(margin, margin, margin, margin);
    widget->setParent(&frame);
    // The alignment keeps the widget at its own size in the top left corner instead of stretching
    // it over the frame.
    column->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    frame.resize(size);
    frame.show();
    // The condition never holds, so this runs the event loop for the full 150 ms and lets layout
    // and painting settle before the grab.
    StudioWindowRig::spinUntil([] { return false; }, 150);
    const QImage shot = frame.grab().toImage();
    // The frame is a local and would delete its children on return. Callers go on using the
    // widget, and one passes a stack object, so it has to be detached first.
    widget->setParent(nullptr);
    return shot;
}

} // namespace

TEST(CodeResultsShots, WritesPictures)
{
    const QString folder = qEnvironmentVariable("TALLOWMERE_SHOTS");
    // An unset and an empty variable both end the test here, before the shared appearance is
    // touched.
    if (folder.isEmpty()) GTEST_SKIP() << "set TALLOWMERE_SHOTS to a folder to write the pictures";
    QDir().mkpath(folder);
    TempFolder files;
    // The rows differ in shape: an excerpt of several lines, a range of one line (48 to 48), a row
    // with no excerpt and a short one-line excerpt.
    const std::vector<ResultRow> ranked{
        shotCodeRow(files, u"harbour-app/net/retry.py"_qs,
                u"def «retry»(request, attempts=5):\n    for n in range(attempts):\n        «backoff»(n)"_qs, 12, 20),
        shotCodeRow(files, u"harbour-app/net/client.ts"_qs, u"export async function fetchWith«Retry»(url: string)"_qs, 48, 48),
        shotCodeRow(files, u"notes-site/build/Makefile"_qs, QString(), 3, 9),
        shotCodeRow(files, u"harbour-app/src/main.cpp"_qs, u"while (!done) { «backoff».wait(); }"_qs, 7, 7),
    };
    const std::vector<ResultRow> weaker{
        shotCodeRow(files, u"notes-site/scripts/deploy.sh"_qs, u"sleep $((2 ** «attempt»))"_qs, 31, 33),
    };

    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        PlatformFlags::shared().setAppearance(look);
        ApplicationAppearance::apply(look);
        const QString suffix = look == Appearance::dark ? u"-dark.png"_qs : u"-light.png"_qs;
        AppSettings settings;
        settings.codeRoots = {files.path()};
        StudioWindowRig rig({}, settings);
        SearchModel& search = *rig.search;

        {
            search.setQuery(u"code: retry with backoff"_qs);
            ResultSet set;
            set.ranked = ranked;
            set.weaker = weaker;
            search.setResults(set);
            search.setHasResults(true);
            search.setShowWeaker(true);
            CodeResultsList list(*rig.context);
            list.resize(820, 440);
            list.show();
            list.reload();
            search.select(ranked[1]);
            StudioWindowRig::spinUntil([] { return false; }, 200);
            EXPECT_TRUE(list.grab().save(folder + u"/code-list"_qs + suffix));
        }
        for (const SearchPhase phase : {SearchPhase::codeOff, SearchPhase::codeHint}) {
            auto* hint = new CodeOffOrHint(phase, search, [] {});
            // The frame of 720 by 380 less a margin of 10 on every side leaves exactly 700 by 360.
            hint->setMinimumSize(700, 360);
            const QImage shot = framed(hint, {720, 380}, 10);
            delete hint;
            EXPECT_TRUE(shot.save(folder + (phase == SearchPhase::codeOff ? u"/code-off"_qs : u"/code-hint"_qs) + suffix));
        }
        {
            search.setFilter(std::nullopt);
            search.setQuery(u"harbour"_qs);
            search.setCounts({{ResultGroupKind::images, 14}, {ResultGroupKind::documents, 3}, {ResultGroupKind::video, 0},
                              {ResultGroupKind::code, 5}});
            auto* row = new KindFilters(search, true);
            EXPECT_TRUE(framed(row, {620, 60}, 14).save(folder + u"/chips-all"_qs + suffix));
            // Copied before the filter changes, because the search that the change starts would
            // replace the counts. The copy is put back after both filter changes below.
            const SearchModel::GroupCounts counts = search.counts();
            search.setFilter(ResultGroupKind::code);
            search.setCounts(counts);  // the rerun with the scripted engine found nothing
            row->refresh();
            EXPECT_TRUE(framed(row, {620, 60}, 14).save(folder + u"/chips-code"_qs + suffix));
            // Video has a count of 0, so this picture shows a chosen chip with nothing behind it.
            search.setFilter(ResultGroupKind::video);
            search.setCounts(counts);
            row->refresh();
            EXPECT_TRUE(framed(row, {620, 60}, 14).save(folder + u"/chips-video"_qs + suffix));
            delete row;
        }
        {
            StudioTimeRangeMenu menu(StudioTimelineFilter::past7Days, {});
            menu.show();
            const QImage button = framed(&menu, {200, 50}, 14);
            // Unlike exec(), popup() returns at once, so the open menu can be grabbed from here.
            menu.windowsMenu()->popup(QPoint(0, 0));
            StudioWindowRig::spinUntil([] { return false; }, 150);
            const QImage open = menu.windowsMenu()->grab().toImage();
            menu.windowsMenu()->hide();
            // Stacks the menu under the button. A 200 by 50 button and a 180 by 200 menu would
            // give 220 by 260; the menu starts at x 14, in line with the button's margin.
            QImage both(std::max(button.width(), open.width()) + 20, button.height() + open.height() + 10,
                        QImage::Format_ARGB32_Premultiplied);
            both.fill(Tokens::finderCanvas().current());
            QPainter painter(&both);
            painter.drawImage(0, 0, button);
            painter.drawImage(14, button.height(), open);
            painter.end();
            EXPECT_TRUE(both.save(folder + u"/time-range"_qs + suffix));
        }
    }
    // The loop ends on dark and these settings are shared by the process, so they are put back for
    // the tests that follow.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}
