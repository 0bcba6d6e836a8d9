// The sheet frame.
#include "components/StudioSheetScaffold.h"

#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// The 0.5 px separator line across the sheet.
class Hairline : public QWidget {
public:
    // Widget heights are whole numbers, so the line's widget is 1 high and paintEvent fills just
    // its upper half. On a 2x display that half is one device pixel.
    Hairline() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 0.5), ComponentPainter::color(SystemColors::separator()));
    }
};

} // namespace

// Stacks header, line, content, line and footer in one column without gaps, so the spacing comes
// from each part's own margins. The nested layouts hand their widgets to the scaffold when they
// join the column.
StudioSheetScaffold::StudioSheetScaffold(SheetScaffoldContent content, QWidget* headerAccessory, QWidget* body,
                                         QWidget* footer, QWidget* parent)
    : QWidget(parent), m_body(body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    header->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(content.icon, 16, ComponentPainter::color(content.iconColor), devicePixelRatioF()));
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    // Must be set before setSubtitle() runs below, since that adds its label to m_titles.
    m_titles = titles;
    titles->setSpacing(2);
    titles->addWidget(new ElidedLabel(localized(content.title), AppTypography::system(15, QFont::DemiBold),
                                      SystemColors::primary()));
    if (content.subtitle) setSubtitle(*content.subtitle);
    header->addLayout(titles, 1);
    if (headerAccessory)
        header->addWidget(headerAccessory);
    // m_close stays null when the host gives no close action.
    if (content.onClose) {
        m_close = new StudioInspectorCloseButton(QStringLiteral("Close"), content.onClose);
        header->addWidget(m_close);
    }
    column->addLayout(header);
    column->addWidget(new Hairline);

    auto* frame = new QVBoxLayout;
    // Layout margins are integers, so a padding of 12.5 becomes 13.
    const int padding = qRound(content.contentPadding);
    frame->setContentsMargins(padding, padding, padding, padding);
    frame->setSpacing(0);
    if (body) {
        // Replaces whatever size policy the host gave the body. Maximum lets it shrink below its
        // size hint but not grow past it, which keeps a sheet without fillHeight compact.
        body->setSizePolicy(QSizePolicy::Expanding,
                            content.fillHeight ? QSizePolicy::Expanding : QSizePolicy::Maximum);
        frame->addWidget(body);
    }
    // With fillHeight the content absorbs the free height; otherwise the
    // frame is only as tall as its parts.
    column->addLayout(frame, content.fillHeight ? 1 : 0);
    column->addWidget(new Hairline);

    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(20, 13, 20, 13);
    footerRow->setSpacing(10);
    if (footer)
        footerRow->addWidget(footer, 1);
    column->addLayout(footerRow);
    // When the sheet is taller than its parts, this stretch collects the spare height below the
    // footer instead of letting it spread between the rows.
    if (!content.fillHeight)
        column->addStretch(0);
}

// Serves the constructor as well as later changes. The comparison uses the text before
// localization and counts only while a label exists; an unchanged text keeps its label.
void StudioSheetScaffold::setSubtitle(const QString& subtitle) {
    if (m_subtitle && subtitle == m_subtitleText) return;
    m_subtitleText = subtitle;
    // Deleting a widget also takes it out of its layout. The pointer is cleared at once because
    // the return for an empty text would otherwise leave it dangling. A new label is appended,
    // which puts it under the title.
    delete m_subtitle;
    m_subtitle = nullptr;
    if (subtitle.isEmpty()) return;
    m_subtitle = new ElidedLabel(localized(subtitle),
                                 AppTypography::system(11.5, QFont::Normal, AppTypography::Design::standard, true),
                                 SystemColors::secondary(), 1.0, Qt::ElideMiddle);
    m_titles->addWidget(m_subtitle);
}
