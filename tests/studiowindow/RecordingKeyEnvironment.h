// What the key commands reach outside the model, recorded: every call lands
// in `calls` as a short line ("toast Copied path|link", "post <name> 1"),
// and the answers (focus, preview, shield, player, shelf, collections) are
// fields the test sets.
#pragma once

#include "collections/CollectionRecords.h"
#include "studio/window/StudioKeyEnvironment.h"

#include <QStringList>

// Answers queries from public fields and logs actions in `calls`, so a test sets the fields, runs
// a key command and then compares the log in order. Some actions also change what a later query
// returns: clearing focus, closing the preview, setting the shield, staging a row and creating a
// collection. Others, such as the playback and copy calls, leave a line and nothing more. Adding
// to a collection works the other way round: it changes `stored` and logs nothing, so a test
// checks the collection itself.
class RecordingKeyEnvironment : public StudioKeyEnvironment {
public:
    bool composing = false;
    bool textEditorFocused = false;
    bool searchFieldFocused = false;
    bool quickLookOpen = false;
    bool shield = false;
    ReturnKeyAction returnAction = ReturnKeyAction::open;
    std::optional<ResultRow> playing;
    bool shelfPresented = false;
    QSet<QString> staged;
    std::vector<ProjectCollection> stored;
    QStringList calls;

    bool isComposing() const override { return composing; }
    // The search field counts as a text editor too: setting searchFieldFocused alone makes both
    // queries true, while textEditorFocused alone stands for an editor other than the search
    // field.
    bool isFocusedOnTextEditor() const override { return textEditorFocused || searchFieldFocused; }
    bool isFocusedOnSearchField() const override { return searchFieldFocused; }
    void clearFocus() override
    {
        calls << QStringLiteral("clearFocus");
        // Both flags must drop, because either one left set would keep isFocusedOnTextEditor()
        // true.
        textEditorFocused = searchFieldFocused = false;
    }
    void focusSearchField() override { calls << QStringLiteral("focusSearchField"); }

    bool isQuickLookOpen() const override { return quickLookOpen; }
    // quickLookOpen stays as the test set it, so a test that needs the preview open after a toggle
    // sets the field itself.
    void toggleQuickLook() override { calls << QStringLiteral("toggleQuickLook"); }
    void updateQuickLook() override { calls << QStringLiteral("updateQuickLook"); }
    void closeQuickLook() override
    {
        calls << QStringLiteral("closeQuickLook");
        quickLookOpen = false;
    }

    void post(const QString& name, const QVariant& object) override
    {
        // canConvert alone would also accept a type that merely converts to a row; the type id
        // check limits the name form to a variant that really holds one.
        QString shown = object.canConvert<ResultRow>() && object.userType() == qMetaTypeId<ResultRow>()
                            ? object.value<ResultRow>().name
                            : object.toString();
        // Only the part of the name after its last dot is logged, so "a.b.open" with 1 gives "post
        // open 1". An object without text leaves a trailing space, which trimmed() removes: "post
        // open".
        calls << QStringLiteral("post %1 %2").arg(name.section(QLatin1Char('.'), -1), shown).trimmed();
    }
    void toast(const QString& message, const QString& icon) override
    {
        calls << QStringLiteral("toast %1|%2").arg(message, icon);
    }
    bool isPrivacyShieldActive() const override { return shield; }
    void setPrivacyShieldActive(bool active) override
    {
        calls << QStringLiteral("shield %1").arg(active ? "on" : "off");
        shield = active;
    }
    void recordRecentSearch(const QString& query) override { calls << QStringLiteral("recent ") + query; }
    ReturnKeyAction defaultReturnAction() const override { return returnAction; }
    void reveal(const ResultRow& row) override { calls << QStringLiteral("reveal ") + row.name; }
    void hideApplication() override { calls << QStringLiteral("hideApplication"); }

    std::optional<ResultRow> playingRow() const override { return playing; }
    void togglePlayback(const ResultRow& row) override { calls << QStringLiteral("togglePlayback ") + row.name; }
    void togglePlayPause() override { calls << QStringLiteral("togglePlayPause"); }
    void showFloatingReference(const ResultRow& row) override { calls << QStringLiteral("floating ") + row.name; }

    bool isShelfPresented() const override { return shelfPresented; }
    bool toggleStaged(const ResultRow& row) override
    {
        calls << QStringLiteral("toggleStaged ") + row.name;
        // Rows are told apart by url alone. The result is the state after the toggle: true on the
        // first call for a url, false on the second.
        if (staged.contains(row.url)) staged.remove(row.url);
        else staged.insert(row.url);
        return staged.contains(row.url);
    }
    void copyAllStaged(bool active) override { calls << QStringLiteral("copyAllStaged %1").arg(active); }

    std::vector<ProjectCollection> collections() const override { return stored; }
    ProjectCollection createCollection(const QString& name) override
    {
        calls << QStringLiteral("createCollection ") + name;
        ProjectCollection collection;
        // Each call makes a new id, so two collections may share a name and still be separate. The
        // id is random, which is why the log carries only the name.
        collection.id = QUuid::createUuid();
        collection.name = name;
        stored.push_back(collection);
        return collection;
    }
    bool addToCollection(const ResultRow& row, const QUuid& id) override
    {
        // Taken by reference so that the new item lands in `stored` and not in a copy.
        for (ProjectCollection& collection : stored)
            if (collection.id == id) {
                for (const CollectionItem& item : collection.items)
                    if (item.filePath == row.url) return false;
                CollectionItem item;
                item.filePath = row.url;
                collection.items.push_back(item);
                return true;
            }
        return false;
    }

    void copyFiles(const QStringList& paths, bool active) override
    {
        // Logs how many paths there are, not which: three paths with active true give "copyFiles 3
        // 1".
        calls << QStringLiteral("copyFiles %1 %2").arg(paths.size()).arg(active);
    }
    void copyText(const QString& text, bool active) override
    {
        calls << QStringLiteral("copyText %1 %2").arg(text).arg(active);
    }

    void copyPicture(const ResultRow& row) override { calls << QStringLiteral("copyPicture ") + row.name; }
    void copyStillFrame(const ResultRow& row) override { calls << QStringLiteral("copyStillFrame ") + row.name; }
};
