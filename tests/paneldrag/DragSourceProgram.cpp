// A window whose whole area is one result cell (a FileDragArea) for the given
// files, all marked: pressing and moving the pointer drags them out. A second
// window of the same program takes any drop it is offered and says so, to
// show that drops inside the application are offered nothing. It prints
// "drag started" and "drag ended" as a drag begins and ends, "drag
// accepted" each time the target under the pointer says it would take the
// drop, and "inside offered" each time the pointer of a drag moves over the
// second window, so that the check waits for each step instead of sleeping.
#include "files/FileDragArea.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Sees a drag's moves over `target`'s window before anything else inside the
// program can refuse them (installed after the drag has begun, so it runs
// first).
class OfferWatch : public QObject {
public:
    explicit OfferWatch(QWidget* target) : m_target(target) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool over = watched == m_target || watched == m_target->windowHandle();
        if (over && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) say("inside offered");
        return false;
    }

private:
    QWidget* m_target;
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
        say("inside drop");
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
    // A running drag is the QDrag the cell made; it goes once the drag ends.
    OfferWatch watch(&inside);
    bool dragging = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QDrag* drag = area->findChild<QDrag*>();
        const bool now = drag != nullptr;
        if (now == dragging) return;
        dragging = now;
        if (now) {
            app.installEventFilter(&watch);
            QObject::connect(drag, &QDrag::actionChanged, drag, [](Qt::DropAction action) {
                if (action != Qt::IgnoreAction) say("drag accepted");
            });
            say("drag started");
        } else {
            app.removeEventFilter(&watch);
            say("drag ended");
        }
    });
    poll.start(10);
    return app.exec();
}
