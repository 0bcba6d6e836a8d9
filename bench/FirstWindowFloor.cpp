// The floor of bench_FirstWindow: a bare Qt Widgets program that shows a main
// window of the browsing window's first size and, once its first paint has
// reached the window, says "first window painted" on standard error and
// quits. It links Qt Widgets only, so its start is what any Qt Widgets
// program pays on this machine.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <unistd.h>

namespace {

class Window : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMainWindow::paintEvent(event);
        if (m_told) return;
        m_told = true;
        // Told after the paint pass, as the application tells its own.
        QTimer::singleShot(0, qApp, [] {
            static const char line[] = "first window painted\n";
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
            QCoreApplication::quit();
        });
    }

private:
    bool m_told = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Window window;
    window.resize(1140, 740);
    window.show();
    return QApplication::exec();
}
