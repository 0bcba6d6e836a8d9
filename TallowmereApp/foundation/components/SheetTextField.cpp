// SheetTextField: see SheetTextField.h.
#include "components/SheetTextField.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"

#include <QLineEdit>

namespace SheetTextField {

// Writes the colours of the moment into the field's style sheet and palette, so after a change
// between light and dark it has to be called again.
void style(QLineEdit* field)
{
    using ComponentPainter::color;
    field->setFont(AppTypography::body());
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 5px; padding: 3px 6px; }")
            .arg(color(SystemColors::controlBackground()).name(QColor::HexArgb),
                 color(SystemColors::primary()).name(QColor::HexArgb),
                 color(SystemColors::separator()).name(QColor::HexArgb)));
    // The placeholder colour goes through the palette, as the style sheet above sets only the
    // colour of typed text.
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, color(SystemColors::tertiary()));
    field->setPalette(palette);
}

} // namespace SheetTextField
