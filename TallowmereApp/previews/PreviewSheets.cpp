// The registry of the action bar's sheets.
#include "previews/PreviewSheets.h"

#include <QHash>

namespace {
QHash<QString, PreviewSheets::Opener>& openers()
{
    // Created on first use, so a subsystem may register during static initialisation, whatever the
    // order.
    static QHash<QString, PreviewSheets::Opener> table;
    return table;
}
} // namespace

namespace PreviewSheets {

// Registering a name again replaces its earlier opener.
void registerSheet(const QString& sheet, Opener opener) { openers().insert(sheet, std::move(opener)); }

void unregisterSheet(const QString& sheet) { openers().remove(sheet); }

bool has(const QString& sheet) { return openers().contains(sheet); }

bool open(const QString& sheet, const Request& request)
{
    const auto found = openers().constFind(sheet);
    // An empty opener counts as missing, since calling an empty std::function throws.
    if (found == openers().constEnd() || !*found) return false;
    (*found)(request);
    return true;
}

} // namespace PreviewSheets
