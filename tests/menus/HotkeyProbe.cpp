// A small program for the hot-key check under Xvfb: grabs the combination
// given as its argument with GlobalHotkey, says "registered <display>",
// "refused" or "unavailable: <reason>". With --until FILE it keeps the grab,
// prints "pressed" for each press and ends once FILE exists (status 3 when
// that takes more than 80 s); without, it ends at once.
#include "hotkeys/GlobalHotkey.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: hotkey-probe SPEC [--presses N]\n");
        return 2;
    }
    const auto combo = KeyCombo::parse(arguments[1]);
    if (!combo) {
        std::printf("unparsable\n");
        return 2;
    }
    if (const auto reason = GlobalHotkey::availability()) {
        std::printf("unavailable: %s\n", qPrintable(*reason));
        return 4;
    }
    const qsizetype at = arguments.indexOf(QStringLiteral("--until"));
    const QString stopFile = at > 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    auto hotkey = GlobalHotkey::create(*combo, [] {
        std::printf("pressed\n");
        std::fflush(stdout);
    });
    if (!hotkey) {
        std::printf("refused\n");
        return 1;
    }
    std::printf("registered %s\n", qPrintable(combo->display()));
    std::fflush(stdout);
    if (stopFile.isEmpty()) return 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (QFileInfo::exists(stopFile)) app.quit();
    });
    poll.start(50);
    QTimer::singleShot(80000, &app, [&] { app.exit(3); });
    return app.exec();
}
