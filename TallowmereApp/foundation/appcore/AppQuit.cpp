// Quitting with the modal dialogs turned down first.
#include "appcore/AppQuit.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace AppQuit {

int closeModalDialogs() {
    int closed = 0;
    // Each turned-down dialog hands the modality to the one below it.
    for (int guard = 0; guard < 32; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        if (QApplication::activeModalWidget() == modal) modal->hide();
        ++closed;
    }
    return closed;
}

void quit() {
    closeModalDialogs();
    QApplication::quit();
    // A dialog's loop returns to code that may go on before the main loop
    // sees the quit: ask again once the main loop runs.
    QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
}

} // namespace AppQuit
