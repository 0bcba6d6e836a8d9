// Another program on the desktop's clipboard, for the clipboard end-to-end
// check: `panel_clipboard_tool copy TEXT...` copies each text in turn, 1.5 s
// apart (the history polls once a second), then keeps owning the last one
// for two minutes; `panel_clipboard_tool print` prints the clipboard's text.
// With PANEL_CLIPBOARD_STEPS naming a file, the next text waits instead
// until that file holds one more line than texts were copied before it, so
// a check goes on only once the history has taken the last copy.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

namespace {

void copy(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    std::printf("copied %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

qsizetype linesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().count('\n');
}

} // namespace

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
    const QString steps = qEnvironmentVariable("PANEL_CLIPBOARD_STEPS");
    QTimer poll;
    qsizetype copied = 0;
    if (steps.isEmpty()) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            QTimer::singleShot(int(i) * 1500, &app, [text = texts[i]] { copy(text); });
    } else {
        copy(texts[copied++]);
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (copied < texts.size() && linesIn(steps) >= copied) copy(texts[copied++]);
        });
        poll.start(100);
    }
    QTimer::singleShot(120000, &app, &QGuiApplication::quit);
    return app.exec();
}
