// CommandKeys: the table itself. Keys are the ones a Linux desktop leaves
// to applications: Ctrl for commands, Ctrl+Shift beside it, Alt for the
// file commands that name no menu letter.
#include "components/CommandKeys.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

namespace {

struct Entry {
    const char* id;
    std::vector<QKeyCombination> keys;
};

const std::vector<Entry>& table()
{
    static const std::vector<Entry> entries = {
        // File
        {"file.newWindow", {Qt::CTRL | Qt::Key_N}},
        // The Delete key is the one shown; Ctrl+Backspace stays a second key.
        {"file.trash", {QKeyCombination(Qt::Key_Delete), Qt::CTRL | Qt::Key_Backspace}},
        // Edit
        {"edit.undo", {Qt::CTRL | Qt::Key_Z}},
        {"edit.copy", {Qt::CTRL | Qt::Key_C}},
        {"edit.quoteWithCitation", {Qt::CTRL | Qt::SHIFT | Qt::Key_C}},
        {"edit.matchedText", {Qt::ALT | Qt::Key_C}},
        {"edit.subjectCutout", {Qt::CTRL | Qt::ALT | Qt::Key_B}},
        // View
        {"view.grid", {Qt::CTRL | Qt::SHIFT | Qt::Key_1}},
        {"view.list", {Qt::CTRL | Qt::SHIFT | Qt::Key_2}},
        {"view.columns", {Qt::CTRL | Qt::SHIFT | Qt::Key_3}},
        // No menu item; the browsing window's own key table takes it.
        {"view.gallery", {Qt::CTRL | Qt::SHIFT | Qt::Key_4}},
        {"view.sidebar", {Qt::CTRL | Qt::ALT | Qt::Key_S}},
        {"view.preview", {Qt::CTRL | Qt::SHIFT | Qt::Key_P}},
        {"view.fileInfo", {Qt::CTRL | Qt::Key_I}},
        {"view.collections", {Qt::CTRL | Qt::Key_B}},
        // Alt+D stages the selection (results.stage); the shelf has a key of its own.
        {"view.shelf", {Qt::ALT | Qt::SHIFT | Qt::Key_D}},
        {"view.actualSize", {Qt::CTRL | Qt::Key_0}},
        // Ctrl+= is the same key unshifted, as the desktop's programs take it.
        {"view.zoomIn", {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}},
        {"view.zoomOut", {Qt::CTRL | Qt::Key_Minus}},
        // Tools
        {"tools.captureArea", {Qt::CTRL | Qt::ALT | Qt::Key_4}},
        {"tools.captureScreen", {Qt::CTRL | Qt::ALT | Qt::Key_3}},
        {"tools.privacyShield", {Qt::CTRL | Qt::ALT | Qt::Key_H}},
        // Help
        {"help.shortcuts", {Qt::CTRL | Qt::Key_Slash}},
        // No menu items: the browsing window's key table takes these (the
        // shortcuts sheet prints them from here too).
        {"results.moveDown", {QKeyCombination(Qt::Key_Down)}},
        {"results.moveUp", {QKeyCombination(Qt::Key_Up)}},
        {"results.moveLeft", {QKeyCombination(Qt::Key_Left)}},
        {"results.moveRight", {QKeyCombination(Qt::Key_Right)}},
        {"history.back", {Qt::CTRL | Qt::Key_BracketLeft}},
        {"history.forward", {Qt::CTRL | Qt::Key_BracketRight}},
        {"browse.parent", {Qt::CTRL | Qt::Key_Up}},
        {"results.open", {QKeyCombination(Qt::Key_Return)}},
        {"results.reveal", {Qt::CTRL | Qt::Key_Return}},
        {"results.quickLook", {QKeyCombination(Qt::Key_Space)}},
        {"results.stage", {Qt::ALT | Qt::Key_D}},
        {"results.compare", {Qt::CTRL | Qt::ALT | Qt::Key_D}},
        {"results.splitPdf", {Qt::CTRL | Qt::SHIFT | Qt::Key_X}},
        {"results.addToCollection", {Qt::CTRL | Qt::SHIFT | Qt::Key_B}},
        {"results.floatingReference", {Qt::CTRL | Qt::Key_P}},
        {"media.playPause", {Qt::SHIFT | Qt::Key_Space}},
        {"view.dateGroups", {Qt::META | Qt::CTRL | Qt::Key_0}},
        {"browse.openInTerminal", {Qt::CTRL | Qt::Key_T}},
        {"browse.openInEditor", {Qt::CTRL | Qt::Key_E}},
        // No menu items: the search panel's key map takes these.
        {"panel.markNext", {QKeyCombination(Qt::Key_Tab)}},
        {"panel.markBack", {Qt::SHIFT | Qt::Key_Tab}},
    };
    return entries;
}

// The one command a Rebinding gives other keys, under its lock.
struct ReboundKeys {
    std::mutex lock;
    std::optional<std::pair<QString, QList<QKeySequence>>> keys;
};

ReboundKeys& reboundKeys()
{
    static ReboundKeys instance;
    return instance;
}

const Entry* find(const QString& id)
{
    const auto& entries = table();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const Entry& entry) { return id == QLatin1String(entry.id); });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

QList<QKeySequence> CommandKeys::keys(const QString& id)
{
    {
        ReboundKeys& now = reboundKeys();
        const std::lock_guard<std::mutex> held(now.lock);
        if (now.keys && now.keys->first == id) return now.keys->second;
    }
    QList<QKeySequence> out;
    if (const Entry* entry = find(id))
        for (const QKeyCombination& combination : entry->keys) out << QKeySequence(combination);
    return out;
}

QKeySequence CommandKeys::key(const QString& id)
{
    const QList<QKeySequence> all = keys(id);
    return all.isEmpty() ? QKeySequence() : all.first();
}

QString CommandKeys::text(const QString& id)
{
    const QKeySequence bound = key(id);
    // A bare arrow key is printed as its arrow, as the desktop's keyboard
    // guides show them.
    if (bound.count() == 1 && bound[0].keyboardModifiers() == Qt::NoModifier) {
        switch (bound[0].key()) {
        case Qt::Key_Down: return QStringLiteral("\u2193");
        case Qt::Key_Up: return QStringLiteral("\u2191");
        case Qt::Key_Left: return QStringLiteral("\u2190");
        case Qt::Key_Right: return QStringLiteral("\u2192");
        default: break;
        }
    }
    QString written = bound.toString(QKeySequence::PortableText);
    written.replace(QStringLiteral("Meta+"), QStringLiteral("Super+"));
    // The main Enter key under the name the rest of the application prints.
    if (written.endsWith(QLatin1String("Return"))) written.replace(written.size() - 6, 6, QStringLiteral("Enter"));
    return written;
}

QStringList CommandKeys::identifiers()
{
    QStringList out;
    for (const Entry& entry : table()) out << QString::fromLatin1(entry.id);
    return out;
}

CommandKeys::Rebinding::Rebinding(const QString& id, QList<QKeySequence> keys)
{
    ReboundKeys& now = reboundKeys();
    const std::lock_guard<std::mutex> held(now.lock);
    now.keys.emplace(id, std::move(keys));
}

CommandKeys::Rebinding::~Rebinding()
{
    ReboundKeys& now = reboundKeys();
    const std::lock_guard<std::mutex> held(now.lock);
    now.keys.reset();
}
