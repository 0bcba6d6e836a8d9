// The looks of the workflow kit's controls.
#include "components/WorkflowControlLook.h"

namespace WorkflowControlLook {

// Disabled is tested before destructive, so a button that is both gets the secondary label and the
// faded fill, not the danger colour. Destructive on its own changes just the label.
Look primary(bool isDisabled, bool isDestructive) {
    Look look;
    look.label = isDisabled      ? Ink{SystemColors::secondary()}
                 : isDestructive ? Ink{Tokens::tokenDanger()}
                                 : Ink{SystemColors::primary()};
    look.fill = isDisabled ? Ink{Tokens::tokenCapsule(), 0.6} : Ink{Tokens::tokenSegmentActive()};
    look.border = Ink{SystemColors::primary(), isDisabled ? 0.04 : 0.12};
    return look;
}

Look toolbar(bool isEnabled, bool isActive, bool hasTitle) {
    Look look;
    look.label = !isEnabled               ? Ink{SystemColors::secondary(), 0.6}
                 : isActive || hasTitle   ? Ink{SystemColors::primary()}
                                          : Ink{Tokens::tokenIconMono()};
    // The fill follows isActive alone: a disabled active button keeps the active segment fill
    // under its 0.6 label. The border stays unset.
    look.fill = Ink{isActive ? Tokens::tokenSegmentActive() : Tokens::tokenCapsule()};
    return look;
}

Look rowAction(bool hasTitle) {
    Look look;
    look.label = Ink{hasTitle ? SystemColors::primary() : SystemColors::secondary()};
    look.fill = Ink{Tokens::tokenCapsule()};
    return look;
}

// Gives the same value as toolbar(true, false, false), an enabled, inactive, icon-only button;
// changing one alone makes the two differ.
Look moreMenu() {
    Look look;
    look.label = Ink{Tokens::tokenIconMono()};
    look.fill = Ink{Tokens::tokenCapsule()};
    return look;
}

Look searchField() {
    Look look;
    look.label = Ink{SystemColors::primary()};
    look.fill = Ink{Tokens::tokenSearch()};
    look.border = Ink{SystemColors::primary(), 0.08};
    return look;
}

} // namespace WorkflowControlLook
