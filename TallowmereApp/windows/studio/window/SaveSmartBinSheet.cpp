// SaveSmartBinSheet: see SaveSmartBinSheet.h.
#include "studio/window/SaveSmartBinSheet.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/SheetTextField.h"
#include "components/SymbolIcons.h"
#include "searchstate/SearchModel.h"
#include "components/ToolTextButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr int sheetWidth = 360;
constexpr int padding = 20;
constexpr int sectionSpacing = 16;
constexpr int fieldSpacing = 6;
constexpr int symbolSize = 18;

QString kindTitle(ResultGroupKind kind)
{
    return ResultGroupKinds::title(kind);
}
} // namespace

// A query of spaces only counts as no query. "  invoices " gives "invoices", while "   " falls
// through to the kind's title, or to "Saved Search" when no kind is active. The query itself is
// the user's text, so it is returned without a lookup in the string table.
QString SaveSmartBinSheet::defaultName(const QString& query, const std::optional<ResultGroupKind>& kind)
{
    const QString trimmed = query.trimmed();
    if (!trimmed.isEmpty()) return trimmed;
    return StringTable::localized(kind ? kindTitle(*kind) : QStringLiteral("Saved Search"));
}

// The model is kept by reference, so it must outlive the sheet.
SaveSmartBinSheet::SaveSmartBinSheet(SearchModel& search, QWidget* parent) : QDialog(parent), m_search(search)
{
    using namespace ComponentPainter;
    setWindowTitle(StringTable::localized(QStringLiteral("Save as Smart Bin")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color(Tokens::finderCanvas()));
    setPalette(palette);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(sectionSpacing);

    // Symbol and title.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("folder.badge.plus"), symbolSize,
                                          color(SystemColors::accent()), devicePixelRatioF()));
    symbol->setFixedSize(symbolSize, symbolSize);
    auto* title = new QLabel(StringTable::localized(QStringLiteral("Save as Smart Bin")));
    title->setFont(AppTypography::system(14, QFont::DemiBold));
    QPalette primary = title->palette();
    primary.setColor(QPalette::WindowText, color(SystemColors::primary()));
    title->setPalette(primary);
    heading->addWidget(symbol);
    heading->addWidget(title);
    // The stretch takes the spare width, so the symbol and the title stay together at the leading
    // edge.
    heading->addStretch(1);
    stack->addLayout(heading);

    // The name.
    auto* field = new QVBoxLayout;
    field->setSpacing(fieldSpacing);
    auto* label = new QLabel(StringTable::localized(QStringLiteral("Smart Bin Name")));
    label->setFont(AppTypography::system(11, QFont::Medium));
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, color(SystemColors::secondary()));
    label->setPalette(secondary);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("smartBinName"));
    m_name->setPlaceholderText(StringTable::localized(QStringLiteral("e.g. Invoices, Client Assets, Receipts")));
    SheetTextField::style(m_name);
    field->addWidget(label, 0, Qt::AlignLeft);
    field->addWidget(m_name);
    stack->addLayout(field);

    // The buttons.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new ToolTextButton(StringTable::localized(QStringLiteral("Cancel")), AppTypography::body(),
                                      SystemColors::primary());
    // Adds 10 at each side and 4 above and below the button's own hint, so a hint of 40 by 16
    // becomes 60 by 24. The size is fixed from the text it has now.
    cancel->setFixedSize(cancel->sizeHint() + QSize(2 * 10, 2 * 4));
    m_cancel = cancel;
    m_save = new SmoothActionButton(StringTable::localized(QStringLiteral("Save Smart Bin")), true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    stack->addLayout(buttons);

    // Cancel ends in reject(), where QDialog also sends Escape, so neither path reaches the model.
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_save, &QAbstractButton::clicked, this, &SaveSmartBinSheet::save);
    // Return in the field shares the button's slot, and save() keeps the two from storing twice.
    connect(m_name, &QLineEdit::returnPressed, this, &SaveSmartBinSheet::save);

    // Only the width is fixed; the height is left to the layout.
    setFixedWidth(sheetWidth);
    // Filled here as well as in showEvent, so nameField() has its text before the first showing.
    m_name->setText(defaultName(m_search.query(), m_search.activeKind()));
}

void SaveSmartBinSheet::showEvent(QShowEvent* event)
{
    // Each showing starts from the search as it is now.
    if (!event->spontaneous()) {
        // Only the program's own show refills the field. A spontaneous show, such as a restore
        // from the minimised state, leaves a half-typed name alone.
        m_name->setText(defaultName(m_search.query(), m_search.activeKind()));
        // With the whole name selected, the first key typed replaces the suggestion.
        m_name->selectAll();
        m_name->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void SaveSmartBinSheet::save()
{
    // Return and a click in the same turn save once.
    if (m_saved) return;
    // Set before the model is called, so a second call that arrives while the model is still
    // working stops at the test above.
    m_saved = true;
    // The text goes over as it stands in the field. The sheet closes only after this call returns.
    m_search.saveCurrentSearchAsSmartBin(m_name->text());
    accept();
}
