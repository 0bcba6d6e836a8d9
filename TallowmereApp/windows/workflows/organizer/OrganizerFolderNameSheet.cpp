// OrganizerFolderNameSheet: see OrganizerFolderNameSheet.h.
#include "workflows/organizer/OrganizerFolderNameSheet.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

OrganizerFolderNameSheet::OrganizerFolderNameSheet(Content content, QWidget* parent)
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
    m_field->setPlaceholderText(localized(QStringLiteral("Folder name")));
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
    m_cancel = new QPushButton(localized(QStringLiteral("Cancel")));
    m_cancel->setAutoDefault(false);
    m_commit = new QPushButton(m_content.commitTitle);
    m_commit->setDefault(true);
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
    // Return in the field commits even when the button is disabled.
    connect(m_field, &QLineEdit::returnPressed, this, &OrganizerFolderNameSheet::commit);
    connect(m_commit, &QPushButton::clicked, this, &OrganizerFolderNameSheet::commit);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OrganizerFolderNameSheet::commit()
{
    const QString name = m_field->text().trimmed();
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

std::optional<QString> OrganizerFolderNameSheet::problem() const
{
    if (m_problem->isHidden() || m_problem->text().isEmpty()) return std::nullopt;
    return m_problem->text();
}
