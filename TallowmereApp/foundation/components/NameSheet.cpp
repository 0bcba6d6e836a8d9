// NameSheet: see NameSheet.h.
#include "components/NameSheet.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/SheetTextField.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

void tint(QWidget* widget, const TokenColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(color));
    widget->setPalette(palette);
}

} // namespace

NameSheet::NameSheet(Content content, QWidget* parent)
    : QDialog(parent), m_content(std::move(content))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(m_content.title);
    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* title = new QLabel(m_content.title);
    title->setFont(AppTypography::system(13, QFont::DemiBold));
    column->addWidget(title);
    auto* message = new QLabel(m_content.message);
    message->setFont(AppTypography::system(12));
    message->setWordWrap(true);
    tint(message, SystemColors::secondary());
    // A dialog's own layout does not ask wrapped text for its height.
    message->setMinimumHeight(message->heightForWidth(360 - 40));
    column->addWidget(message);
    m_field = new QLineEdit(m_content.initialName);
    m_field->setPlaceholderText(m_content.placeholder);
    SheetTextField::style(m_field);
    m_field->selectAll();
    m_field->setFocus(Qt::OtherFocusReason);
    column->addWidget(m_field);
    m_problem = new QLabel;
    m_problem->setFont(AppTypography::system(11));
    m_problem->setWordWrap(true);
    tint(m_problem, Tokens::tokenDanger());
    m_problem->hide();
    column->addWidget(m_problem);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addStretch(1);
    m_cancel = new SmoothActionButton(localized(QStringLiteral("Cancel")), false);
    m_commit = new SmoothActionButton(m_content.commitTitle, true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_commit);
    column->addLayout(buttons);
    const auto updateButton = [this] { m_commit->setEnabled(!m_field->text().trimmed().isEmpty()); };
    updateButton();
    connect(m_field, &QLineEdit::textChanged, this, [this, updateButton] {
        m_problem->hide();
        m_problem->clear();
        updateButton();
    });
    connect(m_commit, &QAbstractButton::clicked, this, &NameSheet::commit);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void NameSheet::keyPressEvent(QKeyEvent* event)
{
    // Return commits from anywhere in the sheet, the field's own included
    // (it passes Return on); a blank name stays in the field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NameSheet::commit()
{
    const QString name = m_field->text().trimmed();
    // Without a validator of its own a blank name simply stays in the field.
    if (name.isEmpty() && !m_content.validate) return;
    if (m_content.validate) {
        if (const auto problem = m_content.validate(name)) {
            m_problem->setText(*problem);
            m_problem->setMinimumHeight(m_problem->heightForWidth(360 - 40));
            m_problem->show();
            return;
        }
    }
    if (m_content.onCommit) m_content.onCommit(name);
    accept();
}

std::optional<QString> NameSheet::problem() const
{
    if (m_problem->isHidden() || m_problem->text().isEmpty()) return std::nullopt;
    return m_problem->text();
}
