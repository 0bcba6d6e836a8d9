// The main colours of one picture under its preview: up to five dots, the
// largest share first, each copying its hex code on a click ("Copied #F59E0B
// to clipboard"); hovering a dot shows "#F59E0B · 42%". While the palette is
// read a faint placeholder holds the place; a file without colours shows
// nothing.
//
// The palette is read on a worker (the extractor caches it per file). Each
// new picture starts a new load and clears the old palette at once; a load
// that finishes after the bar moved on to another picture is dropped, so a
// quick switch never shows the first picture's colours for the second.
// GUI thread.
#pragma once

#include "extract/ColorPalette.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Pasteboard;
class PrivacyShieldStore;
class ToastManager;

class ColorPaletteBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxDots = 5;
    static constexpr double dotSize = 14;
    static constexpr double dotSpacing = 5;
    static constexpr int stripHeight = 26;  // 20 tall, padded 3 above and below

    // What the bar reaches outside itself; empty members take the live ones
    // (ColorPaletteExtractor::extract, the general pasteboard, the shared
    // toasts and privacy shield).
    struct Services {
        // Runs on a worker thread.
        std::function<std::optional<ColorPalette>(const QString& path)> extract;
        Pasteboard* pasteboard = nullptr;
        ToastManager* toasts = nullptr;
        const PrivacyShieldStore* shield = nullptr;
    };

    explicit ColorPaletteBar(const QString& url, QWidget* parent = nullptr);
    ColorPaletteBar(const QString& url, QWidget* parent, Services services);

    // Another picture: clears the palette and loads again (the same picture
    // again changes nothing).
    void setUrl(const QString& url);
    const QString& url() const { return m_url; }

    enum class Shown { palette, placeholder, nothing };
    Shown shown() const;
    const std::optional<ColorPalette>& palette() const { return m_palette; }
    bool isLoading() const { return m_loading; }
    const std::optional<ColorBucket>& hoveredBucket() const { return m_hovered; }
    // The buckets that get a dot: the first five of the palette.
    std::vector<ColorBucket> dotBuckets() const;
    // Dot `index` of dotBuckets(), in the bar's coordinates.
    QRectF dotRect(int index) const;
    // What a click on dot `index` does: copy its hex, then the toast.
    void copyBucket(int index);

    // A share as a whole percent, the fraction dropped (0.427 → 42).
    static int percent(float ratio);
    // "#F59E0B · 42%".
    static QString hoverText(const ColorBucket& bucket);
    // "Amber / Orange: #F59E0B (42%) · Click to copy".
    static QString dotToolTip(const ColorBucket& bucket);

    QSize sizeHint() const override;

Q_SIGNALS:
    // After every change of what the bar shows (palette, loading, hover).
    void shownChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void startLoad();
    void finishLoad(std::uint64_t generation, const QString& url, std::optional<ColorPalette> palette);
    void setHovered(std::optional<ColorBucket> bucket);
    int dotAt(const QPointF& point) const;
    void applyHeight();

    Services m_services;
    QString m_url;
    std::optional<ColorPalette> m_palette;
    std::optional<ColorBucket> m_hovered;
    bool m_loading = false;
    std::uint64_t m_generation = 0;
    int m_pressedDot = -1;
};
