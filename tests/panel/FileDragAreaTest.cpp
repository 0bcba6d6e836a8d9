// The overlay of widget cells and the QMenu of the file context menu; they
// need a widget application, which the panel suite's entry point provides.
#include "files/FileContextMenu.h"
#include "files/FileDragArea.h"
#include "files/FileMenuActions.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Drives the drag overlay with made-up mouse events and the built menu by triggering its actions,
// then reads counters that the callbacks filled. Both tests begin with this check, because a
// QWidget cannot be created under a plain QCoreApplication, and skip where it fails. Events and
// triggers are delivered directly, so the results can be read on the next line without running an
// event loop.
bool haveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Qt's convention is that buttons() gives the state after the event, so a release reports the left
// button as no longer held while a press or double click reports it down. sendEvent returns once
// the widget has handled the event, which is why it may live on the stack.
void send(QWidget* widget, QEvent::Type type, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(5, 5);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(FileDragAreaTest, aPlainPressOnAMarkedFileClicksAtReleaseAndADoubleClickOpens) {
    if (!haveWidgets()) GTEST_SKIP() << "needs a widget application";
    FileDragArea area;
    area.resize(50, 50);
    area.url = QStringLiteral("/m/b");
    area.selectedURLs = {QStringLiteral("/m/a"), QStringLiteral("/m/b")};
    QList<Qt::KeyboardModifiers> clicks;
    int opens = 0;
    area.onClickWithModifiers = [&](Qt::KeyboardModifiers modifiers) { clicks << modifiers; };
    area.onOpen = [&] { ++opens; };

    // /m/b is among the marked files, so a plain press may be the start of dragging them all and
    // must not click yet.
    send(&area, QEvent::MouseButtonPress);
    EXPECT_TRUE(clicks.isEmpty());
    // Shift is held only at the release, which shows that a delayed click reports the keys of the
    // release, not those of the press.
    send(&area, QEvent::MouseButtonRelease, Qt::ShiftModifier);
    EXPECT_EQ(clicks, QList<Qt::KeyboardModifiers>{Qt::ShiftModifier});

    // With Ctrl the click comes at the press, making two. The release after it must add none,
    // which the last check of this test confirms by still finding two.
    send(&area, QEvent::MouseButtonPress, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 2);
    send(&area, QEvent::MouseButtonRelease, Qt::ControlModifier);
    send(&area, QEvent::MouseButtonDblClick);
    EXPECT_EQ(opens, 1);

    // Where the caller says so, the press is not this overlay's.
    area.allowsHitTestingAt = [](const QPoint&, const QSize&) { return false; };
    // The same Ctrl press that clicked at once above now leaves the count at 2, because the
    // callback turned the position down.
    send(&area, QEvent::MouseButtonPress, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 2);
}

TEST(FileDragAreaTest, theMenuRunsItsItemsWithWhatItCaptured) {
    if (!haveWidgets()) GTEST_SKIP() << "needs a widget application";
    FileMenuActions actions;
    QStringList quickLooks;
    int opens = 0;
    QObject::connect(&actions, &FileMenuActions::quickLookRequested, [&](const QString& path) { quickLooks << path; });
    QObject::connect(&actions, &FileMenuActions::openRequested, [&] { ++opens; });
    const QString clicked = QStringLiteral("/p/a.png");
    FileMenuFacts facts;
    facts.kind = FileKind::image;
    const auto entries = FileContextMenu::entries(clicked, QStringLiteral("Open"), {}, facts);
    std::unique_ptr<QMenu> menu(FileContextMenu::build(entries, clicked, {clicked}, actions, nullptr));
    QStringList titles;
    // The actions are gathered first and triggered after the loop, once it is certain that both
    // exist.
    QAction* quickLook = nullptr;
    QAction* open = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        titles << action->text();
        if (action->text() == QStringLiteral("Preview")) quickLook = action;
        if (action->text() == QStringLiteral("Open")) open = action;
        if (action->text() == QStringLiteral("Duplicate"))
            EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Show in File Manager")));
    // ASSERT ends the test here when an item is missing, before the null pointer would be used
    // below.
    ASSERT_TRUE(quickLook && open);
    quickLook->trigger();
    open->trigger();
    EXPECT_EQ(quickLooks, QStringList{clicked});
    EXPECT_EQ(opens, 1);
}

} // namespace
