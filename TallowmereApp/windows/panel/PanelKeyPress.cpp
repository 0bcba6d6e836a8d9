// PanelKeyPress: a key event reduced to its position and exact modifier set.
#include "panel/PanelKeyPress.h"

#include "hotkeys/KeyPosition.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QString>

namespace {

// Both ways of building a press apply this mask. Without it the keypad's Enter would carry the
// keypad flag and fail every comparison with an empty modifier set.
constexpr Qt::KeyboardModifiers compared =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

PanelKeyPress PanelKeyPress::from(const QKeyEvent& event) {
    return {KeyPosition::of(event).value_or(-1), event.modifiers() & compared};
}

PanelKeyPress PanelKeyPress::make(int key, Qt::KeyboardModifiers modifiers) {
    return {key, modifiers & compared};
}

std::optional<PanelKeyPress> PanelKeyPress::fromText(const QString& keys) {
    QString written = keys;
    // Qt's portable text spells this modifier Meta, so "Super+Ctrl+N" has to be rewritten before
    // parsing.
    written.replace(QStringLiteral("Super+"), QStringLiteral("Meta+"));
    const QKeySequence sequence(written, QKeySequence::PortableText);
    // Refuses text that parses to no key, and text that holds several chords.
    if (sequence.count() != 1) return std::nullopt;
    return from(sequence[0]);
}

std::optional<PanelKeyPress> PanelKeyPress::from(QKeyCombination combination) {
    const int qtKey = combination.key() == Qt::Key_Enter ? int(Qt::Key_Return) : int(combination.key());
    // An unknown key gives no press at all here, unlike a key event, which gives -1.
    const std::optional<int> position = KeyPosition::of(qtKey, {}, 0);
    if (!position) return std::nullopt;
    return make(*position, combination.keyboardModifiers());
}
