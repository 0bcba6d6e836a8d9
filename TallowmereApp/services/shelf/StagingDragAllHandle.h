// The staging shelf's "Drag All" pill: the accent pill with its hand symbol
// and title, which as a whole is the handle of one drag carrying every
// staged file in shelf order (started once the pointer moved more than 3
// pixels from the press; a plain click does nothing). The drag offers the
// files for copying only. GUI thread.
#pragma once

#include "components/FileDragGesture.h"

#include <QStringList>
#include <QWidget>

class StagingDragAllHandle : public QWidget {
    Q_OBJECT
public:
    explicit StagingDragAllHandle(QWidget* parent = nullptr);

    // What the next drag carries.
    void setURLs(const QStringList& urls);
    const QStringList& urls() const { return m_urls; }

    // Only the symbol, in a bar short of room; the tooltip still names it.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QSize sizeHint() const override;
    // The pill's width with or without its title.
    static int widthFor(bool compact);
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // A drag is about to start with these files (tests watch it).
    void dragStarting(const QStringList& files);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QStringList m_urls;
    bool m_compact = false;
    FileDragGesture m_gesture;
};
