// The look of a text field in the kit's small sheets: the body font, a
// rounded field in the sheet's own colours (light or dark) and a tertiary
// placeholder. One place, so every sheet's field reads the same. GUI thread.
#pragma once

class QLineEdit;

namespace SheetTextField {

void style(QLineEdit* field);

} // namespace SheetTextField
