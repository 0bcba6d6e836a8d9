// MomentStudioDiscardQuestion: the two dialogs and their buttons.
#include "media/MomentStudioDiscardQuestion.h"

#include "components/StringTable.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace MomentStudioDiscardQuestion {

namespace {

// One clip has its own text, so a translation isn't built from a plural: 1 gives "1 clip", 3 gives
// "3 clips", and 0 takes the plural form too.
QString clipCount(int count)
{
    return count == 1 ? StringTable::localized(QStringLiteral("1 clip"))
                      : StringTable::localized(QStringLiteral("%1 clips")).arg(count);
}

// Returns the box closed and without buttons. The caller adds its buttons, names the default and
// escape button, connects the answer and then opens it.
QMessageBox* makeBox(const QString& title, const QString& detail, QWidget* parent)
{
    auto* box = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::NoButton, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setInformativeText(detail);
    // File names never reach these texts, but the labels stay plain all the same.
    box->setTextFormat(Qt::PlainText);
    // The box's own setTextFormat covers the main text. The detail has a separate label, which
    // exists once setInformativeText has run, so this loop has to come after that call.
    for (QLabel* label : box->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    // open() returns while the dialog is still up, so no caller can delete the box; closing it
    // does.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

} // namespace

void askClear(int stagedCount, QWidget* parent, QObject* context, std::function<void()> clear)
{
    const QString title = StringTable::localized(QStringLiteral("Clear All Staged Media?"));
    const QString detail =
        StringTable::localized(QStringLiteral("The %1 staged now and their trims are removed from Moment Studio. "
                                              "The files themselves stay where they are."))
            .arg(clipCount(stagedCount));
    QMessageBox* box = makeBox(title, detail, parent);
    QPushButton* discard = box->addButton(StringTable::localized(QStringLiteral("Clear All")), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(StringTable::localized(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    // Return and Escape both lead to Cancel, so a stray key press can't clear the stage.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QPointer<QObject> alive(context);
    // The box is the connection's receiver, so the handler goes when the box does. The context may
    // die sooner, which the QPointer shows as null.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [alive, discard, clear](QAbstractButton* clicked) {
        if (alive && clear && clicked == discard) clear();
    });
    box->open();
}

void askReplace(int stagedCount, int newCount, QWidget* parent, QObject* context, std::function<void(Answer)> answer)
{
    const QString title = StringTable::localized(QStringLiteral("Replace the Staged Clips?"));
    // The second blank follows "the", so a single new clip reads "the clip sent here" and three
    // read "the 3 clips sent here".
    const QString detail =
        StringTable::localized(QStringLiteral("Moment Studio holds %1 with their trims. Replacing them with the %2 "
                                              "sent here removes that work; adding keeps it and puts the new clips "
                                              "after it."))
            .arg(clipCount(stagedCount), newCount == 1 ? StringTable::localized(QStringLiteral("clip"))
                                                       : clipCount(newCount));
    QMessageBox* box = makeBox(title, detail, parent);
    QPushButton* replace = box->addButton(StringTable::localized(QStringLiteral("Replace")), QMessageBox::DestructiveRole);
    QPushButton* add = box->addButton(StringTable::localized(QStringLiteral("Add to Stage")), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(StringTable::localized(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QPointer<QObject> alive(context);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [alive, replace, add, answer](QAbstractButton* clicked) {
        if (!alive || !answer) return;
        // A button other than Replace or Add to Stage counts as keep, so Cancel needs no case of
        // its own.
        answer(clicked == replace ? Answer::replace : clicked == add ? Answer::add : Answer::keep);
    });
    box->open();
}

} // namespace MomentStudioDiscardQuestion
