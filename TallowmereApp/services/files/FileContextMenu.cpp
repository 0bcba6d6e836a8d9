// The file context menu's items and the QMenu made from them.
#include "files/FileContextMenu.h"

#include "components/StringTable.h"
#include "files/ContextualFileActionResolver.h"
#include "index/Rules.h"
#include "files/FileMenuActions.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PathText.h"
#include "prefs/CoreNotifications.h"
#include "files/OpenWithMenu.h"  // menutools
#include "shelf/PinnedFilesStore.h"
#include "Platform/DesktopBackground.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <algorithm>

namespace FileContextMenu {
namespace {

QString say(const char* key) {
    return StringTable::localized(QString::fromUtf8(key));
}

const QStringList& codeExtensions() {
    static const QStringList list{"swift", "ts",   "js",  "jsx", "tsx",  "py",   "rs",   "go",
                                  "c",     "cpp",  "h",   "hpp", "java", "kt",   "rb",   "php",
                                  "html",  "css",  "json", "yaml", "yml", "sh",  "zsh",  "sql"};
    return list;
}

FileMenuEntry item(FileMenuEntry::Action action, const QString& title, const QString& shortcut = {}) {
    FileMenuEntry entry;
    entry.action = action;
    entry.title = title;
    entry.shortcut = shortcut;
    return entry;
}

FileMenuEntry separator() {
    return {};
}

} // namespace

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

std::vector<FileMenuEntry> entries(const QString& clicked, const QString& openTitle, const QStringList& selected,
                                   const FileMenuFacts& facts) {
    using Action = FileMenuEntry::Action;
    const QStringList files = targets(clicked, selected);
    // The titles and single-file tests every result menu shares.
    ResultRow row;
    row.url = clicked;
    row.name = PathText::lastComponent(clicked);
    row.kind = facts.kind;
    row.isFolder = facts.isFolder;
    const auto resolver = ContextualFileActionResolver::forPaths(row, selected);
    const bool one = resolver.isSingle();
    const bool image = resolver.isImage() && !resolver.isFolder();
    const QString extension = PathText::extensionOf(files.first()).toLower();

    std::vector<FileMenuEntry> out;
    out.push_back(item(Action::open, openTitle));
    if (!facts.applications.isEmpty()) {
        FileMenuEntry openWith = item(Action::openWith, say("Open With"));
        // The same order and default mark as the browsing window's Open With menu.
        for (const auto& application : OpenWithMenu::sorted(facts.applications)) {
            const bool isDefault = OpenWithMenu::isDefault(application, facts.defaultApplication);
            FileMenuEntry entry = item(Action::openWithApplication,
                                       isDefault ? application.name + say(" (default)") : application.name);
            entry.application = application;
            openWith.submenu.push_back(entry);
        }
        out.push_back(openWith);
    }
    if (facts.isFolder || codeExtensions().contains(extension)) out.push_back(item(Action::openInTerminal, say("Open in Terminal")));
    out.push_back(separator());
    out.push_back(item(Action::reveal, say("Reveal in Finder")));
    out.push_back(item(Action::quickLook, say("Quick Look")));
    out.push_back(separator());
    if (const auto title = resolver.compressTitle()) out.push_back(item(Action::compress, *title));
    out.push_back(item(Action::duplicate, resolver.duplicateTitle(), QStringLiteral("Ctrl+D")));
    const bool similar = resolver.canFindVisuallySimilar();
    const bool desktopPicture = one && image && DesktopBackground::canSetWallpaper();
    if (similar || desktopPicture) out.push_back(separator());
    if (similar) out.push_back(item(Action::searchSimilar, say("Search Similar in Tallow")));
    if (desktopPicture) out.push_back(item(Action::setDesktopPicture, say("Set Desktop Picture")));
    out.push_back(separator());
    out.push_back(item(Action::copy, resolver.copyTitle()));
    FileMenuEntry copyAs = item(Action::copyAs, say("Copy As"));
    copyAs.submenu.push_back(item(Action::copyFilePath, say("File Path")));
    if (one && image) copyAs.submenu.push_back(item(Action::copyCutout, say("Transparent Subject Cutout")));
    out.push_back(copyAs);
    out.push_back(separator());
    out.push_back(item(Action::togglePin, facts.allPinned ? say("Unpin from Home") : say("Pin to Home")));
    out.push_back(separator());
    out.push_back(item(Action::trash, resolver.trashTitle(),
                       QStringLiteral("Ctrl+Backspace")));
    return out;
}

namespace {

void addEntries(QMenu* menu, const std::vector<FileMenuEntry>& entries, const QString& clicked, const QStringList& targets,
                bool isFolder, FileMenuActions* actions) {
    using Action = FileMenuEntry::Action;
    for (const FileMenuEntry& entry : entries) {
        if (entry.action == Action::separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.action == Action::openWith || entry.action == Action::copyAs) {
            QMenu* sub = menu->addMenu(entry.title);
            addEntries(sub, entry.submenu, clicked, targets, isFolder, actions);
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        if (!entry.shortcut.isEmpty()) {
            // Shown as a hint; the keys themselves belong to the screen's own key table.
            action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        const QPointer<FileMenuActions> target(actions);
        const auto application = entry.application;
        QObject::connect(action, &QAction::triggered, actions, [=] {
            if (!target) return;
            switch (entry.action) {
            case Action::open: Q_EMIT target->openRequested(); break;
            case Action::openWithApplication:
                if (application) target->openWith(*application, targets);
                break;
            case Action::openInTerminal: target->openInTerminal(clicked, isFolder); break;
            case Action::reveal: target->reveal(targets); break;
            case Action::quickLook: Q_EMIT target->quickLookRequested(clicked); break;
            case Action::compress: target->compress(targets); break;
            case Action::duplicate: target->duplicate(targets, clicked); break;
            case Action::searchSimilar: Q_EMIT target->similarSearchRequested(clicked); break;
            case Action::setDesktopPicture: target->setDesktopPicture(clicked); break;
            case Action::copy: target->copy(targets); break;
            case Action::copyFilePath: target->copyFilePath(clicked); break;
            case Action::copyCutout: target->copyCutout(clicked); break;
            case Action::togglePin: target->togglePin(targets); break;
            case Action::trash: target->trash(targets, clicked); break;
            case Action::separator:
            case Action::openWith:
            case Action::copyAs: break;
            }
        });
    }
}

} // namespace

QMenu* build(const std::vector<FileMenuEntry>& entries, const QString& clicked, const QStringList& targets,
             FileMenuActions& actions, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addEntries(menu, entries, clicked, targets, QFileInfo(clicked).isDir(), &actions);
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
