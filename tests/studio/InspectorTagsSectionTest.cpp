// The inspector's tags section on real files carrying "user.xdg.tags": the
// chips and the add menu toggle tags, the new-tag field only adds (to the
// file it was opened for), a refused write leaves the chips alone and says
// why, and the window's results follow a change.
#include "StudioModelRig.h"
#include "sidebar/SidebarInput.h"

#include "Platform/FileAttributes.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "studio/views/inspector/InspectorAddTagButton.h"
#include "components/InspectorNewTagField.h"
#include "components/InspectorTagChip.h"
#include "studio/views/inspector/StudioInspectorTagsSection.h"
#include "tags/FinderTag.h"
#include "tags/TagWriteError.h"
#include "support/SignalCount.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using MenuItem = StudioInspectorTagsSection::MenuItem;

// Toasts held by a manager of the test's own, drawn or only announced.
struct ToastLog {
    ToastManager manager;
    QStringList announced;
    ToastLog()
    {
        QObject::connect(&manager, &ToastManager::announced, [this](const QString& message) { announced << message; });
    }
};

class InspectorTagsSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FileAttributes::acceptsUserAttributes(rig.dir.path()))
            GTEST_SKIP() << "the file system refuses user extended attributes";
    }

    // A file with its tags stored as the desktop stores them.
    QString file(const QString& name, const QByteArray& tags = {})
    {
        const QString path = rig.dir.file(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
        out.close();
        if (!tags.isEmpty()) {
            EXPECT_EQ(FileAttributes::write(path, FinderTag::userTagsXattrKey, tags), 0);
        }
        FinderTag::invalidateTagCache(path);
        return path;
    }

    static ResultRow rowFor(const QString& path) { return ResultRow::fromFile(path, FileKind::doc); }

    std::unique_ptr<StudioInspectorTagsSection> section(StudioInspectorTagsSection::Services services = {})
    {
        if (!services.toasts) services.toasts = &toasts.manager;
        return std::make_unique<StudioInspectorTagsSection>(*rig.model, services);
    }

    static void show(StudioInspectorTagsSection& tags, const QString& path)
    {
        tags.setRow(rowFor(path), false);
        const QList<FileTag> stored = FinderTag::readTags(path);
        tags.setTags(std::vector<FileTag>(stored.begin(), stored.end()));
    }

    static bool waitForWrite(StudioInspectorTagsSection& tags, const SignalCount& finished, int count = 1)
    {
        (void)tags;
        return StudioModelRig::spinUntil([&] { return finished.count() >= count; }, 20'000);
    }

    static QStringList names(const std::vector<FileTag>& tags)
    {
        QStringList out;
        for (const FileTag& tag : tags) out << tag.name;
        return out;
    }
    static QStringList onDisk(const QString& path)
    {
        FinderTag::invalidateTagCache(path);
        return FinderTag::tags(path);
    }

    StudioModelRig rig;
    ToastLog toasts;
};

// Chips and menu items toggle: a tag the file carries (by the same-tag rule)
// goes, any other is added with the colour given.
TEST_F(InspectorTagsSectionTest, TogglesWriteReadBackAndShowWhatTheFileHolds)
{
    struct Case {
        const char* label;
        QByteArray stored;
        QString name;
        int colorIndex;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"grey removes Gray", "Gray", QStringLiteral("grey"), 1, {}},
        {"letter case does not matter", "Red,Work", QStringLiteral("RED"), 6, {QStringLiteral("Work")}},
        {"a standard colour is added", "Work", QStringLiteral("Green"), 2, {QStringLiteral("Work"), QStringLiteral("Green")}},
        {"a known custom tag is added", "", QStringLiteral("Receipts"), 4, {QStringLiteral("Receipts")}},
        {"every same tag goes", "Gray,grey,Blue", QStringLiteral("Gray"), 1, {QStringLiteral("Blue")}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = file(QStringLiteral("toggle-%1.txt").arg(n++), c.stored);
        auto tags = section();
        show(*tags, path);
        SignalCount finished(tags.get(), &StudioInspectorTagsSection::writeFinished);
        SignalCount changed(tags.get(), &StudioInspectorTagsSection::tagsChanged);
        tags->toggleFinderTag(c.name, c.colorIndex);
        ASSERT_TRUE(waitForWrite(*tags, finished));
        EXPECT_EQ(onDisk(path), c.expected);
        EXPECT_EQ(names(tags->tags()), c.expected);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(toasts.announced.isEmpty()) << toasts.announced.join(u'|').toStdString();
    }
}

// A click where the chip is pressed: on its name or on its cross.
void clickAt(QWidget* target, const QPointF& local)
{
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Only the cross takes a tag off, and that removal is the page's newest
// undo entry; a click on the name stands for the tag (its files are shown)
// and leaves the file's tags alone.
TEST_F(InspectorTagsSectionTest, OnlyTheCrossRemovesATagAndTheRemovalIsUndone)
{
    const QString path = file(QStringLiteral("chips.txt"), "Red,Work");
    auto tags = section();
    show(*tags, path);
    tags->resize(300, 120);
    const auto chipNamed = [&](const QString& name) -> InspectorTagChip* {
        for (InspectorTagChip* chip : tags->findChildren<InspectorTagChip*>())
            if (chip->tag().name == name) return chip;
        return nullptr;
    };
    InspectorTagChip* work = chipNamed(QStringLiteral("Work"));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->toolTip(), StringTable::formatted(QStringLiteral("Remove “%@” Finder tag"), {QStringLiteral("Work")}));
    SignalCount finished(tags.get(), &StudioInspectorTagsSection::writeFinished);

    // The name: the tag's files, the file untouched, nothing to undo.
    clickAt(work, QPointF(work->height() * 1.5, work->height() / 2.0));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(onDisk(path), (QStringList{QStringLiteral("Red"), QStringLiteral("Work")}));
    EXPECT_EQ(rig.model->navSection(), StudioNavSection::tag(QStringLiteral("Work")));
    EXPECT_FALSE(rig.model->undoHistory().canUndo());

    // The cross: the tag goes, with "Undo Remove Tag".
    clickAt(work, work->crossRect().center());
    ASSERT_TRUE(waitForWrite(*tags, finished));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(onDisk(path), QStringList{QStringLiteral("Red")});
    ASSERT_EQ(tags->findChildren<InspectorTagChip*>().size(), 1);
    EXPECT_EQ(tags->findChildren<InspectorTagChip*>().front()->tag(), (FileTag{QStringLiteral("Red"), 6}));
    EXPECT_EQ(tags->addMenuTitle(), InspectorAddTagButton::title(true));
    EXPECT_EQ(rig.model->undoHistory().undoTitle(), QStringLiteral("Undo Remove Tag"));

    ASSERT_TRUE(rig.model->undoHistory().undoNewest());
    ASSERT_TRUE(waitForWrite(*tags, finished, 2));
    EXPECT_EQ(onDisk(path), (QStringList{QStringLiteral("Red"), QStringLiteral("Work")}));
    EXPECT_FALSE(rig.model->undoHistory().canUndo());
}

// The field adds and never removes: a name the file already carries, in any
// letter case or as the other spelling of grey, leaves the file as it is.
TEST_F(InspectorTagsSectionTest, NewTagFieldOnlyAddsWithoutColour)
{
    struct Case {
        const char* label;
        QByteArray stored;
        QString typed;
        QStringList expected;
        bool written;
    };
    const std::vector<Case> cases{
        {"a new name gets no colour", "", QStringLiteral("  Project Atlas  "), {QStringLiteral("Project Atlas")}, true},
        {"grey keeps Gray", "Gray", QStringLiteral("grey"), {QStringLiteral("Gray")}, false},
        {"another case keeps the tag", "Work,Red", QStringLiteral("WORK"), {QStringLiteral("Work"), QStringLiteral("Red")}, false},
        {"blank changes nothing", "Red", QStringLiteral("   "), {QStringLiteral("Red")}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = file(QStringLiteral("field-%1.txt").arg(n++), c.stored);
        auto tags = section();
        show(*tags, path);
        SignalCount finished(tags.get(), &StudioInspectorTagsSection::writeFinished);
        tags->openNewTagField();
        ASSERT_TRUE(tags->isAddingCustomTag());
        auto* field = tags->findChild<InspectorNewTagField*>();
        ASSERT_NE(field, nullptr);
        field->lineEdit()->setFocus();
        SidebarInput::keyClicks(field->lineEdit(), c.typed);
        SidebarInput::keyClick(field->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(tags->isAddingCustomTag());
        EXPECT_TRUE(tags->newTagName().isEmpty());
        if (!c.typed.trimmed().isEmpty()) {
            ASSERT_TRUE(waitForWrite(*tags, finished));
        }
        EXPECT_EQ(onDisk(path), c.expected);
        if (c.written) {
            ASSERT_EQ(tags->tags().size(), 1u);
            EXPECT_EQ(tags->tags()[0].colorIndex, 0);
            EXPECT_FALSE(InspectorTagChip::hasFilledDot(tags->tags()[0].colorIndex));
        }
    }
}

// The field belongs to the file it was opened for: it stays open with its
// text while another row is inspected, and Return tags the first file.
TEST_F(InspectorTagsSectionTest, NewTagFieldAppliesToTheRowItWasOpenedFor)
{
    const QString first = file(QStringLiteral("first.txt"), "Red");
    const QString second = file(QStringLiteral("second.txt"), "Blue");
    auto tags = section();
    show(*tags, first);
    tags->openNewTagField();
    tags->setNewTagName(QStringLiteral("Later"));
    show(*tags, second);
    EXPECT_TRUE(tags->isAddingCustomTag());
    EXPECT_EQ(tags->findChild<InspectorNewTagField*>()->text(), QStringLiteral("Later"));

    SignalCount finished(tags.get(), &StudioInspectorTagsSection::writeFinished);
    SignalCount changed(tags.get(), &StudioInspectorTagsSection::tagsChanged);
    tags->submitNewTag();
    ASSERT_TRUE(waitForWrite(*tags, finished));
    EXPECT_EQ(onDisk(first), (QStringList{QStringLiteral("Red"), QStringLiteral("Later")}));
    EXPECT_EQ(onDisk(second), QStringList{QStringLiteral("Blue")});
    // The chips are the second file's and stay so.
    EXPECT_EQ(names(tags->tags()), QStringList{QStringLiteral("Blue")});
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(InspectorTagsSectionTest, CancelClosesTheFieldWithoutWriting)
{
    const QString path = file(QStringLiteral("cancel.txt"), "Red");
    auto tags = section();
    show(*tags, path);
    tags->openNewTagField();
    tags->setNewTagName(QStringLiteral("Draft"));
    SidebarInput::mouseClick(tags->findChild<InspectorNewTagField*>()->cancelButton());
    EXPECT_FALSE(tags->isAddingCustomTag());
    EXPECT_TRUE(tags->newTagName().isEmpty());
    StudioModelRig::spinUntil([] { return false; }, 50);
    EXPECT_EQ(onDisk(path), QStringList{QStringLiteral("Red")});
}

// A write that fails says why in one toast; chips and file stay as they were.
TEST_F(InspectorTagsSectionTest, RefusedWriteShowsTheReasonAndKeepsTheChips)
{
    struct Case {
        const char* label;
        bool injected;
        QString toggled;
        QString reasonStart;
    };
    const std::vector<Case> cases{
        {"the file system refuses", true, QStringLiteral("Red"), QStringLiteral("Failed to write user tags xattr: 28")},
        {"the file went away", false, QStringLiteral("Red"), QStringLiteral("Failed to write user tags xattr: ")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        toasts.announced.clear();
        const QString path = file(QStringLiteral("refused-%1.txt").arg(n++), "Work");
        StudioInspectorTagsSection::Services services;
        if (c.injected)
            services.write = [](bool, const QString&, int, const QString&) {
                throw TagWriteError(QStringLiteral("Failed to write user tags xattr: 28"), 28);
            };
        auto tags = section(services);
        show(*tags, path);
        if (!c.injected) QFile::remove(path);
        SignalCount finished(tags.get(), &StudioInspectorTagsSection::writeFinished);
        SignalCount changed(tags.get(), &StudioInspectorTagsSection::tagsChanged);
        tags->toggleFinderTag(c.toggled, 6);
        ASSERT_TRUE(waitForWrite(*tags, finished));
        EXPECT_EQ(names(tags->tags()), QStringList{QStringLiteral("Work")});
        EXPECT_EQ(changed.count(), 0);
        ASSERT_EQ(toasts.announced.size(), 1);
        const QString prefix = StringTable::formatted(QStringLiteral("Could not update Finder tag: %@"), {QString()});
        EXPECT_TRUE(toasts.announced[0].startsWith(prefix + c.reasonStart)) << toasts.announced[0].toStdString();
        ASSERT_TRUE(toasts.manager.currentToast().has_value());
        EXPECT_EQ(toasts.manager.currentToast()->style, ToastStyle::error);
        EXPECT_EQ(toasts.manager.currentToast()->icon, QStringLiteral("exclamationmark.triangle"));
        if (c.injected) {
            EXPECT_EQ(onDisk(path), QStringList{QStringLiteral("Work")});
        }
    }
}

TEST_F(InspectorTagsSectionTest, AddMenuListsStandardThenOtherKnownTags)
{
    const auto item = [](const char* name, int colour) { return FinderTagItem{QString::fromUtf8(name), colour}; };
    const auto symbols = [](const std::vector<MenuItem>& items) {
        QStringList out;
        for (const MenuItem& i : items) out << (i.kind == MenuItem::Kind::divider ? QStringLiteral("-") : i.name + u':' + i.symbol);
        return out;
    };
    struct Case {
        const char* label;
        std::vector<FileTag> tags;
        QList<FinderTagItem> known;
        QStringList expected;
    };
    const QString newTag = u':' + QStringLiteral("plus");
    const std::vector<Case> cases{
        {"nothing else known: one divider",
         {},
         {item("Red", 6), item("Gray", 1)},
         {"Red:tag", "Orange:tag", "Yellow:tag", "Green:tag", "Blue:tag", "Purple:tag", "Gray:tag", "-", newTag}},
        {"the same tag as a standard one is not listed again",
         {},
         {item("red", 6), item("Grey", 1), item("Work", 4), item("Alpha", 0)},
         {"Red:tag", "Orange:tag", "Yellow:tag", "Green:tag", "Blue:tag", "Purple:tag", "Gray:tag", "-", "Work:tag", "Alpha:tag",
          "-", newTag}},
        {"checkmarks follow the file under any letter case",
         {{QStringLiteral("grey"), 1}, {QStringLiteral("RED"), 6}, {QStringLiteral("work"), 4}},
         {item("Work", 4)},
         {"Red:checkmark", "Orange:tag", "Yellow:tag", "Green:tag", "Blue:tag", "Purple:tag", "Gray:checkmark", "-",
          "Work:checkmark", "-", newTag}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(symbols(TagAddMenu::items(c.tags, c.known)), c.expected);
    }
    const std::vector<MenuItem> items = TagAddMenu::items({}, {});
    EXPECT_EQ(items[6].colorIndex, 1);
    EXPECT_EQ(items[0].colorIndex, 6);
    EXPECT_EQ(items[1].colorIndex, 7);

    // The menu built for the section, and its label.
    const QString path = file(QStringLiteral("menu.txt"));
    StudioInspectorTagsSection::Services services;
    services.knownTags = [item] { return QList<FinderTagItem>{item("Work", 4)}; };
    auto tags = section(services);
    show(*tags, path);
    EXPECT_EQ(tags->addMenuTitle(), StringTable::localized(QStringLiteral("Add Tags…")));
    std::unique_ptr<QMenu> menu(tags->makeAddMenu(nullptr));
    QStringList titles;
    for (QAction* action : menu->actions()) titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.last(), StringTable::localized(QStringLiteral("New Tag…")));
    menu->actions().last()->trigger();
    EXPECT_TRUE(tags->isAddingCustomTag());
}

// The window's model hears every tag write and refreshes its results: the
// query runs again, or the section's feed is rebuilt without its cache.
TEST_F(InspectorTagsSectionTest, ResultsFollowAChange)
{
    for (const bool withQuery : {true, false}) {
        SCOPED_TRACE(withQuery ? "active query" : "empty query");
        const QString path = file(withQuery ? QStringLiteral("query.txt") : QStringLiteral("feed.txt"));
        if (withQuery) rig.model->setQuery(QStringLiteral("harbor"));
        else rig.model->setQuery(QString());
        StudioModelRig::spinUntil([] { return false; }, 100);
        // Searches for a query, feed pages for the section's feed.
        const auto requests = [&] { return withQuery ? rig.engine.indexes(FakeEngine::Kind::search).size() : rig.engine.feedCalls.size(); };
        const size_t before = requests();
        auto tags = section();
        show(*tags, path);
        rig.model->homeRelatedAnchorKey = QStringLiteral("anchor");
        SignalCount finished(tags.get(), &StudioInspectorTagsSection::writeFinished);
        tags->toggleFinderTag(QStringLiteral("Blue"), 4);
        ASSERT_TRUE(waitForWrite(*tags, finished));
        EXPECT_TRUE(StudioModelRig::spinUntil([&] { return requests() > before; }));
        EXPECT_FALSE(rig.model->homeRelatedAnchorKey.has_value());
    }
}

} // namespace

// Many tags in a narrow inspector wrap onto further lines inside the
// section's width instead of running past its edge.
TEST_F(InspectorTagsSectionTest, ManyTagsWrapWithinTheSection)
{
    const QString path = file(QStringLiteral("minutes.txt"));
    auto tags = section();
    tags->setRow(rowFor(path), false);
    std::vector<FileTag> many;
    for (const char* name : {"Harbour", "Committee", "Spring session", "Ferry timetable", "Bridge repairs", "Minutes"})
        many.push_back(FileTag{QString::fromLatin1(name), 0});
    tags->setTags(many);
    const int height = tags->hasHeightForWidth() ? tags->heightForWidth(240) : tags->sizeHint().height();
    tags->resize(240, std::max(height, 100));
    tags->show();
    QCoreApplication::processEvents();
    QList<int> lineTops;
    int chips = 0;
    for (QWidget* chip : tags->findChildren<InspectorTagChip*>()) {
        if (chip->isHidden()) continue;
        ++chips;
        const QRect inSection(chip->mapTo(tags.get(), QPoint(0, 0)), chip->size());
        EXPECT_LE(inSection.right(), tags->width());
        if (!lineTops.contains(inSection.top())) lineTops.append(inSection.top());
    }
    EXPECT_EQ(chips, 6);
    EXPECT_GE(lineTops.size(), 2) << "the chips wrap";
}
