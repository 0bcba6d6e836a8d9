// MenuBarDrivesRow: a rounded plate holding one painted button per drive.
#include "companion/MenuBarDrivesRow.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr double driveSidePadding = 8;
constexpr double driveEndPadding = 4.5;
constexpr double driveSpacing = 6;
constexpr double driveSymbolSize = 11;

QFont driveNameFont() { return AppTypography::system(11, QFont::Medium); }
QFont driveDetailFont() { return AppTypography::system(10.5); }

} // namespace

MenuBarDrivesRow::MenuBarDrivesRow(QList<DetectedStorageLocation> drives,
                                   std::function<void(const QString& path)> onOpen, QWidget* parent)
    : QWidget(parent), m_drives(std::move(drives)), m_onOpen(std::move(onOpen))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_drives.size() > maximumShown) m_drives.resize(maximumShown);
    for (const DetectedStorageLocation& drive : std::as_const(m_drives)) {
        auto* button = new TactileButton(QSize(1, lineHeight()), std::nullopt,
                                         [drive](QPainter& painter, const QRectF& rect, bool hovered) {
            const QColor ink = ComponentPainter::color(SystemColors::primary(), hovered ? 0.75 : 1.0);
            ComponentPainter::symbol(painter, drive.iconSystemName,
                                     QRectF(rect.left(), rect.top(), driveSymbolSize, rect.height()), driveSymbolSize,
                                     ComponentPainter::color(SystemColors::accent()));
            const double nameLeft = rect.left() + driveSymbolSize + driveSpacing;
            const double detailWidth =
                drive.detail.isEmpty() ? 0 : std::ceil(ComponentPainter::textWidth(drive.detail, driveDetailFont()));
            const double nameRight = rect.right() - (detailWidth > 0 ? detailWidth + driveSpacing : 0);
            ComponentPainter::text(painter, QRectF(nameLeft, rect.top(), std::max(0.0, nameRight - nameLeft),
                                                   rect.height()),
                                   drive.name, driveNameFont(), ink, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
            if (detailWidth > 0)
                ComponentPainter::text(painter, QRectF(rect.right() - detailWidth, rect.top(), detailWidth,
                                                       rect.height()),
                                       drive.detail, driveDetailFont(), ComponentPainter::color(SystemColors::secondary()),
                                       Qt::AlignVCenter | Qt::AlignRight);
        }, this);
        button->setShape(TactileButton::Shape::rectangle);
        button->setAccessibleName(drive.name);
        button->setToolTip(drive.path);
        const QString path = drive.path;
        connect(button, &QAbstractButton::clicked, this, [this, path] {
            if (m_onOpen) m_onOpen(path);
        });
        m_buttons << button;
    }
    setAccessibleName(StringTable::localized(QStringLiteral("External Drives")));
    setFixedHeight(sizeHint().height());
}

int MenuBarDrivesRow::lineHeight() const
{
    return int(std::ceil(std::max(QFontMetricsF(driveNameFont()).height(), QFontMetricsF(driveDetailFont()).height())));
}

QSize MenuBarDrivesRow::sizeHint() const
{
    const int lines = int(m_drives.size());
    return {322, int(std::ceil(2 * driveEndPadding + lines * lineHeight() + std::max(0, lines - 1) * 2))};
}

QSize MenuBarDrivesRow::minimumSizeHint() const
{
    return {int(2 * driveSidePadding + driveSymbolSize + driveSpacing + 80), sizeHint().height()};
}

void MenuBarDrivesRow::placeChildren()
{
    double top = driveEndPadding;
    const int buttonWidth = std::max(1, int(width() - 2 * driveSidePadding));
    for (TactileButton* button : std::as_const(m_buttons)) {
        button->setButtonSize(QSize(buttonWidth, lineHeight()));
        button->move(int(driveSidePadding), int(std::round(top)));
        top += lineHeight() + 2;
    }
}

void MenuBarDrivesRow::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

void MenuBarDrivesRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()), 6), ComponentPainter::color(SystemColors::primary(), 0.04));
}
