// The "More Actions" menu at the end of the preview's pill: every further
// action on the previewed file, in groups (look and copy; open with; the
// file's own tools; information and collections; tags and file changes; the
// private collection and the Trash). `items` decides which entries show for
// a row from facts read beforehand, so the list can be checked without a
// window; `build` turns them into a QMenu whose entries call the bar.
//
// Built anew every time the menu opens. Entries whose service the
// application does not have are not offered (see `items`). GUI thread.
#pragma once

#include "Platform/MimeApplications.h"
#include "components/ResultRow.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class PreviewActions;
class PrivacyShieldStore;
class QMenu;
class QWidget;

struct MoreActionsItem {
    enum class Action {
        separator,
        quickLook,
        copy,
        copyPath,
        copyMatchedText,
        copyQuote,
        openWith,  // submenu of applications
        openWithApplication,
        openInTerminal,
        tool,  // opens `sheet`
        findMatchingBRoll,
        copyCutout,
        setDesktopPicture,
        extractTable,  // submenu
        copyTableTSV,
        copyTableMarkdown,
        fileInfo,
        addToCollection,
        tags,  // submenu
        tag,
        rename,
        duplicate,
        compress,
        moveToFolder,
        cloak,
        moveToVault,
        trash,
    };
    Action action = Action::separator;
    QString title;
    QString symbol;  // empty: none
    bool destructive = false;
    std::optional<QString> sheet;  // the sheet an entry opens (its ActiveSheet text)
    int tagCase = -1;              // FinderTag case of a tag entry
    std::optional<MimeApplications::Application> application;
    std::vector<MoreActionsItem> submenu;
    bool operator==(const MoreActionsItem&) const = default;
};

namespace MoreActionsMenu {

// What the entries depend on beyond the row, read when the menu is built.
struct Facts {
    bool compact = false;
    bool folderCloaked = false;
    QSet<int> setTags;  // FinderTag cases the file carries
    QList<MimeApplications::Application> applications;
    std::optional<MimeApplications::Application> defaultApplication;
    // The sheets someone can present ("collection", "rename", ...).
    QSet<QString> sheets;
};
Facts factsFor(const ResultRow& row, bool compact, const PrivacyShieldStore& shield);

std::vector<MoreActionsItem> items(const ResultRow& row, const Facts& facts);

// Tests the entries ask of a row.
bool hasTextExcerptOrCitation(const ResultRow& row);
// "Compress “name”", the name shortened past 32 characters; none for
// archives and disk images.
std::optional<QString> compressTitle(const ResultRow& row);

// The menu for the bar's row; its entries call `bar`.
QMenu* build(PreviewActions& bar, QWidget* parent);

} // namespace MoreActionsMenu
