// The registry of the application's sheets.
#include "previews/PreviewSheets.h"

#include <QDialog>
#include <QHash>
#include <QWidget>

namespace {
QHash<QString, PreviewSheets::Opener>& openers()
{
    // Made on the first call, so a sheet can register even while other statics are still being
    // initialised.
    static QHash<QString, PreviewSheets::Opener> table;
    return table;
}

QHash<QString, PreviewSheets::DialogMaker>& makers()
{
    static QHash<QString, PreviewSheets::DialogMaker> table;
    return table;
}
} // namespace

namespace PreviewSheets {

// A second registration under the same name replaces the first. The dialog table is separate, so
// one name can be in both.
void registerSheet(const QString& sheet, Opener opener) { openers().insert(sheet, std::move(opener)); }

void registerDialog(const QString& sheet, DialogMaker maker) { makers().insert(sheet, std::move(maker)); }

void unregisterSheet(const QString& sheet)
{
    openers().remove(sheet);
    makers().remove(sheet);
}

bool has(const QString& sheet)
{
    // A missing name yields an empty function, so a sheet registered with an empty one counts as
    // absent too.
    return static_cast<bool>(openers().value(sheet)) || static_cast<bool>(makers().value(sheet));
}

bool open(const QString& sheet, const Request& request)
{
    const auto found = openers().constFind(sheet);
    // An opener wins over a dialog maker of the same name and must call `closed` itself; an empty
    // opener falls through to the maker.
    if (found != openers().constEnd() && *found) {
        (*found)(request);
        return true;
    }
    Request attached = request;
    // Parented to the top-level window, the dialog outlives a host widget that is rebuilt
    // meanwhile.
    if (attached.parent) attached.parent = attached.parent->window();
    QDialog* dialog = makeDialog(sheet, attached);
    if (!dialog) return false;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (request.frame.isValid()) dialog->setFixedSize(request.frame);
    // Copied because `open` returns at once and `request` may be gone when the dialog finishes.
    const auto closed = request.closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int) {
        if (closed) closed();
    });
    dialog->open();
    return true;
}

QDialog* makeDialog(const QString& sheet, const Request& request)
{
    const auto found = makers().constFind(sheet);
    if (found == makers().constEnd() || !*found) return nullptr;
    // The parent is passed on as given; only `open` swaps it for its window.
    return (*found)(request);
}

} // namespace PreviewSheets
