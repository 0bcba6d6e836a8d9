// The texts and colours of the list view's cells, worked out from a row's
// own fields each time a row is painted: the kind description, the Size
// and Modified texts, the row's accessibility label and the colour of a
// section's icon. One shared date formatter serves every row of every
// list. GUI thread (the date formatter is not shared across threads).
#pragma once

#include "components/ResultRow.h"
#include "components/PanelRowRules.h"

#include <QColor>
#include <QString>

namespace ListCellRules {

// The path extension of a file path, upper-cased: the text after the last
// dot of the last component ("GZ" for "a.tar.gz"); empty when there is
// none or the name only starts with a dot.
QString extension(const QString& path);
// "Folder", "Screenshot", "JPG image", "PDF Document", "ZIP archive",
// "Disk Image", "DOCX Document", "MP3 audio", "MOV movie", or a code
// file's language.
QString kindString(const ResultRow& row);
// "--" for a folder or a file under one byte, else the file-style byte count.
QString sizeText(const ResultRow& row);
// The modified date: medium date with a short time, today and yesterday in words.
QString modifiedText(const ResultRow& row);
// Display name, kind, size (empty for a folder; the byte count's zero text
// for an empty file) and date, joined by ", ".
QString accessibleLabel(const ResultRow& row, const ShieldState& shield);
// A section icon's colour from its colour name (case ignored): the seven
// tag colours, else the secondary colour.
QColor sectionIconColor(const QString& name);

} // namespace ListCellRules
