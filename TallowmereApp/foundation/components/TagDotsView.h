// A file's tags as a short row of small colour dots, with every tag name as
// the tooltip: one filled dot per tag in its label colour (edged faintly),
// an empty ring for a tag without a colour, at most `maxDots` dots 2.5
// points apart and no overflow mark. A plain value with no state of its own:
// the list rows build one per painted row from the file's tags, the search
// panel's rows and the result cards through PanelPainting::tagDots. Colour
// numbers are resolved once when the value is built; a tag still without a
// colour is looked up again by name on each paint (the registry may have
// learnt one since). GUI thread (registry lookups take its own lock).
#pragma once

#include "tags/FileTag.h"

#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>

class TagDotsView {
public:
    static constexpr double spacing = 2.5;

    // One tag per name, coloured by its standard colour name, else by the
    // tag registry, clamped to 0...7. No names: no lookups at all.
    TagDotsView(const QStringList& tags, double dotSize, int maxDots);
    // The tags exactly as given (a file's tags as read).
    TagDotsView(QList<FileTag> fileTags, double dotSize, int maxDots);

    const QList<FileTag>& fileTags() const { return m_fileTags; }
    double dotSize() const { return m_dotSize; }
    int maxDots() const { return m_maxDots; }

    bool isEmpty() const { return m_fileTags.isEmpty(); }
    // How many dots are drawn.
    int shownDots() const;
    // The row's ideal size; empty when no dot is drawn.
    QSizeF size() const;
    // Every tag name, the undrawn ones too, joined with ", "; empty without tags.
    QString toolTip() const;
    // Draws the dots from `leftCentre` rightwards; answers the width used.
    double paint(QPainter& painter, QPointF leftCentre) const;

    // The label number a dot is drawn with: the tag's own when above 0,
    // else its standard colour name's, else the registry's (not clamped:
    // numbers outside 1...7 draw a ring).
    static int dotNumber(const FileTag& tag);
    // The label number for a name: standard colour name, else registry, clamped.
    static int colorIndexFor(const QString& name);
    // The width of `count` tags' dots at `dotSize`, at most `maxDots` of them.
    static double width(int count, double dotSize, int maxDots);

private:
    QList<FileTag> m_fileTags;
    double m_dotSize;
    int m_maxDots;
};
