// The fixed table of the panel's 21 slash commands, in their order, and the
// rule that turns the typed text into the commands listed. The table is
// built once (titles and details through the string table) and never changes.
// Pure; called on the main thread at every keystroke.
#pragma once

#include "panel/SlashCommandItem.h"

#include <QList>
#include <QString>

namespace SlashCommandRegistry {

const QList<SlashCommandItem>& commands();

// The commands for the raw field text, in table order: none unless the
// trimmed text starts with "/"; all for a lone "/"; otherwise those whose
// trigger starts with the term after the slash, or whose id or title
// contains it (letter case ignored; the detail is never searched).
QList<SlashCommandItem> matching(const QString& query);

// The Downloads folder the table's "/downloads" and "/dl" open: the XDG
// download folder, else "~/Downloads".
QString downloadsPath();

} // namespace SlashCommandRegistry
