// The file context menu's facts, its items and the QMenu drawn from them.
#include "files/FileContextMenu.h"

#include "files/ContextualFileActionResolver.h"
#include "files/FileMenuActions.h"
#include "files/SelectionActionMenu.h"
#include "index/Rules.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PathText.h"
#include "prefs/CoreNotifications.h"
#include "shelf/PinnedFilesStore.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace FileContextMenu {

QStringList targets(const QString& clicked, const QStringList& selected) {
    if (selected.size() >= 2 && selected.contains(clicked)) return selected;
    return {clicked};
}

bool selectsClickedFirst(const QString& clicked, const QStringList& selected) {
    return !(selected.size() >= 2 && selected.contains(clicked));
}

FileKind kindOf(const QString& path) {
    if (Rules::isScreenshot(path)) return FileKind::screenshot;
    const auto verdict = Rules::classify(path, Rules::contentType(path), IndexOptions{});
    if (const auto kind = verdict.kind()) return *kind;
    return FileKind::doc;
}

FileMenuFacts factsFor(const QString& clicked, const QString& firstTarget, const QStringList& targets) {
    FileMenuFacts facts;
    facts.allPinned = PinnedFilesStore::shared().areAllPinned(targets.isEmpty() ? QStringList{firstTarget} : targets);
    facts.isFolder = QFileInfo(firstTarget).isDir();
    facts.kind = facts.isFolder ? FileKind::doc : kindOf(firstTarget);
    const QStringList types = MimeApplications::mimeTypesOf(clicked);
    const auto folders = MimeApplications::Folders::fromEnvironment();
    facts.applications = MimeApplications::applicationsFor(types, folders);
    facts.defaultApplication = MimeApplications::defaultFor(types, folders);
    return facts;
}

std::vector<SelectionAction> entries(const QString& clicked, const QString& openTitle, const QStringList& selected,
                                     const FileMenuFacts& facts) {
    ResultRow row;
    row.url = clicked;
    row.name = PathText::lastComponent(clicked);
    row.kind = facts.kind;
    row.isFolder = facts.isFolder;
    SelectionFacts shown;
    shown.openTitle = openTitle;
    shown.allPinned = facts.allPinned;
    shown.applications = facts.applications;
    shown.defaultApplication = facts.defaultApplication;
    return SelectionActions::items(SelectionHost::panelMenu, ContextualFileActionResolver::forPaths(row, selected), shown);
}

namespace {

// What a chosen item does, with what the menu captured when it was built.
void perform(const SelectionAction& item, const QString& clicked, const QStringList& targets, bool isFolder,
             FileMenuActions& actions) {
    using Command = SelectionAction::Command;
    switch (item.command) {
    case Command::open: Q_EMIT actions.openRequested(); break;
    case Command::openWithApplication:
        if (item.application) actions.openWith(*item.application, targets);
        break;
    case Command::openInTerminal: actions.openInTerminal(clicked, isFolder); break;
    case Command::openInEditor: actions.openInEditor(clicked, isFolder); break;
    case Command::reveal: actions.reveal(targets); break;
    case Command::quickLook: Q_EMIT actions.quickLookRequested(clicked); break;
    case Command::compress: actions.compress(targets); break;
    case Command::duplicate: actions.duplicate(targets, clicked); break;
    case Command::findSimilar: Q_EMIT actions.similarSearchRequested(clicked); break;
    case Command::setDesktopPicture: actions.setDesktopPicture(clicked); break;
    case Command::copy: actions.copy(targets); break;
    case Command::copyFilePath: actions.copyFilePath(clicked); break;
    case Command::subjectCutout: actions.copyCutout(clicked); break;
    case Command::share: actions.share(targets); break;
    case Command::pin: actions.togglePin(targets); break;
    case Command::trash: actions.trash(targets, clicked); break;
    default: break;
    }
}

} // namespace

QMenu* build(const std::vector<SelectionAction>& entries, const QString& clicked, const QStringList& targets,
             FileMenuActions& actions, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<FileMenuActions> target(&actions);
    const bool isFolder = QFileInfo(clicked).isDir();
    SelectionActionMenu::fill(*menu, entries, [target, clicked, targets, isFolder](const SelectionAction& item) {
        if (target) perform(item, clicked, targets, isFolder, *target);
    });
    return menu;
}

void popup(const QString& clicked, const QString& openTitle, const QStringList& selected,
           const std::function<void()>& onClick, FileMenuActions& actions, QWidget* parent,
           const QPoint& globalPosition) {
    if (clicked.isEmpty()) return;
    if (selectsClickedFirst(clicked, selected) && onClick) onClick();
    QWidget* window = parent ? parent->window() : nullptr;
    if (window && window->inherits("SearchPanelWindow"))
        NotificationCenter::defaultCenter().post(searchPanelContextMenuWillOpen,
                                                 {{CoreNotifications::objectKey, QVariant::fromValue<QObject*>(window)}});
    const QStringList files = targets(clicked, selected);
    const FileMenuFacts facts = factsFor(clicked, files.first(), files);
    QMenu* menu = build(entries(clicked, openTitle, selected, facts), clicked, files, actions, parent);
    menu->popup(globalPosition);
}

} // namespace FileContextMenu
