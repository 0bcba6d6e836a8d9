// Dragging files out of result cells: what a drag carries, its picture's
// fan, and the press, click and drag rules.
#include "components/FileDragGesture.h"
#include "components/FileDragSource.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(FileDragSourceTest, aDragCarriesFileURIsOfTheMarkedFilesOnlyFromAMarkedFile) {
    const QStringList marked{QStringLiteral("/m/one.png"), QStringLiteral("/m/two words.pdf"), QStringLiteral("/m/3.txt")};
    EXPECT_EQ(FileDragSource::draggedFiles(marked[1], marked), marked);
    EXPECT_EQ(FileDragSource::draggedFiles(QStringLiteral("/m/other"), marked), QStringList{QStringLiteral("/m/other")});

    const auto data = FileDragSource::mimeData(marked);
    ASSERT_TRUE(data->hasUrls());
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(marked[0]), QUrl::fromLocalFile(marked[1]),
                                         QUrl::fromLocalFile(marked[2])}));
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/uri-list"))),
              QStringLiteral("file:///m/one.png\r\nfile:///m/two%20words.pdf\r\nfile:///m/3.txt\r\n"));
    EXPECT_EQ(data->text(), marked.join(u'\n'));
}

TEST(FileDragSourceTest, theFanStacksFromTheFourthLayer) {
    QList<int> offsets;
    for (const QRect& frame : FileDragSource::fanFrames(QPoint(100, 50), 5)) {
        EXPECT_EQ(frame.size(), QSize(44, 44));
        EXPECT_EQ(frame.y() - 28, frame.x() - 78);  // right and down alike
        offsets << frame.x() - 78;
    }
    EXPECT_EQ(offsets, (QList<int>{0, 4, 8, 12, 12}));

    const auto red = [](const QString&) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    };
    EXPECT_EQ(FileDragSource::fanPicture({QStringLiteral("/a")}, red).size(), QSize(44, 44));
    const QImage five = FileDragSource::fanPicture({"/a", "/b", "/c", "/d", "/e"}, red);
    EXPECT_EQ(five.size(), QSize(56, 56));
    EXPECT_EQ(qAlpha(five.pixel(0, 0)), 0);  // the rounded corner of the top layer
    EXPECT_EQ(QColor(five.pixel(22, 22)), QColor(Qt::red));
}

TEST(FileDragSourceTest, pressClickAndDragRules) {
    using R = FileDragGesture::Reaction;
    const QStringList marked{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
    FileDragGesture gesture;
    gesture.setFiles(QStringLiteral("/b"), marked);

    // A plain press on a marked file clicks at release, with the release's keys.
    EXPECT_EQ(gesture.press({10, 10}, 1, Qt::NoModifier).reaction, R::none);
    EXPECT_EQ(gesture.release(Qt::AltModifier), (FileDragGesture::Answer{R::click, Qt::AltModifier, {}}));

    // The same press then 4 pixels: a drag of all marked files, never a click.
    gesture.press({10, 10}, 1, Qt::NoModifier);
    EXPECT_EQ(gesture.move({13, 10}).reaction, R::none);  // exactly 3 pixels
    EXPECT_EQ(gesture.move({14, 10}), (FileDragGesture::Answer{R::drag, {}, marked}));
    EXPECT_EQ(gesture.move({30, 10}).reaction, R::none);
    EXPECT_EQ(gesture.release(Qt::NoModifier).reaction, R::none);
    gesture.press({10, 10}, 1, Qt::NoModifier);
    EXPECT_EQ(gesture.move({13, 9}).reaction, R::drag);  // 3 right and 1 up

    // Ctrl or Shift on a marked file clicks at once.
    EXPECT_EQ(gesture.press({0, 0}, 1, Qt::ControlModifier), (FileDragGesture::Answer{R::click, Qt::ControlModifier, {}}));
    EXPECT_EQ(gesture.release(Qt::ControlModifier).reaction, R::none);

    // A double click: click, then open; a third press is a click again.
    FileDragGesture single;
    single.setFiles(QStringLiteral("/z"), marked);
    EXPECT_EQ(single.press({0, 0}, 1, Qt::NoModifier).reaction, R::click);
    single.release(Qt::NoModifier);
    EXPECT_EQ(single.press({0, 0}, 2, Qt::NoModifier).reaction, R::open);
    EXPECT_EQ(single.press({0, 0}, 3, Qt::NoModifier).reaction, R::click);
    EXPECT_EQ(single.move({0, 10}), (FileDragGesture::Answer{R::drag, {}, {QStringLiteral("/z")}}));

    // A cell without a file clicks but never drags.
    FileDragGesture empty;
    EXPECT_EQ(empty.press({0, 0}, 1, Qt::NoModifier).reaction, R::click);
    EXPECT_EQ(empty.move({0, 20}).reaction, R::none);
}

} // namespace
