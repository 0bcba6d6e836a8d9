#include "components/LoginPasswordPrompt.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/SheetTextField.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using StringTable::localized;

// The sheet itself: the reason as its heading, the password field with the
// keyboard, Cancel (Escape) and Unlock (Return), the kit's own buttons.
class PasswordSheet : public QDialog {
public:
    PasswordSheet(const QString& reason, QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("loginPasswordPrompt"));
        setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        // A short title a window list shows whole; the reason is the heading.
        setWindowTitle(localized(QStringLiteral("Unlock Private Collection")));
        setFixedWidth(360);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);
        auto* heading = new QLabel(reason);
        heading->setObjectName(QStringLiteral("reason"));
        heading->setFont(AppTypography::system(13, QFont::DemiBold));
        heading->setWordWrap(true);
        column->addWidget(heading);
        auto* label = new QLabel(localized(QStringLiteral("Enter your login password to continue.")));
        label->setFont(AppTypography::system(12));
        label->setWordWrap(true);
        QPalette shade = label->palette();
        shade.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
        label->setPalette(shade);
        column->addWidget(label);
        m_field = new QLineEdit;
        m_field->setEchoMode(QLineEdit::Password);
        m_field->setPlaceholderText(localized(QStringLiteral("Login password")));
        m_field->setAccessibleName(localized(QStringLiteral("Login password")));
        SheetTextField::style(m_field);
        column->addWidget(m_field);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 4, 0, 0);
        buttons->addStretch(1);
        auto* cancel = new SmoothActionButton(localized(QStringLiteral("Cancel")), false);
        auto* unlock = new SmoothActionButton(localized(QStringLiteral("Unlock")), true);
        buttons->addWidget(cancel);
        buttons->addWidget(unlock);
        column->addLayout(buttons);
        connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
        connect(unlock, &QAbstractButton::clicked, this, &QDialog::accept);
        m_field->setFocus(Qt::OtherFocusReason);
    }
    QString password() const { return m_field->text(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    QLineEdit* m_field;
};

} // namespace

namespace LoginPasswordPrompt {

std::optional<QByteArray> ask(const QString& reason)
{
    std::optional<QByteArray> password;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            PasswordSheet sheet(reason, QApplication::activeWindow());
            if (sheet.exec() == QDialog::Accepted) password = sheet.password().toUtf8();
        },
        Qt::BlockingQueuedConnection);
    return password;
}

} // namespace LoginPasswordPrompt
