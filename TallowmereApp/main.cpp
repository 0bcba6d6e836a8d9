// The desktop application's entry point.
#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    QApplication::setApplicationVersion(QStringLiteral(TALLOWMERE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tallowmere"));
    if (app.arguments().contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "tallowmere " << TALLOWMERE_VERSION << "\n";
        return 0;
    }
    QTextStream(stderr) << "tallowmere: the application window is not built yet; use furrow\n";
    return 1;
}
