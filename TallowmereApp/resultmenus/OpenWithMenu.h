// The "Open With" submenu of a file: every application the desktop knows
// can open it, sorted by name, the default one marked "(default)", each
// opening the file (or the selection it belongs to) and recording it as
// recently opened; then "Other…", which picks any application. With none,
// the one disabled item "No Compatible Applications". GUI thread.
#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace OpenWithMenu {

// Fills `submenu` for the clicked file `clicked`; its items open `targets`.
// `dialogParent` parents the "Other…" chooser.
void fill(QMenu& submenu, const QString& clicked, const QStringList& targets, QWidget* dialogParent);

} // namespace OpenWithMenu
