// StudioUnavailableSheet: see StudioUnavailableSheet.h.
#include "studio/window/StudioUnavailableSheet.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int sheetWidth = 360;
}

StudioUnavailableSheet::StudioUnavailableSheet(const QString& symbol, const QString& title,
                                               const QStringList& details, QWidget* parent)
    : QDialog(parent), m_title(StringTable::localized(title)), m_details(details)
{
    using namespace ComponentPainter;
    setWindowTitle(m_title);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color(Tokens::finderCanvas()));
    setPalette(palette);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* text = new QLabel(message());
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    text->setFont(AppTypography::body());
    QPalette primary = text->palette();
    primary.setColor(QPalette::WindowText, color(SystemColors::primary()));
    text->setPalette(primary);
    column->addWidget(text);
    for (const QString& line : m_details) {
        auto* detail = new QLabel(line);
        detail->setWordWrap(true);
        detail->setFont(AppTypography::caption());
        QPalette secondary = detail->palette();
        secondary.setColor(QPalette::WindowText, color(SystemColors::secondary()));
        detail->setPalette(secondary);
        column->addWidget(detail);
    }

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_ok = new SmoothActionButton(StringTable::localized(QStringLiteral("OK")), true);
    buttons->addWidget(m_ok);
    connect(m_ok, &QAbstractButton::clicked, this, &QDialog::accept);

    SheetScaffoldContent frame;
    frame.icon = symbol;
    frame.title = m_title;
    frame.onClose = [this] { reject(); };
    auto* scaffold = new StudioSheetScaffold(frame, nullptr, body, footer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    setFixedWidth(sheetWidth);
    m_ok->setFocus(Qt::OtherFocusReason);
}

QString StudioUnavailableSheet::message() const
{
    return StringTable::formatted(QStringLiteral("%@ is not available yet."), {m_title});
}
