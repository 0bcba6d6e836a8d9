// Marked excerpt runs and language colours.
#include "components/MarkedExcerpt.h"

#include "components/AppTypography.h"

#include <QTextCharFormat>
#include <array>

namespace MarkedExcerpt {

std::vector<ExcerptRun> highlighted(const QString& excerpt) {
    std::vector<ExcerptRun> runs;
    QString buffer;
    bool inside = false;
    auto flush = [&] {
        if (!buffer.isEmpty())
            runs.push_back({buffer, inside});
        buffer.clear();
    };
    for (const QChar c : excerpt) {
        if (c == u'«') {
            flush();
            inside = true;
        } else if (c == u'»') {
            flush();
            inside = false;
        } else {
            buffer += c;
        }
    }
    flush();
    return runs;
}

QString plainText(const std::vector<ExcerptRun>& runs) {
    QString text;
    for (const ExcerptRun& run : runs)
        text += run.text;
    return text;
}

QList<QTextLayout::FormatRange> formats(const std::vector<ExcerptRun>& runs, double pixels, const QColor& primary) {
    QList<QTextLayout::FormatRange> ranges;
    int at = 0;
    for (const ExcerptRun& run : runs) {
        if (run.bold) {
            QTextCharFormat format;
            format.setFont(AppTypography::system(pixels, QFont::Bold));
            format.setForeground(primary);
            ranges.append({at, int(run.text.size()), format});
        }
        at += int(run.text.size());
    }
    return ranges;
}

std::optional<QColor> codeLanguageColor(const QString& key) {
    struct Row {
        std::initializer_list<const char*> keys;
        double r, g, b;
    };
    static const std::array<Row, 14> table{{
        {{"SWIFT"}, 0.94, 0.32, 0.22},
        {{"HTML", "HTM", "XML"}, 0.92, 0.35, 0.18},
        {{"JS", "JSX"}, 0.96, 0.77, 0.12},
        {{"TS", "TSX"}, 0.19, 0.47, 0.78},
        {{"PY", "PYTHON"}, 0.22, 0.50, 0.72},
        {{"RS", "RUST"}, 0.87, 0.44, 0.28},
        {{"C", "CPP", "H", "HPP"}, 0.35, 0.53, 0.85},
        {{"CSS", "SCSS", "SASS"}, 0.25, 0.45, 0.92},
        {{"JSON", "YAML", "YML"}, 0.30, 0.68, 0.35},
        {{"SH", "BASH", "ZSH"}, 0.40, 0.75, 0.30},
        {{"MD", "MARKDOWN"}, 0.20, 0.60, 0.85},
        {{"GO"}, 0.00, 0.68, 0.82},
        {{"JAVA", "KT"}, 0.90, 0.45, 0.15},
        {{"SQL"}, 0.88, 0.42, 0.64},
    }};
    const QString upper = key.toUpper();
    for (const Row& row : table)
        for (const char* k : row.keys)
            if (upper == QLatin1String(k))
                return QColor::fromRgbF(float(row.r), float(row.g), float(row.b));
    return std::nullopt;
}

} // namespace MarkedExcerpt
