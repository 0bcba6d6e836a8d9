#include "components/LoginPasswordPrompt.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace LoginPasswordPrompt {

std::optional<QByteArray> ask(const QString& reason)
{
    std::optional<QByteArray> password;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            bool ok = false;
            const QString text = QInputDialog::getText(nullptr, reason, QStringLiteral("Your login password:"),
                                                       QLineEdit::Password, QString(), &ok);
            if (ok) password = text.toUtf8();
        },
        Qt::BlockingQueuedConnection);
    return password;
}

} // namespace LoginPasswordPrompt
