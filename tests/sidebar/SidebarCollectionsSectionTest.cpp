// The collections section driven the way a user drives it: the header's "+",
// keys typed into the inline fields, focus moved away by clicks, the rows'
// menus and files dropped on a row, over the shared collections store (in the
// test program's scratch folder) and a browsing window model.
#include "studio/sidebar/SidebarCollectionsSection.h"

#include "studiowindow/StudioWindowRig.h"

#include "collections/CollectionsStore.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarNameField.h"
#include "searchstate/StudioNavSection.h"
#include "studio/window/SearchWindowView.h"
#include "studio/sidebar/SidebarCollapsibleSectionHeader.h"
#include "studio/sidebar/SidebarSectionOrder.h"
#include "studio/sidebar/StudioSidebar.h"

#include "SidebarInput.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Puts the section in a small host window with its header button and an unrelated text field.
// Tests act through simulated input or menu actions, then compare three things: the section's
// widgets, the shared store and the window model in `rig`. The store, toast manager and privacy
// shield are shared by the whole program, so each test has to start from a known state and leave
// one behind.
class SidebarCollectionsSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared store keeps whatever an earlier test left in it. It is emptied before the
        // section is built, so the section starts with no rows.
        store().setCollections({});
        store().setSmartBins({});
        // A toast left over from an earlier test could otherwise be taken for the one a deletion
        // raises.
        ToastManager::shared().dismiss();
        PrivacyShieldStore::shared().setIsActive(false);
        auto* layout = new QVBoxLayout(&host);
        other = new QLineEdit(&host);
        other->setObjectName(QStringLiteral("elsewhere"));
        layout->addWidget(other);
        section = new SidebarCollectionsSection(*rig.context, &host);
        layout->addWidget(section);
        // The section makes its own header button but does not place it. Here it goes straight
        // into the host's layout, without the sidebar's frame around it.
        plus = qobject_cast<QAbstractButton*>(section->makeHeaderTrailing(&host));
        layout->addWidget(plus);
        host.resize(272, 500);
        host.show();
        host.activateWindow();
        QApplication::setActiveWindow(&host);
        // Qt gives keyboard focus only to widgets of the active window, and most tests here depend
        // on focus moving. A failed assertion in SetUp makes the test body be skipped, so no test
        // runs without an active window.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return host.isActiveWindow(); }));
        // The toast manager outlives the fixture, while the lambda writes into it. Passing the
        // section as context cuts the connection when the section is destroyed.
        QObject::connect(&ToastManager::shared(), &ToastManager::announced, section,
                         [this](const QString& message) { announced.append(message); });
    }
    // This runs even after a fatal failure in the test body, so an active shield or leftover items
    // do not reach the next test.
    void TearDown() override
    {
        PrivacyShieldStore::shared().setIsActive(false);
        store().setCollections({});
        store().setSmartBins({});
    }

    static CollectionsStore& store() { return CollectionsStore::shared(); }
    QLineEdit* newEdit() const { return section->newCollectionField()->lineEdit(); }
    QLineEdit* renameEdit() const { return section->renameField()->lineEdit(); }
    QStringList collectionNames() const
    {
        QStringList names;
        for (const ProjectCollection& collection : store().collections()) names.append(collection.name);
        return names;
    }
    QStringList rowTitles() const
    {
        // Collections come first and saved searches after them, so comparing the whole list checks
        // the order within each group. Rows hidden by a rename are listed too.
        QStringList titles;
        for (SidebarItemRow* row : section->collectionRows()) titles.append(row->title());
        for (SidebarItemRow* row : section->savedSearchRows()) titles.append(row->title());
        return titles;
    }
    SmartBin addSavedSearch(const QString& name)
    {
        // The query is the name in lower case, so "Receipts" searches for "receipts". The
        // remaining optional arguments are left unset.
        return store().saveSmartBin(name, name.toLower(), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                    std::nullopt);
    }
    // Runs the item of the row's menu with `text`; false when there is none.
    bool runMenuItem(const QUuid& id, bool collection, const QString& text)
    {
        // The menu is filled afresh on each call, so its items match the item's present state,
        // such as pinned or not. It is not shown: triggering the action runs its handler directly.
        QMenu menu;
        if (collection) section->fillCollectionMenu(menu, id);
        else section->fillSavedSearchMenu(menu, id);
        for (QAction* action : menu.actions()) {
            if (action->text() != text) continue;
            action->trigger();
            // The loop ends after the first match, so one call triggers at most one action.
            // Callers assert the result, which also catches a changed menu text.
            return true;
        }
        return false;
    }
    static QStringList menuTexts(SidebarCollectionsSection& section, const QUuid& id, bool collection)
    {
        QMenu menu;
        if (collection) section.fillCollectionMenu(menu, id);
        else section.fillSavedSearchMenu(menu, id);
        QStringList texts;
        // Separators have no useful text, so they are written as "---" to let a comparison check
        // where they stand.
        for (QAction* action : menu.actions()) texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        return texts;
    }
    // Finds the row by its item's id among both groups. Tests call this again after a change
    // instead of keeping the pointer, because the section may have changed its rows meanwhile. A
    // row hidden behind the rename field is still found; a null result means that no row has this
    // id.
    SidebarItemRow* rowOf(const QUuid& id) const
    {
        for (SidebarItemRow* row : section->collectionRows())
            if (section->idOfRow(row) == id) return row;
        for (SidebarItemRow* row : section->savedSearchRows())
            if (section->idOfRow(row) == id) return row;
        return nullptr;
    }
    static bool settle(const std::function<bool()>& done) { return StudioWindowRig::spinUntil(done, 5'000); }

    // Declared before `host` because members are destroyed in reverse order: the host and the
    // section inside it go first, while the context the section was built with still exists.
    StudioWindowRig rig;
    QWidget host;
    QLineEdit* other = nullptr;
    SidebarCollectionsSection* section = nullptr;
    QAbstractButton* plus = nullptr;
    QStringList announced;
};

// MARK: the new-collection field

TEST_F(SidebarCollectionsSectionTest, ReturnCreatesTheTrimmedNameAndOpensIt)
{
    struct Case {
        const char* typed;
        bool pasted;  // set whole, for white space no key types
        std::optional<QString> created;
    };
    // Only white space at the ends is cut: "\n\tSummer 2026 \n" becomes "Summer 2026" with its
    // inner space kept. Input with nothing left after that creates no collection.
    const Case cases[] = {
        {"  Trip  ", false, QStringLiteral("Trip")},
        {"\n\tSummer 2026 \n", true, QStringLiteral("Summer 2026")},
        {"    ", false, std::nullopt},
        {"\n\t ", true, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        store().setCollections({});
        // Each case starts from the library, so that both outcomes can be told apart: a created
        // collection moves the window to its own page, and a blank name leaves it here.
        rig.search->browse(StudioNavSection::library(), false);
        SidebarInput::mouseClick(plus);
        ASSERT_TRUE(section->isCreatingCollection());
        ASSERT_TRUE(settle([&] { return newEdit()->hasFocus(); }));
        EXPECT_EQ(newEdit()->placeholderText(), QStringLiteral("Collection name…"));
        EXPECT_EQ(section->newCollectionField()->iconName(), QStringLiteral("folder"));
        // Pasted text is set directly because a typed line break would act as the Return key and
        // submit the field early.
        if (c.pasted) newEdit()->setText(QString::fromUtf8(c.typed));
        else SidebarInput::keyClicks(newEdit(), QString::fromUtf8(c.typed));
        SidebarInput::keyClick(newEdit(), Qt::Key_Return);

        // Checked without waiting: Return has to end the creation and empty the field before the
        // key event is done.
        EXPECT_FALSE(section->isCreatingCollection());
        EXPECT_TRUE(newEdit()->text().isEmpty());
        if (c.created) {
            ASSERT_EQ(collectionNames(), QStringList{*c.created});
            const QUuid id = store().collections().front().id;
            EXPECT_EQ(rig.search->navSection(), StudioNavSection::bin(id));
            ASSERT_FALSE(rig.search->backStack().empty());
            // The library has to be on the back stack, so that going back from the new collection
            // leads to where the user was.
            EXPECT_EQ(rig.search->backStack().back(), StudioNavSection::library());
            EXPECT_FALSE(section->newCollectionField()->isVisible());
        } else {
            EXPECT_TRUE(store().collections().empty());
            EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
        }
    }
}

TEST_F(SidebarCollectionsSectionTest, FocusLossKeepsATypedNameAndClosesABlankField)
{
    struct Case {
        const char* typed;
        bool byClick;  // a click on a control that takes no focus, else focus given to another field
        bool staysOpen;
    };
    const Case cases[] = {
        {"Half a na", false, true},
        {"Half a na", true, true},
        {"   ", false, false},
        {"", true, false},
    };
    // Gives the click cases a row to hit. It is also the only collection the store may hold after
    // focus is lost.
    const ProjectCollection existing = store().createCollection(QStringLiteral("Existing"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.byClick ? " click" : " focus"));
        // The click cases end on the existing collection's row, and clicking a row opens it, so
        // the window is sent back to the library each time.
        rig.search->browse(StudioNavSection::library(), false);
        SidebarInput::mouseClick(plus);
        ASSERT_TRUE(settle([&] { return newEdit()->hasFocus(); }));
        SidebarInput::keyClicks(newEdit(), QString::fromUtf8(c.typed));
        // A row takes no focus by itself, so the field has to give it up when the user clicks
        // outside. The other branch is the ordinary case, where another field takes the focus.
        if (c.byClick) SidebarInput::mouseClick(rowOf(existing.id));
        else other->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(settle([&] { return !newEdit()->hasFocus(); }));

        EXPECT_EQ(section->isCreatingCollection(), c.staysOpen);
        // Losing focus does not create a collection, not even when the typed name stays. Only a
        // later Return does that.
        EXPECT_EQ(store().collections().size(), 1u);
        if (c.staysOpen) {
            EXPECT_EQ(newEdit()->text(), QString::fromUtf8(c.typed));
            EXPECT_TRUE(section->newCollectionField()->isVisible());
            // Return later still creates it.
            newEdit()->setFocus();
            SidebarInput::keyClick(newEdit(), Qt::Key_Return);
            EXPECT_EQ(collectionNames().last(), QString::fromUtf8(c.typed).trimmed());
            // Putting back the saved copy drops the collection just made and keeps the same id, so
            // rowOf(existing.id) still finds a row in the next case.
            store().setCollections({existing});
        } else {
            EXPECT_TRUE(newEdit()->text().isEmpty());
            // The creating state ends at once, but the field may leave the screen a little later,
            // so its visibility is waited for.
            EXPECT_TRUE(settle([&] { return !section->newCollectionField()->isVisible(); }));
        }
    }
}

TEST_F(SidebarCollectionsSectionTest, EscapeCancelsAndASecondPlusKeepsTheHalfTypedName)
{
    SidebarInput::mouseClick(plus);
    ASSERT_TRUE(settle([&] { return newEdit()->hasFocus(); }));
    SidebarInput::keyClicks(newEdit(), QStringLiteral("Moodb"));
    // The button is pressed while the field is already open. That must not start over, or the
    // half-typed name would be lost.
    SidebarInput::mouseClick(plus);
    EXPECT_TRUE(section->isCreatingCollection());
    EXPECT_EQ(newEdit()->text(), QStringLiteral("Moodb"));

    // The second click may have moved the focus, so it is set explicitly before Escape is sent to
    // the field.
    newEdit()->setFocus();
    SidebarInput::keyClick(newEdit(), Qt::Key_Escape);
    EXPECT_FALSE(section->isCreatingCollection());
    EXPECT_TRUE(newEdit()->text().isEmpty());
    EXPECT_TRUE(store().collections().empty());
    EXPECT_TRUE(settle([&] { return !section->newCollectionField()->isVisible(); }));

    // Opening it again starts from an empty field.
    SidebarInput::mouseClick(plus);
    // The cancelled "Moodb" must not come back.
    EXPECT_TRUE(newEdit()->text().isEmpty());
}

TEST_F(SidebarCollectionsSectionTest, PlusOnAFoldedSectionShowsTheFieldWhenUnfolded)
{
    // With no items and no open field, the section has no reason to be on screen.
    EXPECT_FALSE(section->isShownWhileEmpty());
    int contentChanges = 0;
    QObject::connect(section, &SidebarSectionView::contentChanged, section, [&] { ++contentChanges; });
    // Hiding the section stands for folding it: its widgets still exist and take calls, but none
    // of them is visible.
    section->hide();
    SidebarInput::mouseClick(plus);
    // Creating is a state of the section and does not depend on the field being visible. This is
    // what lets the press be remembered until the section is unfolded.
    EXPECT_TRUE(section->isCreatingCollection());
    EXPECT_TRUE(section->isShownWhileEmpty());
    // The change has to be announced so that a listener can ask isShownWhileEmpty() again. How
    // many times it is announced does not matter.
    EXPECT_GE(contentChanges, 1);
    EXPECT_FALSE(section->newCollectionField()->isVisible());
    EXPECT_FALSE(newEdit()->hasFocus());

    section->show();
    EXPECT_TRUE(section->newCollectionField()->isVisible());
    // The focus could not be given while the field was hidden, so the section has to give it once
    // it is shown.
    EXPECT_TRUE(settle([&] { return newEdit()->hasFocus(); }));
}

// MARK: renaming

TEST_F(SidebarCollectionsSectionTest, RenameCommitsTrimmedTextOnReturnAndFocusLossButNotOnEscape)
{
    // The ways to leave the rename field. Return and both kinds of focus loss commit the text, and
    // Escape drops it.
    enum class End { returnKey, escape, focusElsewhere, clickElsewhere };
    struct Case {
        const char* name;
        bool collection;
        bool pinned;
        const char* typed;
        End end;
        const char* expected;
    };
    // A commit trims the text, so "  Holiday Edit  " is stored as "Holiday Edit". If nothing is
    // left, the old name stays, whether the rename ended by Return or by focus loss. Collections
    // and saved searches follow the same rules.
    const Case cases[] = {
        {"return trims", true, false, "  Holiday Edit  ", End::returnKey, "Holiday Edit"},
        {"blank keeps", true, false, "   ", End::returnKey, "Old"},
        {"escape keeps", true, true, "Other", End::escape, "Old"},
        {"focus commits", true, false, "Moved On", End::focusElsewhere, "Moved On"},
        {"click commits", true, false, "Clicked Away", End::clickElsewhere, "Clicked Away"},
        {"saved search return", false, false, " Receipts ", End::returnKey, "Receipts"},
        {"saved search escape", false, false, "Nope", End::escape, "Old"},
        {"saved search blank focus", false, false, "", End::focusElsewhere, "Old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setCollections({});
        store().setSmartBins({});
        // Made in each case, also for saved searches, so that there is a second row to click on.
        const ProjectCollection bystander = store().createCollection(QStringLiteral("Bystander"));
        QUuid id;
        if (c.collection) {
            id = store().createCollection(QStringLiteral("Old")).id;
            if (c.pinned) store().togglePin(id);
        } else {
            id = addSavedSearch(QStringLiteral("Old")).id;
        }
        // The pointer rests on the row when its menu is opened.
        const QPointF inside = QRectF(rowOf(id)->rect()).center();
        // The enter event is made by hand, as no real pointer is moved here. It puts the row in
        // its hovered state, which the check after the rename needs as a starting point.
        QEnterEvent enter(inside, inside, rowOf(id)->mapToGlobal(inside));
        QApplication::sendEvent(rowOf(id), &enter);
        ASSERT_TRUE(rowOf(id)->isHovered());
        ASSERT_TRUE(runMenuItem(id, c.collection,
                                c.collection ? QStringLiteral("Rename Collection…") : QStringLiteral("Rename Saved Search…")));
        EXPECT_EQ(section->editingID(), id);
        EXPECT_TRUE(section->renameField()->isVisible());
        // The field takes the row's place: the row is hidden, not removed, for as long as the
        // rename lasts.
        EXPECT_FALSE(rowOf(id)->isVisible());
        EXPECT_EQ(renameEdit()->text(), QStringLiteral("Old"));
        // The field shows the same icon the row had, so a pinned collection keeps its pin while it
        // is renamed.
        EXPECT_EQ(section->renameField()->iconName(),
                  c.collection ? (c.pinned ? QStringLiteral("pin.fill") : QStringLiteral("folder"))
                               : QStringLiteral("magnifyingglass"));
        EXPECT_EQ(renameEdit()->placeholderText(),
                  c.collection ? QStringLiteral("Collection name…") : QStringLiteral("Saved search name…"));
        // The focus has to arrive before anything is typed. A field that did not have it could not
        // lose it, and the focus cases would prove nothing.
        ASSERT_TRUE(settle([&] { return renameEdit()->hasFocus(); }));

        // The old name is removed first because typed text would otherwise be added to it. For the
        // case that types nothing, this leaves the field blank.
        renameEdit()->selectAll();
        SidebarInput::keyClick(renameEdit(), Qt::Key_Delete);
        SidebarInput::keyClicks(renameEdit(), QString::fromUtf8(c.typed));
        switch (c.end) {
        case End::returnKey: SidebarInput::keyClick(renameEdit(), Qt::Key_Return); break;
        case End::escape: SidebarInput::keyClick(renameEdit(), Qt::Key_Escape); break;
        case End::focusElsewhere: other->setFocus(Qt::TabFocusReason); break;
        case End::clickElsewhere: SidebarInput::mouseClick(rowOf(bystander.id)); break;
        }

        // All four endings have to take effect at once, the ones by focus loss included, so
        // nothing is waited for here.
        EXPECT_FALSE(section->editingID().has_value());
        EXPECT_TRUE(renameEdit()->text().isEmpty());
        EXPECT_FALSE(section->renameField()->isVisible());
        ASSERT_NE(rowOf(id), nullptr);
        EXPECT_TRUE(rowOf(id)->isVisible());
        EXPECT_FALSE(rowOf(id)->isHovered());  // it did not see the pointer leave while hidden
        EXPECT_EQ(rowOf(id)->title(), QString::fromUtf8(c.expected));
        // The saved searches were cleared at the start of the case and one was added, so the last
        // one is the one renamed. The store is checked as well as the row, since a title could
        // change without being saved.
        const QString stored = c.collection ? store().collection(id)->name : store().smartBins().back().name;
        EXPECT_EQ(stored, QString::fromUtf8(c.expected));
    }
}

TEST_F(SidebarCollectionsSectionTest, StartingAnotherRenameMovesTheFieldWithoutCommitting)
{
    const ProjectCollection collection = store().createCollection(QStringLiteral("Trip"));
    const SmartBin saved = addSavedSearch(QStringLiteral("Invoices"));
    ASSERT_TRUE(runMenuItem(collection.id, true, QStringLiteral("Rename Collection…")));
    ASSERT_TRUE(settle([&] { return renameEdit()->hasFocus(); }));
    // Typed at the end of the old name, so the field now holds "Trip typed", a text that would be
    // committed if focus were lost to another widget.
    SidebarInput::keyClicks(renameEdit(), QStringLiteral(" typed"));

    // One field serves all renames. Starting the second moves it to the other item, and the
    // unfinished text is dropped instead of being stored under either id.
    ASSERT_TRUE(runMenuItem(saved.id, false, QStringLiteral("Rename Saved Search…")));
    EXPECT_EQ(section->editingID(), saved.id);
    EXPECT_EQ(renameEdit()->text(), QStringLiteral("Invoices"));
    EXPECT_EQ(section->renameField()->iconName(), QStringLiteral("magnifyingglass"));
    // The first row has to come back when the field moves away, or its collection would seem to be
    // gone.
    EXPECT_TRUE(rowOf(collection.id)->isVisible());
    EXPECT_FALSE(rowOf(saved.id)->isVisible());
    EXPECT_EQ(store().collection(collection.id)->name, QStringLiteral("Trip"));
}

TEST_F(SidebarCollectionsSectionTest, RenameFieldSurvivesStoreChangesAndEndsWhenItsItemGoes)
{
    const ProjectCollection collection = store().createCollection(QStringLiteral("Trip"));
    ASSERT_TRUE(runMenuItem(collection.id, true, QStringLiteral("Rename Collection…")));
    ASSERT_TRUE(settle([&] { return renameEdit()->hasFocus(); }));
    SidebarInput::keyClicks(renameEdit(), QStringLiteral(" to Rome"));

    // Both calls change the store in the middle of a rename, and the section has to update its
    // rows without ending it. The field keeps its focus and the text "Trip to Rome".
    store().createCollection(QStringLiteral("Arrived Meanwhile"));
    store().togglePin(collection.id);
    EXPECT_EQ(section->editingID(), collection.id);
    EXPECT_TRUE(section->renameField()->isVisible());
    EXPECT_TRUE(renameEdit()->hasFocus());
    EXPECT_EQ(renameEdit()->text(), QStringLiteral("Trip to Rome"));
    // The icon follows the new pin although the text in the field is left alone.
    EXPECT_EQ(section->renameField()->iconName(), QStringLiteral("pin.fill"));

    // Deleted elsewhere: the rename ends and renames nothing.
    store().deleteCollection(collection.id);
    EXPECT_FALSE(section->editingID().has_value());
    EXPECT_FALSE(section->renameField()->isVisible());
    // The typed "Trip to Rome" must not show up anywhere: it is neither given to the remaining
    // collection nor stored as a new one.
    EXPECT_EQ(collectionNames(), QStringList{QStringLiteral("Arrived Meanwhile")});
}

// MARK: rows and menus

TEST_F(SidebarCollectionsSectionTest, RowsKeepTheStoreOrderAndPinningChangesOnlyTheIcon)
{
    const ProjectCollection first = store().createCollection(QStringLiteral("First"));
    const ProjectCollection second = store().createCollection(QStringLiteral("Second"));
    const ProjectCollection third = store().createCollection(QStringLiteral("Third"));
    const SmartBin saved = addSavedSearch(QStringLiteral("Saved"));
    // Collections appear in the order they were created, followed by the saved search.
    const QStringList order{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                            QStringLiteral("Saved")};
    EXPECT_EQ(rowTitles(), order);
    EXPECT_EQ(rowOf(third.id)->iconName(), QStringLiteral("folder"));
    EXPECT_EQ(rowOf(saved.id)->iconName(), QStringLiteral("magnifyingglass"));

    const QStringList unpinnedMenu{QStringLiteral("Rename Collection…"), QStringLiteral("Pin Collection to Top"),
                                   QStringLiteral("---"), QStringLiteral("Delete Collection")};
    EXPECT_EQ(menuTexts(*section, third.id, true), unpinnedMenu);
    ASSERT_TRUE(runMenuItem(third.id, true, QStringLiteral("Pin Collection to Top")));
    EXPECT_TRUE(store().collection(third.id)->isPinned);
    EXPECT_EQ(rowOf(third.id)->iconName(), QStringLiteral("pin.fill"));
    // Pinning changes the stored flag and the icon, but the third row stays third.
    EXPECT_EQ(rowTitles(), order);
    // Index 1 is the place of the pin entry in the list above. The same place now offers the
    // opposite action.
    EXPECT_EQ(menuTexts(*section, third.id, true).at(1), QStringLiteral("Unpin Collection"));
    ASSERT_TRUE(runMenuItem(third.id, true, QStringLiteral("Unpin Collection")));
    EXPECT_EQ(rowOf(third.id)->iconName(), QStringLiteral("folder"));

    const QStringList savedMenu{QStringLiteral("Run Saved Search"), QStringLiteral("Rename Saved Search…"),
                                QStringLiteral("---"), QStringLiteral("Delete Saved Search")};
    EXPECT_EQ(menuTexts(*section, saved.id, false), savedMenu);
    Q_UNUSED(first);
    Q_UNUSED(second);
}

TEST_F(SidebarCollectionsSectionTest, RowsOpenTheirItemAndFollowTheShownSection)
{
    const ProjectCollection collection = store().createCollection(QStringLiteral("Trip"));
    const SmartBin saved = addSavedSearch(QStringLiteral("Receipts"));
    SidebarInput::mouseClick(rowOf(collection.id));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::bin(collection.id));
    EXPECT_TRUE(rowOf(collection.id)->isSelected());
    // Only the row of the page on show is selected, so each click has to select one row and clear
    // the other.
    EXPECT_FALSE(rowOf(saved.id)->isSelected());

    SidebarInput::mouseClick(rowOf(saved.id));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::smartBin(saved.id));
    // Opening a saved search also puts its full query into the window's model, which opening a
    // collection is not checked for.
    EXPECT_EQ(rig.search->query(), saved.fullQueryString());
    EXPECT_FALSE(rowOf(collection.id)->isSelected());
    EXPECT_TRUE(rowOf(saved.id)->isSelected());
    EXPECT_EQ(rig.search->backStack().back(), StudioNavSection::bin(collection.id));

    // The saved search is already open at this point. Leaving it first makes sure that the menu
    // item is what brings it back.
    rig.search->browse(StudioNavSection::library(), true);
    ASSERT_TRUE(runMenuItem(saved.id, false, QStringLiteral("Run Saved Search")));
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::smartBin(saved.id));
}

TEST_F(SidebarCollectionsSectionTest, CountsShowTheItemsLeftVisibleUnderTheShield)
{
    TempFolder files;
    // The two files lie in different folders, so cloaking one folder hides one file and leaves the
    // other visible.
    const QString open = files.write(QStringLiteral("open/a.txt"), "a");
    const QString hidden = files.write(QStringLiteral("cloaked/b.txt"), "b");
    const ProjectCollection full = store().createCollection(QStringLiteral("Mixed"));
    const ProjectCollection onlyHidden = store().createCollection(QStringLiteral("Hidden"));
    const ProjectCollection empty = store().createCollection(QStringLiteral("Empty"));
    store().add(QStringList{open, hidden}, full.id);
    store().add(QStringList{hidden}, onlyHidden.id);

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The shield's settings are shared by the whole program, so the old value is kept and put back
    // at the end.
    const bool hid = shield.hideGhostFolders();
    shield.setHideGhostFolders(true);
    shield.setCloaked(files.file(QStringLiteral("cloaked")), true);

    struct Case {
        bool showCounts;
        bool shieldOn;
        std::optional<long long> mixed, hiddenOnly;
    };
    // "Mixed" holds two files and "Hidden" one. With the shield on, the cloaked file drops out: 2
    // becomes 1, and 1 becomes no count at all, not 0. The last case turns the display off, and
    // the counts are still worked out.
    const Case cases[] = {
        {true, false, 2, 1},
        {true, true, 1, std::nullopt},
        {false, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.showCounts) + std::to_string(c.shieldOn));
        rig.appModel->editSettings([&](AppSettings& s) { s.showSidebarItemCounts = c.showCounts; });
        shield.setIsActive(c.shieldOn);
        EXPECT_EQ(rowOf(full.id)->count(), c.mixed);
        EXPECT_EQ(rowOf(onlyHidden.id)->count(), c.hiddenOnly);
        // A collection without items has no count in any of the cases, the same result as one
        // whose items are all hidden.
        EXPECT_EQ(rowOf(empty.id)->count(), std::nullopt);
        // Whether the count is drawn is a separate flag on the row, taken from the settings.
        EXPECT_EQ(rowOf(full.id)->showCount(), c.showCounts);
    }
    // The folder is uncloaked again because the shield store would keep it for the tests that
    // follow.
    shield.setCloaked(files.file(QStringLiteral("cloaked")), false);
    shield.setHideGhostFolders(hid);
}

// MARK: deleting

TEST_F(SidebarCollectionsSectionTest, DeletingGoesHomeOnlyForTheShownItemAndUndoPutsItBack)
{
    struct Case {
        const char* name;
        bool collection;
        bool shown;
    };
    const Case cases[] = {
        {"shown collection", true, true},
        {"other collection", true, false},
        {"shown saved search", false, true},
        {"other saved search", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setCollections({});
        store().setSmartBins({});
        const ProjectCollection before = store().createCollection(QStringLiteral("Before"));
        const SmartBin savedBefore = addSavedSearch(QStringLiteral("Saved Before"));
        // The doomed item is made between two others of its kind, so an undo that added it at the
        // end would give a different order.
        const QUuid id = c.collection ? store().createCollection(QStringLiteral("Doomed")).id
                                      : addSavedSearch(QStringLiteral("Doomed")).id;
        const ProjectCollection after = store().createCollection(QStringLiteral("After"));
        addSavedSearch(QStringLiteral("Saved After"));
        const StudioNavSection doomedSection = c.collection ? StudioNavSection::bin(id) : StudioNavSection::smartBin(id);
        // Without the doomed item on show, the window starts on the collection "After", which the
        // deletion must leave open.
        const StudioNavSection start = c.shown ? doomedSection : StudioNavSection::bin(after.id);
        rig.search->browse(start, false);
        ASSERT_EQ(rig.search->navSection(), start);
        // Taken before the deletion, to be compared with the rows after the undo. For a collection
        // it reads Before, Doomed, After, Saved Before, Saved After.
        const QStringList titles = rowTitles();

        ASSERT_TRUE(runMenuItem(id, c.collection,
                                c.collection ? QStringLiteral("Delete Collection") : QStringLiteral("Delete Saved Search")));
        EXPECT_FALSE(rowTitles().contains(QStringLiteral("Doomed")));
        // Only the page of the deleted item has to be left. Any other page stays as it is.
        EXPECT_EQ(rig.search->navSection(), c.shown ? StudioNavSection::library() : start);
        const std::optional<ToastItem>& toast = ToastManager::shared().currentToast();
        ASSERT_TRUE(toast.has_value());
        EXPECT_EQ(toast->message, QStringLiteral("Deleted “Doomed”"));
        EXPECT_EQ(toast->actionTitle, QStringLiteral("Undo"));

        // Runs the toast's own action, as a press on Undo would. It has to restore the item with
        // its old id and place and, if its page was on show, open that page again.
        toast->action();
        EXPECT_EQ(rowTitles(), titles);
        EXPECT_EQ(rig.search->navSection(), c.shown ? doomedSection : start);
        // The restored list is written, not only shown.
        store().flushSynchronously();
        // A second store object does not share the first one's memory, so it finds the item only
        // if the restored list was written. The flush before it makes sure that the writing is
        // done.
        CollectionsStore reread;
        const bool found = c.collection ? reread.collection(id) != nullptr
                                        : std::any_of(reread.smartBins().begin(), reread.smartBins().end(),
                                                      [&](const SmartBin& bin) { return bin.id == id; });
        EXPECT_TRUE(found);
        Q_UNUSED(before);
        Q_UNUSED(savedBefore);
    }
}

// MARK: drops

TEST_F(SidebarCollectionsSectionTest, DroppedFilesAreCountedOnlyWhenAdded)
{
    TempFolder files;
    const QString a = files.write(QStringLiteral("a.txt"), "a");
    const QString b = files.write(QStringLiteral("b.txt"), "b");
    const QString c = files.write(QStringLiteral("c.txt"), "c");
    // One drop. `already` is put into the collection beforehand, `added` is how many of the
    // dropped files are new, and a missing message means that no toast may appear.
    struct Case {
        const char* name;
        QString collectionName;
        QStringList already;
        QList<QUrl> dropped;
        bool shieldOn;
        std::size_t added;
        std::optional<QString> message;
    };
    const QUrl web(QStringLiteral("https://example.com/d.txt"));
    // In the first case a.txt is there already, so of three dropped files two are added: the toast
    // says 2 and the collection ends with 1 + 2 = 3 items. Web addresses are not counted. One file
    // gives the singular "file", and when nothing is new there is no toast.
    const Case cases[] = {
        {"one duplicate of three", QStringLiteral("X"), {a}, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b),
                                                             QUrl::fromLocalFile(c)}, false, 2,
         QStringLiteral("Added 2 files to X")},
        {"one new", QStringLiteral("X"), {}, {QUrl::fromLocalFile(b)}, false, 1, QStringLiteral("Added 1 file to X")},
        {"a web address is skipped", QStringLiteral("X"), {}, {web, QUrl::fromLocalFile(c)}, false, 1,
         QStringLiteral("Added 1 file to X")},
        {"all there already", QStringLiteral("X"), {a, b}, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}, false, 0,
         std::nullopt},
        {"name masked under the shield", QStringLiteral("Mail ann@example.com"), {},
         {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}, true, 2,
         QStringLiteral("Added 2 files to ") + PrivacyMasker::mask(QStringLiteral("Mail ann@example.com"))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        store().setCollections({});
        const ProjectCollection target = store().createCollection(k.collectionName);
        store().add(k.already, target.id);
        PrivacyShieldStore::shared().setIsActive(k.shieldOn);
        announced.clear();

        SidebarItemRow* row = rowOf(target.id);
        ASSERT_TRUE(row->acceptDrops());
        QMimeData mime;
        mime.setUrls(k.dropped);
        const QPointF at(row->width() / 2.0, row->height() / 2.0);
        // A drop is preceded by an enter event, in which the row says whether it takes the data.
        // Both events are sent straight to the row, with no real drag, and use the same mime data,
        // which has to outlive them.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &drop);
        // The drop is accepted even when it adds nothing, as in the case where both files are
        // there already.
        EXPECT_TRUE(drop.isAccepted());

        EXPECT_EQ(store().collection(target.id)->items.size(), k.already.size() + k.added);
        if (k.message) {
            EXPECT_EQ(announced, QStringList{*k.message});
        } else {
            EXPECT_TRUE(announced.isEmpty());
        }
        if (k.shieldOn) {
            // The expected text above is built with the masker itself, so it would match even if
            // nothing were masked. This check makes sure on its own that the address is not in the
            // toast.
            EXPECT_FALSE(announced.join(QString()).contains(QStringLiteral("ann@")));
        }
        // Turned off before the next case, since the shield also affects what the rows show.
        PrivacyShieldStore::shared().setIsActive(false);
    }
}

TEST_F(SidebarCollectionsSectionTest, SavedSearchRowsTakeNoDrops)
{
    // A saved search finds its items through a query and has no list to add files to, so its row
    // must refuse drags, unlike a collection's row.
    const SmartBin saved = addSavedSearch(QStringLiteral("Receipts"));
    EXPECT_FALSE(rowOf(saved.id)->acceptDrops());
}

} // namespace

// MARK: inside the window

// The section as the window's own sidebar holds it: rows appear for what the
// store holds, a click opens the collection in the window's model, and files
// dropped on the row go into the collection.
TEST(SidebarCollectionsInWindow, TheWindowsSidebarShowsAndOpensCollections)
{
    // There is no fixture here, so the test empties the shared store itself, before the window is
    // built.
    CollectionsStore& store = CollectionsStore::shared();
    store.setCollections({});
    store.setSmartBins({});
    // Declared before the view, so that the context the view was built with is destroyed after it.
    StudioWindowRig rig;
    SearchWindowView view(*rig.context);
    view.resize(1140, 740);
    view.show();
    auto* section = view.findChild<SidebarCollectionsSection*>();
    ASSERT_NE(section, nullptr);

    const ProjectCollection trip = store.createCollection(QStringLiteral("Trip"));
    // The row has to be there as soon as the store has changed, with no turn of the event loop in
    // between.
    ASSERT_EQ(section->collectionRows().size(), 1u);
    SidebarItemRow* row = section->collectionRows().front();
    EXPECT_EQ(row->title(), QStringLiteral("Trip"));
    SidebarInput::mouseClick(row);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::bin(trip.id));
    EXPECT_TRUE(row->isSelected());

    TempFolder files;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(files.write(QStringLiteral("notes.txt"), "n"))});
    const QPoint at = row->rect().center();
    // The events go to the row first, which has to accept them. A drop the row refused could be
    // taken by the window around it.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &drop);
    // The row took it; the window's own drop (search by file) did not run.
    EXPECT_FALSE(rig.search->hasActiveQuery());
    EXPECT_EQ(store.collection(trip.id)->items.size(), 1u);

    // Deleting the collection on show sends the window Home.
    section->deleteCollection(trip.id);
    // The deletion goes through the section and not the store, because it is the section that
    // moves the window away from the deleted page.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    EXPECT_TRUE(section->collectionRows().empty());
    store.setCollections({});
}

// Through the sidebar's frame: the header carries the section's "+", which
// opens the field in the section; naming a first collection keeps the whole
// section on screen even while the store is empty, and cancelling hides it.
TEST(SidebarCollectionsInWindow, TheFramesHeaderPlusOpensTheFieldAndKeepsAnEmptySectionShown)
{
    CollectionsStore& store = CollectionsStore::shared();
    store.setCollections({});
    store.setSmartBins({});
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    sidebar.resize(272, 800);
    sidebar.show();
    // The section and button come from the sidebar's frame here, so this also checks that the
    // frame puts the section's own button into the header.
    auto* section = qobject_cast<SidebarCollectionsSection*>(sidebar.sectionView(SidebarSection::collections));
    ASSERT_NE(section, nullptr);
    auto* plus = qobject_cast<QAbstractButton*>(sidebar.header(SidebarSection::collections)->trailing());
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->toolTip(), QStringLiteral("New Collection…"));
    EXPECT_EQ(plus->accessibleName(), QStringLiteral("New Collection"));
    EXPECT_EQ(plus->size(), QSize(16, 16));
    // The button takes no focus, so pressing it does not by itself move the focus out of a field
    // being edited.
    EXPECT_EQ(plus->focusPolicy(), Qt::NoFocus);

    EXPECT_FALSE(sidebar.isShown(SidebarSection::collections));
    // Called directly because the section is hidden while the store is empty, and its header with
    // the button is hidden along with it.
    section->beginNewCollection();
    EXPECT_TRUE(sidebar.isShown(SidebarSection::collections));
    EXPECT_TRUE(section->newCollectionField()->isVisible());
    section->cancelNewCollection();
    // Cancelling takes away the only reason to show an empty section, so the frame has to hide it
    // again.
    EXPECT_FALSE(sidebar.isShown(SidebarSection::collections));

    // With a collection the section shows and its header's "+" opens the field.
    const ProjectCollection trip = store.createCollection(QStringLiteral("Trip"));
    // A stored collection is enough to show the section. This is asserted because the click below
    // needs a button that is on screen.
    ASSERT_TRUE(sidebar.isShown(SidebarSection::collections));
    SidebarInput::mouseClick(plus);
    EXPECT_TRUE(section->isCreatingCollection());
    EXPECT_TRUE(section->newCollectionField()->isVisible());
    // Empties the shared store for the tests that follow, as no TearDown does it here.
    store.setCollections({});
    Q_UNUSED(trip);
}
