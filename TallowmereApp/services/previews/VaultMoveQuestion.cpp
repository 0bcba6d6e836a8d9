// VaultMoveQuestion: the dialog and its two buttons.
#include "previews/VaultMoveQuestion.h"

#include "components/StringTable.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QPushButton>

namespace VaultMoveQuestion {

void ask(const QString& fileName, QWidget* parent, QObject* context, std::function<void(bool move)> answer)
{
    ask(QStringList{fileName}, parent, context, std::move(answer));
}

void ask(const QStringList& fileNames, QWidget* parent, QObject* context, std::function<void(bool move)> answer)
{
    // The title heads the alert (not only its window's caption), the message below it.
    const QString title = say("Move to Private Collection?");
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box->setInformativeText(
        fileNames.size() == 1
            ? StringTable::formatted(
                  QStringLiteral("“%@” will be moved out of its original Finder location into Tallow’s local app "
                                 "storage behind Mac authentication. Always restore files before uninstalling Tallow "
                                 "or running cleaning tools. Files are not encrypted on disk."),
                  {fileNames.first()})
            : StringTable::formatted(
                  QStringLiteral("%lld files will be moved out of their original Finder locations into Tallow’s "
                                 "local app storage behind Mac authentication. Always restore files before "
                                 "uninstalling Tallow or running cleaning tools. Files are not encrypted on disk."),
                  {qint64(fileNames.size())}));
    // A file's name is never read as markup: the box's text format leaves
    // its informative label on automatic, so every label is set.
    box->setTextFormat(Qt::PlainText);
    for (QLabel* label : box->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    QPushButton* move = box->addButton(say("Move to Collection"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(say("Cancel"), QMessageBox::RejectRole);
    // Return and Escape both keep the file where it is.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QObject> alive(context);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [alive, move, answer](QAbstractButton* clicked) {
        if (alive && answer) answer(clicked == move);
    });
    box->open();
    // Where the two buttons are, for the end-to-end checks that press them.
    if (DebugLogSwitches::studioRows())
        QTimer::singleShot(300, box, [box, move, cancel] {
            QStringList places;
            for (QPushButton* button : {move, cancel}) {
                const QPoint centre = button->mapToGlobal(button->rect().center());
                places << QStringLiteral("%1@%2,%3").arg(button->text()).arg(centre.x()).arg(centre.y());
            }
            AppLog::shared().write(QStringLiteral("debug: vault question: ") + places.join(QStringLiteral("; ")));
        });
}

} // namespace VaultMoveQuestion
