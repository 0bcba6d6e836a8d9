// Another program that takes dropped files: prints every dropped URI on its
// own line, then "dropped", and quits. Each move of a drag over it it notes
// on the error stream ("over"), for the check to wait on.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class Receiver : public QWidget {
public:
    Receiver() {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("drop receiver"));
        resize(240, 160);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        event->acceptProposedAction();
        std::fprintf(stderr, "over\n");
        std::fflush(stderr);
    }
    void dropEvent(QDropEvent* event) override {
        for (const QUrl& url : event->mimeData()->urls()) std::printf("%s\n", url.toEncoded().constData());
        std::printf("dropped\n");
        std::fflush(stdout);
        event->acceptProposedAction();
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Receiver receiver;
    receiver.move(500, 300);
    receiver.show();
    QTimer::singleShot(110000, &app, [] { QApplication::exit(1); });
    return app.exec();
}
