// Excerpts whose matched words the searcher enclosed between "«" and "»",
// turned into runs of plain and bold text with the marks removed; and the
// colour that stands for a programming or markup language. Pure; any thread.
#pragma once

#include <QColor>
#include <QString>
#include <QTextLayout>
#include <optional>
#include <vector>

struct ExcerptRun {
    QString text;
    bool bold = false;
    bool operator==(const ExcerptRun&) const = default;
};

namespace MarkedExcerpt {

// Walks the excerpt character by character: "«" starts a bold passage and
// "»" ends one, each closing the run before it. No run is empty.
std::vector<ExcerptRun> highlighted(const QString& excerpt);
// The runs as text-layout formats over the unmarked text, bold runs at
// `pixels` in the primary colour; plain runs keep the view's font.
QString plainText(const std::vector<ExcerptRun>& runs);
QList<QTextLayout::FormatRange> formats(const std::vector<ExcerptRun>& runs, double pixels, const QColor& primary);

// By language name or extension, any letter case; none gives the accent.
std::optional<QColor> codeLanguageColor(const QString& key);

} // namespace MarkedExcerpt
