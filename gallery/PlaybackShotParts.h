// What the playback pictures share: the start of the program (still
// motion, its output folder from the command line), a player engine that
// reports what the picture asks for and plays nothing (so no sound device
// is needed), and the panel's surface behind a 780 × 48 bar. Used by tallowmere-playback-shots
// and tallowmere-scrub-shots. GUI thread.
#pragma once

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "playback/PlaybackBackend.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

// Turns motion off for the pictures; call before the application object.
inline void stillShots() {
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
}

// The output folder named on the command line, made when missing; empty
// (with the reason printed under `program`'s name) when there is none.
inline QString shotsFolder(const QString& program) {
    if (QApplication::arguments().size() < 2) {
        QTextStream(stderr) << "usage: " << program << " OUTDIR\n";
        return {};
    }
    const QString folder = QApplication::arguments()[1];
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << program << ": cannot create " << folder << "\n";
        return {};
    }
    return folder;
}

class StillBackend : public PlaybackBackend {
public:
    void load(const QString&, bool) override { loaded = true; }
    void unload() override { loaded = false; }
    bool isLoaded() const override { return loaded; }
    void play() override {}
    void pause() override {}
    void seek(double, std::function<void()> done) override {
        if (done) done();
    }
    void setMuted(bool) override {}
    double position() const override { return 0; }
    std::optional<QString> error() const override { return std::nullopt; }
    bool loaded = false;
};

class BarSurface : public QWidget {
public:
    explicit BarSurface(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setFixedSize(780, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::hudSurface()));
    }
};
