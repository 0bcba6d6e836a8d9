// ListCellRules: see ListCellRules.h.
#include "studio/views/list/ListCellRules.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "extract/CodeExtractor.h"
#include "components/FinderTagColor.h"
#include "Platform/RelativeDateFormat.h"

#include <memory>

namespace ListCellRules {

namespace {

QString withExtension(const char* pattern, const QString& ext)
{
    return StringTable::formatted(QString::fromUtf8(pattern), {ext});
}

} // namespace

QString extension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1) return QString();
    return name.mid(dot + 1).toString().toUpper();
}

QString kindString(const ResultRow& row)
{
    if (row.isFolder) return say("Folder");
    const QString ext = extension(row.url);
    switch (row.kind) {
    case FileKind::screenshot: return say("Screenshot");
    case FileKind::image: return ext.isEmpty() ? say("Image") : withExtension("%@ image", ext);
    case FileKind::pdf: return say("PDF Document");
    case FileKind::doc:
        if (ext == QLatin1String("ZIP") || ext == QLatin1String("GZ") || ext == QLatin1String("TAR"))
            return withExtension("%@ archive", ext);
        if (ext == QLatin1String("DMG")) return say("Disk Image");
        return ext.isEmpty() ? say("Document") : withExtension("%@ Document", ext);
    case FileKind::audio: return ext.isEmpty() ? say("Audio") : withExtension("%@ audio", ext);
    case FileKind::video: return ext.isEmpty() ? say("Movie") : withExtension("%@ movie", ext);
    case FileKind::code: return CodeExtractor::language(row.url);
    }
    return say("Document");
}

QString sizeText(const ResultRow& row)
{
    if (row.isFolder || row.size < 1) return QStringLiteral("--");
    return Formatters::byteCount(row.size);
}

QString modifiedText(const ResultRow& row)
{
    // Made on first use and kept for the life of the process.
    static const std::unique_ptr<RelativeDateFormat> formatter =
        std::make_unique<RelativeDateFormat>(Calendar::current());
    return formatter->format(row.modified);
}

QString accessibleLabel(const ResultRow& row, const ShieldState& shield)
{
    const QString size = row.isFolder ? QString() : Formatters::byteCount(row.size);
    return QStringList{PanelRowRules::title(row, shield), kindString(row), size, modifiedText(row)}.join(
        QStringLiteral(", "));
}

QColor sectionIconColor(const QString& name)
{
    static const std::pair<const char*, int> named[] = {{"red", 6},    {"orange", 7}, {"yellow", 5}, {"green", 2},
                                                        {"blue", 4},   {"purple", 3}, {"gray", 1},   {"grey", 1}};
    const QString lower = name.toLower();
    for (const auto& [colourName, labelIndex] : named)
        if (lower == QLatin1String(colourName)) return tagLabelColor(labelIndex);
    return ComponentPainter::color(SystemColors::secondary());
}

} // namespace ListCellRules
