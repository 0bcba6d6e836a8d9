// The panel's root and chrome widgets, offscreen: which pieces show for a
// state, what a drop does, the footer's texts and buttons, the header's
// items and field, and the command lists' highlight.
#include "panel/BatchFooter.h"
#include "components/StudioCardFamily.h"
#include "panel/ClipboardHistoryList.h"
#include "components/CodeHint.h"
#include "panel/FilterPillsBar.h"
#include "panel/PanelContentArea.h"
#include "panel/PanelHeaderView.h"
#include "components/PanelSearchField.h"
#include "panel/PanelStatusLine.h"
#include "panel/SearchPanelView.h"
#include "panel/SlashCommandList.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Actions in the order they were called, each as one line of text. The recording lambdas hold a
// reference to it, so it must outlive every widget built with them; the tests declare it first for
// that reason.
struct Recorded {
    QStringList calls;
};

// Each entry is a short name, followed by its argument where there is one, such as "queryImage
// 5x4" or "slash 1", so a test can compare plain strings. Actions not set here, chooseCodeFolders
// among them, keep their default value.
PanelChromeActions recordingActions(Recorded& recorded) {
    PanelChromeActions actions;
    actions.addFolder = [&recorded](const QString& folder) { recorded.calls << QStringLiteral("addFolder ") + folder; };
    actions.setQueryImageFile = [&recorded](const QString& path) { recorded.calls << QStringLiteral("queryFile ") + path; };
    actions.setQueryImage = [&recorded](const QImage& image) {
        recorded.calls << QStringLiteral("queryImage %1x%2").arg(image.width()).arg(image.height());
    };
    actions.setQuery = [&recorded](const QString& text) { recorded.calls << QStringLiteral("query ") + text; };
    actions.clearMarks = [&recorded] { recorded.calls << QStringLiteral("clearMarks"); };
    actions.executeSlashCommand = [&recorded](int index) { recorded.calls << QStringLiteral("slash %1").arg(index); };
    return actions;
}

// Sends press and release straight to the widget, so it works without a real pointer. Both are
// handled before the function returns. The release reports no buttons still held, as Qt does when
// the last one goes up.
void clickCentre(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The common starting state: one folder, five searchable files and the final results of "cat".
// Tests change only the fields they are about.
PanelChromeState expanded() {
    PanelChromeState state;
    state.roots = {QStringLiteral("/home/u/Desktop")};
    state.searchable = 5;
    state.isExpanded = true;
    state.query = QStringLiteral("cat");
    state.phase = PanelChromeState::Phase::meaning;
    return state;
}

} // namespace

TEST(SearchPanelViewWidgets, DropsActOnTheFirstItemAfterAccepting) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Photos"));
    const QString folder = dir.filePath(QStringLiteral("Photos"));
    const QString hidden = dir.filePath(QStringLiteral(".secret.png"));
    const QString picture = dir.filePath(QStringLiteral("cat.png"));
    // The files stay empty, since for a dropped file only the path is passed on. Each is closed
    // when its QFile goes out of scope.
    for (const QString& path : {hidden, picture}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Recorded recorded;
    SearchPanelView view(recordingActions(recorded), {});

    // Here accepted is what handleDrop returns, and calls is what must have been recorded once the
    // event loop has run. The hidden file shows that the two are separate: it is accepted and then
    // nothing happens.
    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
        QStringList calls;
    };
    const std::vector<Case> cases{
        {"folder", {QUrl::fromLocalFile(folder)}, true, {QStringLiteral("addFolder ") + folder}},
        {"hidden file", {QUrl::fromLocalFile(hidden)}, true, {}},
        {"picture, then a folder", {QUrl::fromLocalFile(picture), QUrl::fromLocalFile(folder)}, true,
         {QStringLiteral("queryFile ") + picture}},
    };
    for (const auto& testCase : cases) {
        // Every case starts from an empty record, so a call left over from the case before cannot
        // satisfy it.
        recorded.calls.clear();
        QMimeData data;
        data.setUrls(testCase.urls);
        EXPECT_EQ(view.handleDrop(&data), testCase.accepted) << testCase.name;
        EXPECT_TRUE(recorded.calls.isEmpty()) << testCase.name << ": acts only after the drop returns";
        // The action is put off until handleDrop has returned, so the event loop has to turn
        // before it can be seen.
        processEventTurns(3);
        EXPECT_EQ(recorded.calls, testCase.calls) << testCase.name;
    }

    recorded.calls.clear();
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    // Plain text is refused outright, unlike the image data below.
    EXPECT_FALSE(view.handleDrop(&text));

    QMimeData broken;
    broken.setData(QStringLiteral("image/png"), QByteArray("not a picture"));
    // Offering an image format is enough to be accepted. The bytes cannot be decoded, so no query
    // image is set afterwards.
    EXPECT_TRUE(view.handleDrop(&broken));
    processEventTurns(3);
    EXPECT_TRUE(recorded.calls.isEmpty());

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Width and height differ so that swapping them would show in the recorded "5x4".
    QImage(5, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    QMimeData image;
    image.setData(QStringLiteral("image/png"), png);
    EXPECT_TRUE(view.handleDrop(&image));
    processEventTurns(3);
    EXPECT_EQ(recorded.calls, QStringList{QStringLiteral("queryImage 5x4")});
}

TEST(SearchPanelViewWidgets, SectionsAndFooterFollowTheState) {
    Recorded recorded;
    SearchPanelView view(recordingActions(recorded), {});
    PanelChromeState state = expanded();
    // A query and a phase are set, yet a panel that is not expanded has no section.
    state.isExpanded = false;
    view.setState(state);
    EXPECT_EQ(view.section(), nullptr);

    state = expanded();
    state.note = QStringLiteral("Copied 2 paths");
    view.setState(state);
    ASSERT_NE(view.section(), nullptr);
    EXPECT_EQ(view.section()->objectName(), QStringLiteral("content"));
    // The cast gives null both for a missing footer and for one of another type, so the assertion
    // after it covers both.
    auto* line = qobject_cast<PanelStatusLine*>(view.footer());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Copied 2 paths"));

    // The note is still set, but a marked row puts the batch footer in place of the status line.
    // With a single row there is no Compare text.
    state.markedRows = {PanelChromeState::MarkedRow{FileKind::image, false}};
    view.setState(state);
    auto* footer = qobject_cast<BatchFooter*>(view.footer());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->texts(), (QStringList{QStringLiteral("1 marked"), QStringLiteral("· Drag anywhere"),
                                            QStringLiteral("Stage Alt+D"), QStringLiteral("Zip"), QStringLiteral("Clear")}));
    state.markedRows << PanelChromeState::MarkedRow{FileKind::pdf, false};
    view.setState(state);
    // Asked for again after setState, so the test does not rely on the earlier footer widget still
    // being there.
    footer = qobject_cast<BatchFooter*>(view.footer());
    ASSERT_NE(footer, nullptr);
    // The picture and the PDF make a pair that can be compared, which adds this button.
    EXPECT_TRUE(footer->texts().contains(QStringLiteral("Compare Ctrl+Alt+D")));
    state.markedRows.clear();
    view.setState(state);
    EXPECT_NE(qobject_cast<PanelStatusLine*>(view.footer()), nullptr) << "clearing marks brings the status line back";

    state.isClipboardHistoryMode = true;
    view.setState(state);
    EXPECT_EQ(view.section()->objectName(), QStringLiteral("clipboardHistory"));
    // Clipboard mode is still on, so this also checks that slash commands take precedence over it.
    // They leave no footer either, although the note is still set.
    state.isSlashCommandActive = true;
    view.setState(state);
    EXPECT_EQ(view.section()->objectName(), QStringLiteral("slashCommands"));
    EXPECT_EQ(view.footer(), nullptr);
}

TEST(SearchPanelViewWidgets, HeaderItemsAndField) {
    Recorded recorded;
    PanelHeaderView header(recordingActions(recorded));
    PanelChromeState state = expanded();
    // The shared state carries the query "cat"; here the header is tested with an empty field.
    state.query.clear();
    state.clipboardImage = QImage(8, 8, QImage::Format_RGB32);
    state.unavailableRoots = {QStringLiteral("/mnt/Photos")};
    header.setState(state);
    EXPECT_EQ(header.itemNames(), (QStringList{QStringLiteral("modeGlyph"), QStringLiteral("searchField"),
                                               QStringLiteral("clipboardOffer"), QStringLiteral("lockedNotice"),
                                               QStringLiteral("viewModeSwitch")}));
    // The changes build on the state above, so clipboardImage is still set. Even so the offer is
    // gone from the second list, while the two chips stand between the glyph and the field.
    state.isClipboardHistoryMode = true;
    state.queryImageThumbnail = QImage(8, 8, QImage::Format_RGB32);
    state.phase = PanelChromeState::Phase::words;
    // Together with the words phase this brings up the warm-up spinner.
    state.encoder = PanelChromeState::Encoder::starting;
    state.unavailableRoots.clear();
    header.setState(state);
    EXPECT_EQ(header.itemNames(), (QStringList{QStringLiteral("modeGlyph"), QStringLiteral("clipboardChip"),
                                               QStringLiteral("visualQueryChip"), QStringLiteral("searchField"),
                                               QStringLiteral("warmUpSpinner"), QStringLiteral("viewModeSwitch")}));
    EXPECT_EQ(header.field()->placeholderText(), QStringLiteral("Filter clipboard history…"));
    EXPECT_EQ(header.field()->accessibleName(), QStringLiteral("Search"));

    // Edits go to the query; a composition in progress is never overwritten.
    PanelSearchField* field = header.field();
    field->setModelText(QStringLiteral("ca"));
    // The "t" is only being composed. It is not part of the field's text yet, so text() still
    // gives "ca" below.
    QInputMethodEvent compose(QStringLiteral("t"), {});
    QApplication::sendEvent(field, &compose);
    EXPECT_TRUE(field->isComposing());
    // Dropped, not kept for later: after the commit the field continues from "ca" and reports
    // "cat". Had the text been written, the composition would have ended up behind "dog".
    field->setModelText(QStringLiteral("dog"));
    EXPECT_EQ(field->text(), QStringLiteral("ca"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("t"));
    QApplication::sendEvent(field, &commit);
    EXPECT_FALSE(field->isComposing());
    // Committing ends the composition and reports the whole text, "ca" plus "t". Only the last
    // entry is read, so earlier reports do not matter.
    EXPECT_EQ(recorded.calls.last(), QStringLiteral("query cat"));
    // The same call that was ignored during the composition now takes effect.
    field->setModelText(QStringLiteral("dog"));
    EXPECT_EQ(field->text(), QStringLiteral("dog"));
}

TEST(SearchPanelViewWidgets, PillsReadTheirRemoveButtonsByDescription) {
    QList<int> removed;
    // The third string of each pill is its spoken description. The remove label is built from that
    // one, giving "Remove kind PDF" and not "Remove Kind: PDF".
    FilterPillsBar bar({{QStringLiteral("doc"), QStringLiteral("Kind: PDF"), QStringLiteral("kind PDF")},
                        {QStringLiteral("tag"), QStringLiteral("Tag: red"), QStringLiteral("tag red")}},
                       [&removed](int index) { removed << index; });
    EXPECT_EQ(bar.removeLabels(), (QStringList{QStringLiteral("Remove kind PDF"), QStringLiteral("Remove tag red")}));
    auto buttons = bar.widget()->findChildren<StudioCardFrame*>(QStringLiteral("removePill"));
    ASSERT_EQ(buttons.size(), 2);
    // The second pill is clicked because its index, 1, could not be mistaken for a default of 0.
    clickCentre(buttons[1]);
    EXPECT_EQ(removed, QList<int>{1});
}

TEST(SearchPanelViewWidgets, CommandListHighlights) {
    Recorded recorded;
    PanelChromeState state = expanded();
    state.slashCommands = {{QStringLiteral("/dup"), QStringLiteral("Find Duplicates"), QStringLiteral("detail"), QStringLiteral("doc")},
                           {QStringLiteral("/code"), QStringLiteral("Code Search"), QStringLiteral("detail"), QStringLiteral("curlybraces")}};
    // Two commands exist, so valid indexes are 0 and 1. This list does not clamp: 5 highlights
    // nothing.
    state.selectedSlashCommandIndex = 5;
    SlashCommandList past(state, recordingActions(recorded));
    EXPECT_EQ(past.highlightedRow(), std::nullopt) << "an index past the end highlights no slash row";
    state.selectedSlashCommandIndex = 1;
    SlashCommandList second(state, recordingActions(recorded));
    EXPECT_EQ(second.highlightedRow(), 1);

    state.clipboardItems = {{QStringLiteral("one"), QStringLiteral("TEXT"), QStringLiteral("text.alignleft"), 0, {}},
                            {QStringLiteral("two"), QStringLiteral("FILE"), QStringLiteral("doc"), 0, {}}};
    // The clipboard list clamps where the slash list does not: with two items 9 becomes 1, and -3
    // below becomes 0.
    state.selectedClipboardIndex = 9;
    ClipboardHistoryList clipboard(state, recordingActions(recorded));
    EXPECT_EQ(clipboard.highlightedRow(), 1);
    clipboard.setSelectedIndex(-3);
    EXPECT_EQ(clipboard.highlightedRow(), 0);

    // The arguments are the item's time and the present, in seconds. Partial units are dropped:
    // 300 s is 5 minutes, 90000 s is a little over one day of 86400 s and reads "1 day ago".
    EXPECT_EQ(ClipboardHistoryList::relativeTime(100, 100.5), QStringLiteral("now"));
    EXPECT_EQ(ClipboardHistoryList::relativeTime(100, 400), QStringLiteral("5 min. ago"));
    EXPECT_EQ(ClipboardHistoryList::relativeTime(0, 90000), QStringLiteral("1 day ago"));
    EXPECT_EQ(ClipboardHistoryList::relativeTime(0, 3 * 86400 + 5), QStringLiteral("3 days ago"));
}

namespace {

// The hint's two controls, as the content area hands them over.
CodeHint::Actions hintActions(const PanelChromeActions& actions) {
    // Filled by position, so the order must match the members of CodeHint::Actions.
    return {actions.chooseCodeFolders, actions.setQuery};
}

} // namespace

// The flag switches between two forms: false offers three example queries and no folder button,
// true offers the folder button and no examples.
TEST(SearchPanelViewWidgets, CodeHintStates) {
    Recorded recorded;
    CodeHint invite(false, hintActions(recordingActions(recorded)));
    auto chips = invite.findChildren<StudioCardFrame*>(QStringLiteral("codeExample"));
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(invite.findChild<QWidget*>(QStringLiteral("chooseCodeFolders")), nullptr);
    // Clicking an example sets it as the query with its "code:" prefix, so it runs as a code
    // search.
    clickCentre(chips[1]);
    EXPECT_EQ(recorded.calls, QStringList{QStringLiteral("query code: where the settings are saved")});

    CodeHint off(true, hintActions(recordingActions(recorded)));
    EXPECT_TRUE(off.findChildren<StudioCardFrame*>(QStringLiteral("codeExample")).isEmpty());
    // Only the presence of the button is checked. It is not clicked, as the recorder has no entry
    // for choosing folders.
    EXPECT_NE(off.findChild<QWidget*>(QStringLiteral("chooseCodeFolders")), nullptr);
}
