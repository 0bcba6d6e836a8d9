// The "Open With" submenu of a file: every application the desktop knows
// can open it, sorted by name, the default one marked "(default)", each
// opening the file (or the selection it belongs to) and recording it as
// recently opened; then "Other…", which picks any application. With none,
// the one disabled item "No Compatible Applications". GUI thread.
//
// The desktop's associations are read from a few files per lookup, so the
// lookup runs on a worker thread as soon as the submenu is filled: the
// parent menu shows at once, and the applications are normally in place
// before the pointer reaches the submenu (until then it says "Looking for
// Applications…"). The item list itself is pure, so it is checked without a
// window.
#pragma once

#include "Platform/MimeApplications.h"
#include "files/FileMenuActions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

namespace OpenWithMenu {

// What the desktop says about one file.
struct Lookup {
    QList<MimeApplications::Application> applications;  // in the desktop's order
    std::optional<MimeApplications::Application> defaultApplication;
};

struct Item {
    enum class Role { application, placeholder, separator, other };
    Role role = Role::separator;
    QString title;
    bool enabled = true;
    std::optional<MimeApplications::Application> application;
    bool operator==(const Item&) const = default;
};

// The applications by name (a locale-aware, case-insensitive comparison; the
// order is stable, so equal names keep the desktop's order).
QList<MimeApplications::Application> sorted(QList<MimeApplications::Application> applications);
// Whether `application` is the default one (same entry file).
bool isDefault(const MimeApplications::Application& application,
               const std::optional<MimeApplications::Application>& defaultApplication);
// The submenu's items, top to bottom.
std::vector<Item> items(const Lookup& lookup);
// The files an item opens: the selection when it holds the clicked file and
// at least two files, else the clicked file alone.
QStringList openTargets(const QString& clicked, const QStringList& selection);

// Any thread: the desktop's associations for the file.
Lookup lookUp(const QString& path,
              const MimeApplications::Folders& folders = MimeApplications::Folders::fromEnvironment());
// Any thread: the application a chosen file stands for: a desktop entry
// with an Exec line, or an executable program (opening every file at once).
std::optional<MimeApplications::Application> applicationAt(const QString& path);
// "Choose an application to open “name”".
QString chooserMessage(const QString& clicked);

struct Services {
    // Opens and records; null: actions over the shared stores, owned by the submenu.
    FileMenuActions* actions = nullptr;
    // Runs on a worker thread; null: lookUp() over the environment's folders.
    std::function<Lookup(const QString& path)> lookUp;
    // The "Other…" chooser: the chosen file, or none when cancelled. Null: a
    // file dialog in the desktop's application folder.
    std::function<std::optional<QString>(QWidget* parent, const QString& message)> chooseApplication;
};

// Fills `submenu` for the clicked file `clicked`; its items open `targets`.
// `dialogParent` parents the "Other…" chooser.
void fill(QMenu& submenu, const QString& clicked, const QStringList& targets, QWidget* dialogParent);
void fill(QMenu& submenu, const QString& clicked, const QStringList& targets, QWidget* dialogParent,
          const Services& services);

// The submenu's dynamic property that is true while the lookup runs.
inline constexpr const char* lookingUpProperty = "openWithLookingUp";

} // namespace OpenWithMenu
