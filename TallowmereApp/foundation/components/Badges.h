// The small read-only labels many screens place in rows, cards and headers:
// keyboard keycaps, the place badge (page, time or line of a match), the
// match-reason badge, the moment bar (where a moment lies in a recording)
// and the per-kind counts of a folder. Each takes what it shows and keeps no
// state; the "on image" looks put light text on a dark translucent capsule.
// GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QMap>
#include <QWidget>

class Keycaps : public QWidget {
    Q_OBJECT
public:
    Keycaps(QStringList caps, double size, QWidget* parent = nullptr);
    // The caps' texts joined by single blanks (one accessible element).
    QString accessibleText() const { return m_caps.join(u' '); }
    static bool isWideCap(const QString& cap);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QRectF> capRects() const;
    QStringList m_caps;
    double m_size;
};

class PlaceBadge : public QWidget {
    Q_OBJECT
public:
    PlaceBadge(QString text, bool onImage, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_onImage;
};

class MatchReasonBadge : public QWidget {
    Q_OBJECT
public:
    MatchReasonBadge(MatchBadge badge, bool onImage, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MatchBadge m_badge;
    bool m_onImage;
};

class MomentBar : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        double momentX = 0;
        double momentWidth = 4;
        std::optional<double> playheadX;  // left edge of the 9-pt circle
    };
    MomentBar(double start, double end, double duration, bool onImage, std::optional<double> playhead,
              QWidget* parent = nullptr);
    static Geometry geometry(double start, double end, double duration, double width, std::optional<double> playhead);
    // "At 1:05 of 4:00".
    QString accessibleText() const;
    QSize sizeHint() const override { return {200, 9}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_start, m_end, m_duration;
    bool m_onImage;
    std::optional<double> m_playhead;
};

class KindCounts : public QWidget {
    Q_OBJECT
public:
    explicit KindCounts(QMap<FileKind, int> counts, QWidget* parent = nullptr);
    // "1 images, 2 videos": the shown kinds' phrases in kind order.
    static QString description(const QMap<FileKind, int>& counts);
    // The phrase for `count` files of a kind ("%lld images" ...).
    static QString counted(FileKind kind, qint64 count);
    static QString symbol(FileKind kind);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMap<FileKind, int> m_counts;
};
