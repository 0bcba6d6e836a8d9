// The inspector drawer's title row.
#include "components/StudioInspectorHeader.h"

#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using StringTable::localized;

// Builds the whole row once from `content`; no setter changes it afterwards. Widgets added to the
// row become children of the header, which is how it comes to own `trailing`.
StudioInspectorHeader::StudioInspectorHeader(InspectorHeaderContent content, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(content.icon, 13, ComponentPainter::color(content.iconColor), devicePixelRatioF()));
    row->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ElidedLabel(localized(content.title), AppTypography::system(12.5, QFont::DemiBold),
                                      SystemColors::primary()));
    // An absent and an empty subtitle are treated alike: no label is made, so no blank second line
    // or spacing takes up height beside the title.
    if (content.subtitle && !content.subtitle->isEmpty())
        titles->addWidget(new ElidedLabel(localized(*content.subtitle),
                                          AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true),
                                          SystemColors::secondary(), 1.0, Qt::ElideMiddle));
    // The titles stretch, so the trailing controls sit at the right edge
    // (the row's 8 px spacing keeps more than 6 px before them).
    row->addLayout(titles, 1);
    if (trailing)
        row->addWidget(trailing);
    // Without a close action m_close stays null, so callers of closeButton() must test the result.
    if (content.onClose) {
        m_close = new StudioInspectorCloseButton(content.closeTooltip, content.onClose);
        row->addWidget(m_close);
    }
    // The row has no vertical margins, so the title, the 1 px gap and the subtitle share the full
    // 40 px. The width is left to the surrounding layout.
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
