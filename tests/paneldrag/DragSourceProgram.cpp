// A window whose whole area is one result cell (a FileDragArea) for the given
// files, all marked: pressing and moving the pointer drags them out. A second
// window of the same program takes any drop it is offered and says so, to
// show that drops inside the application are offered nothing.
#include "panel/FileDragArea.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>
#include <cstdio>

namespace {

class InsideTarget : public QWidget {
public:
    InsideTarget() {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("inside target"));
        resize(240, 160);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        std::printf("inside drop\n");
        std::fflush(stdout);
        event->acceptProposedAction();
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) return 2;
    QWidget cell;
    cell.setWindowTitle(QStringLiteral("drag source"));
    cell.resize(240, 160);
    auto* area = new FileDragArea(&cell);
    area->setGeometry(cell.rect());
    area->url = files.first();
    area->selectedURLs = files;
    cell.move(40, 40);
    cell.show();
    InsideTarget inside;
    inside.move(40, 400);
    inside.show();
    return app.exec();
}
