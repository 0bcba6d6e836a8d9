// The outside link's question box.
#include "shell/LinkQuestion.h"

#include <QMessageBox>
#include <memory>

namespace LinkQuestion {

QMessageBox* make(const QString& message, const QString& detail, QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Tallow"),
                                message + QStringLiteral("\n\n") + detail, QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("linkQuestion"));
    // Without a default the box makes "Yes" the Return key's answer.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

bool ask(const QString& message, const QString& detail) {
    const std::unique_ptr<QMessageBox> box(make(message, detail));
    return box->exec() == QMessageBox::Yes;
}

} // namespace LinkQuestion
