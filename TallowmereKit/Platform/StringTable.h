// The string table of the application and of furrow: every user-visible
// text is looked up by its English form, which is also what shows when the
// table has no entry. An integer inserted into a text stands in its key as
// "%lld" ("%llu" for an unsigned one, "%d" for a small one), a text as "%@".
// The shipped English table holds only the Linux wording of texts that name
// the other platform's programs, folders or keys ("Finder Icons", "⌘["), and
// singular forms of counted texts under the key followed by "|one".
// Pure lookups over a constant table; any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <variant>

namespace StringTable {

// One value put into a "%lld" or "%@" slot.
using Argument = std::variant<qint64, QString>;

// The text shown for `key`: the table's entry, else the key itself.
QString localized(const QString& key);

// Looks `key` up, then fills its slots left to right: "%lld", "%llu" and
// "%d" take the next integer (written in decimal without grouping) and "%@" the next text. A
// slot without a matching argument stays as written; extra arguments are
// ignored. "%%" is a literal percent sign. When the first integer is 1 and
// the table has the key's singular form, that form is filled instead.
QString formatted(const QString& key, std::initializer_list<Argument> arguments);
QString formatted(const QString& key, const QList<Argument>& arguments);

// Every text the table shows in place of a key (its entries, singular
// forms included), for the check that none names the other platform.
QStringList shownTexts();

// `text` as a menu item, button or tab shows it: each "&" doubled, so Qt
// draws the ampersand instead of taking the next letter as a mnemonic.
QString asMenuText(QString text);

} // namespace StringTable
