// Another program on the desktop's clipboard, for the clipboard end-to-end
// check: `panel_clipboard_tool copy TEXT...` copies each text in turn, 1.5 s
// apart (the history polls once a second), then keeps owning the last one
// for a minute; `panel_clipboard_tool print` prints the clipboard's text.
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString verb = arguments.value(1);
    if (verb == QLatin1String("print")) {
        std::printf("%s\n", QGuiApplication::clipboard()->text().toUtf8().constData());
        return 0;
    }
    if (verb != QLatin1String("copy") || arguments.size() < 3) {
        std::fprintf(stderr, "usage: panel_clipboard_tool copy TEXT... | print\n");
        return 2;
    }
    const QStringList texts = arguments.mid(2);
    for (qsizetype i = 0; i < texts.size(); ++i)
        QTimer::singleShot(int(i) * 1500, &app, [text = texts[i]] {
            QGuiApplication::clipboard()->setText(text);
            std::printf("copied %s\n", text.toUtf8().constData());
            std::fflush(stdout);
        });
    QTimer::singleShot(60000, &app, &QGuiApplication::quit);
    return app.exec();
}
