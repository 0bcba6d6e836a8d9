// The inspector's tags section: one chip per tag on the file (its cross
// removes the tag, its name shows the tag's files), the add menu of the standard colour tags and the user's
// other known tags, and the inline field for a new tag name. Every change is
// written to the file at once, read back, and the window's results refreshed.
// The inspector owns it, loads the row's tags and hands them in. GUI thread.
//
// Writes and read-backs run off the GUI thread, one at a time for the whole
// application (in click order), and each applies to the file of its click.
// The window's model refreshes its results on every tag write it hears of
// (its tag observer empties the feed cache, forgets the related anchor and
// runs the query or reloads the section's feed), so the section does not
// start a second search of its own.
#pragma once

#include "components/ResultRow.h"
#include "components/TagAddMenu.h"
#include "tags/FileTag.h"
#include "tags/FinderTagItem.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

class FlowRow;
class InspectorAddTagButton;
class InspectorNewTagField;
class QMenu;
class SearchModel;
class ToastManager;

class StudioInspectorTagsSection : public QWidget {
    Q_OBJECT
public:
    // Each null member means the application's own.
    struct Services {
        ToastManager* toasts = nullptr;
        // Adds (`add` true) or removes a tag on the file; runs off the GUI
        // thread and throws on failure. Null: FinderTag::addTag / removeTag.
        std::function<void(bool add, const QString& name, int colorIndex, const QString& path)> write;
        // The user's known tags in the registry's order. Null: FinderTagRegistry.
        std::function<QList<FinderTagItem>()> knownTags;
    };

    explicit StudioInspectorTagsSection(SearchModel& search, QWidget* parent = nullptr);
    StudioInspectorTagsSection(SearchModel& search, Services services, QWidget* parent = nullptr);

    // The inspected row changed (or was rebuilt); the chips keep the old tags
    // until `setTags` brings the new row's.
    void setRow(const ResultRow& row, bool isPrivacyShieldActive);
    // The tags the inspector loaded for the current row, in file order.
    void setTags(const std::vector<FileTag>& tags);
    const std::vector<FileTag>& tags() const { return m_tags; }
    const ResultRow& row() const { return m_row; }

    // Adds the tag when the file lacks it, removes it (every same-named tag)
    // when the file has it; `colorIndex` is the colour an added tag gets
    // (0 none). Chips and menu items call it.
    void toggleFinderTag(const QString& name, int colorIndex);

    // The new-tag field.
    bool isAddingCustomTag() const { return m_isAddingCustomTag; }
    const QString& newTagName() const { return m_newTagName; }
    void setNewTagName(const QString& name);
    void openNewTagField();
    void cancelNewTag();
    // Return in the field: the trimmed name, when not blank, is added with no
    // colour to the file the field was opened for (a tag the file already
    // carries stays as it is); the field closes either way.
    void submitNewTag();

    // The chip's cross: takes the tag off the inspected file, with an entry
    // "Remove Tag" in the page's undo history that puts it back.
    void removeTag(const FileTag& tag);
    // The chip's name: the browsing window shows the tag's files.
    void showTag(const FileTag& tag);

    // One entry of the add menu.
    using MenuItem = TagAddMenu::Item;
    // A fresh add menu for the current tags.
    QMenu* makeAddMenu(QWidget* parent);
    QString addMenuTitle() const;

Q_SIGNALS:
    // A change was written and read back: the file's tags now.
    void tagsChanged(const std::vector<FileTag>& tags);
    // A write asked for here has reported (written, refused or skipped).
    void writeFinished();

private:
    enum class Change { toggle, addOnly };
    void write(Change change, const QString& name, int colorIndex, const QString& path);
    // Toggles as the add menu does, with an undo entry for the change.
    void toggleWithUndo(const QString& name, int colorIndex);
    void rebuildChips();
    void showAddMenu();
    ToastManager& toasts() const;

    SearchModel& m_search;
    Services m_services;
    ResultRow m_row;
    bool m_shieldActive = false;
    std::vector<FileTag> m_tags;
    bool m_isAddingCustomTag = false;
    QString m_newTagName;
    // The file the open field adds to: the row inspected when it opened.
    QString m_fieldPath;
    QWidget* m_chipArea = nullptr;
    FlowRow* m_flow = nullptr;
    InspectorAddTagButton* m_addButton = nullptr;
    InspectorNewTagField* m_field = nullptr;
};
