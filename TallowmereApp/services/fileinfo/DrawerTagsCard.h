// The file information drawer's tags card: the shown file's tags as chips
// that remove their tag on press, a menu that toggles the seven standard
// colour tags and the user's other known tags, and an inline field for a new
// tag name. Reads and writes run on the application's one tag queue
// (studio/TagWriteQueue), in click order; every tag change anywhere in the
// application makes the card read its file's tags again, and only the
// newest read for the shown row is drawn. A failed write is reported, not
// swallowed. The new-tag field and its text stay when the row changes.
// The drawer keeps one card and hands it each row. GUI thread.
#pragma once

#include "Platform/NotificationCenter.h"
#include "components/ResultRow.h"
#include "fileinfo/DrawerCard.h"
#include "components/TagAddMenu.h"
#include "tags/FileTag.h"

#include <optional>
#include <vector>

class DrawerCapsuleButton;
class FlowRow;
class InspectorNewTagField;
class QLabel;
class QMenu;

class DrawerTagsCard : public DrawerCard {
    Q_OBJECT
public:
    explicit DrawerTagsCard(const ResultRow& row, QWidget* parent = nullptr);
    ~DrawerTagsCard() override;
    void setRow(const ResultRow& row);
    const ResultRow& row() const { return m_row; }
    // The names on the chips, in order (after the last read landed).
    QStringList shownTags() const;
    const std::vector<FileTag>& fileTags() const { return m_fileTags; }

    // Removes every tag equal to `name` when the file carries one, else adds
    // it with `colorIndex`. Chips, menu items and the new-tag field call it.
    void toggleTag(const QString& name, int colorIndex);

    // The menu's entries for the current tags and the registry's known tags.
    std::vector<TagAddMenu::Item> menuItems() const;
    QMenu* makeTagMenu(QWidget* parent);
    // "Add Tag" while the file has no tags, "Add" otherwise.
    QString addButtonTitle() const;

    // The new-tag field.
    bool isAddingCustomTag() const { return m_isAddingCustomTag; }
    const QString& newTagName() const { return m_newTagName; }
    void openNewTagField();
    void setNewTagName(const QString& name);
    // Return: the trimmed name, when not blank, is toggled with no colour
    // (a name the file carries is removed); the field closes either way.
    void submitNewTag();
    void cancelNewTag();

Q_SIGNALS:
    // The tags of the shown file were read and the chips rebuilt.
    void tagsShown();
    // A write asked for here has reported (written or refused).
    void writeFinished();

private:
    void readTags();
    void showTags(const std::vector<FileTag>& tags);
    void rebuildChips();
    void showTagMenu();

    ResultRow m_row;
    std::vector<FileTag> m_fileTags;
    bool m_isAddingCustomTag = false;
    QString m_newTagName;
    // Reads are numbered; only the newest one for the shown row is drawn.
    quint64 m_readGeneration = 0;
    ObserverToken m_tagObserver;

    DrawerCapsuleButton* m_addButton = nullptr;
    InspectorNewTagField* m_field = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_chipArea = nullptr;
    FlowRow* m_flow = nullptr;
};
