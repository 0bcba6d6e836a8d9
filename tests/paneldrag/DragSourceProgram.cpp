// A window whose whole area is one result cell for the given files: pressing
// and moving the pointer drags them out as the panel's rows do. A second
// window of the same program takes any drop it is offered and says so, to
// show that drops inside the application are offered nothing.
#include "panel/FileDragGesture.h"
#include "panel/FileDragSource.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace {

class Cell : public QWidget {
public:
    explicit Cell(const QStringList& files) {
        m_gesture.setFiles(files.first(), files);
        setWindowTitle(QStringLiteral("drag source"));
        resize(240, 160);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_gesture.press(event->position().toPoint(), 1, event->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent* event) override { m_gesture.release(event->modifiers()); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const auto answer = m_gesture.move(event->position().toPoint());
        if (answer.reaction != FileDragGesture::Reaction::drag) return;
        const Qt::DropAction taken = FileDragSource::start(this, answer.files);
        std::printf("drag ended: %d\n", int(taken));
        std::fflush(stdout);
    }

private:
    FileDragGesture m_gesture;
};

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
    Cell cell(files);
    cell.move(40, 40);
    cell.show();
    InsideTarget inside;
    inside.move(40, 400);
    inside.show();
    return app.exec();
}
