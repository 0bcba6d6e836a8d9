// The three orders the organizer sorts names in: the user's language with
// letter case ignored (loose files), the file manager's natural order with
// runs of digits compared by value (items left where they are), and plain
// Unicode scalar order without any locale rules (folder names, sidecars and
// stems, so that a plan's order never depends on the user's language). The
// two localised orders are ICU collations of the process's locale (LC_ALL,
// LC_COLLATE, LANG), or of the locale named. Pure; any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace OrganizerSorting {

// Negative, zero or positive as `a` sorts before, with or after `b`.

// Letters compared without case, accents and other marks counted.
int localizedCaseInsensitive(const QString& a, const QString& b, const QString& locale = {});
// Case-insensitive, digits by numeric value ("Scan 2" before "Scan 10");
// names equal in that order are put in a fixed order by case and, last, by
// scalar order, so that only identical names compare equal.
int localizedStandard(const QString& a, const QString& b, const QString& locale = {});
// Sort keys of the two localised orders: comparing two keys bytewise gives
// the order of their names (cheaper than comparing names when sorting many).
QByteArray localizedCaseInsensitiveKey(const QString& name, const QString& locale = {});
// By Unicode scalar values (not UTF-16 units: U+1F600 sorts after U+FFFD).
int scalar(const QString& a, const QString& b);

} // namespace OrganizerSorting
