// What a full page of the browsing window (the duplicate cleaner, the stale
// cleaner, the organizer, the private collection) does with the main menu's
// items while it is on screen. The menu asks the page on screen first and
// never hands such an item to the browsing list behind the page, whose
// selection the user cannot see there. Items are named by their CommandKeys
// identifiers ("edit.undo", "file.trash", "file.rename"). A full page may
// also keep keys for commands of its own (the moment studio's export and
// copy keys, the settings search): while it is on screen the main menu's
// items bound to those keys are disabled, so no item prints a key that does
// something else there.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QWidget;

class PageMenuCommands {
public:
    virtual ~PageMenuCommands() = default;
    // Does the item's work on this page; false when the page has none (the
    // item then does nothing here).
    virtual bool performMenuCommand(const QString& identifier) = 0;

    // The commands of `page` or of the first widget inside it that has any;
    // null when none has.
    static PageMenuCommands* of(QWidget* page);

    // The keys `page` keeps for its own commands (replacing any it kept).
    static void setOwnKeys(QWidget* page, const QList<QKeySequence>& keys);
    // The keys `page` and the widgets inside it keep; none for no page.
    static QList<QKeySequence> ownKeys(const QWidget* page);
};
