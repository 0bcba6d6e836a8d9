// PanelKeyPress: a key event reduced to its position and exact modifier set.
#include "panel/PanelKeyPress.h"

#include "hotkeys/KeyPosition.h"

#include <QKeyEvent>

namespace {

constexpr Qt::KeyboardModifiers compared =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

PanelKeyPress PanelKeyPress::from(const QKeyEvent& event) {
    return {KeyPosition::of(event).value_or(-1), event.modifiers() & compared};
}

PanelKeyPress PanelKeyPress::make(int key, Qt::KeyboardModifiers modifiers) {
    return {key, modifiers & compared};
}
