// What the playback pictures share: a player engine that reports what the
// picture asks for and plays nothing (so no sound device is needed), and the
// panel's surface behind a 780 × 48 bar. Used by tallowmere-playback-shots
// and tallowmere-scrub-shots. GUI thread.
#pragma once

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "playback/PlaybackBackend.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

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
