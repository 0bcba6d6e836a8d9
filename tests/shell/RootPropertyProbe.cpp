// A small program for the root-property check under Xvfb: watches the root
// window's properties named by its arguments, one RootPropertyWatch each,
// says "watching" once every watch is on (or "not watching NAME" and ends
// with status 4), then prints "NAME=VALUE" for each change it hears (an
// empty VALUE once the property is gone). A value "quit" ends it.
#include "desktop/RootPropertyWatch.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList names = app.arguments().mid(1);
    if (names.isEmpty()) {
        std::fprintf(stderr, "usage: root-property-probe NAME...\n");
        return 2;
    }
    std::vector<std::unique_ptr<RootPropertyWatch>> watches;
    for (const QString& name : names) {
        watches.push_back(std::make_unique<RootPropertyWatch>(name.toLatin1(), [name, &app](const QByteArray& value) {
            std::printf("%s=%s\n", qPrintable(name), value.constData());
            std::fflush(stdout);
            if (value == "quit") app.quit();
        }));
        if (watches.back()->state() != RootPropertyWatch::State::Watching) {
            std::printf("not watching %s\n", qPrintable(name));
            return 4;
        }
    }
    std::printf("watching\n");
    std::fflush(stdout);
    return app.exec();
}
