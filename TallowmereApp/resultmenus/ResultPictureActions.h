// The picture and table tools of the result menu: make an image the desktop
// picture, copy an image's foreground subject as a transparent picture, copy
// an image as PNG, and read a table out of an image or the PDF page shown for
// the result and copy it as tab-separated text or a Markdown table. The heavy
// work runs off the GUI thread; every outcome is one toast. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QObject>

class ResultPictureActions : public QObject {
    Q_OBJECT
public:
    enum class TableFormat { tsv, markdown };

    explicit ResultPictureActions(QObject* parent = nullptr);

    // Which tools the menu offers for a row.
    static bool canSetDesktopPicture(const ResultRow& row);
    static bool canCopySubject(const ResultRow& row);
    static bool canCopyAsPNG(const ResultRow& row);
    static bool canExtractTable(const ResultRow& row);

    void setDesktopPicture(const ResultRow& row);
    void copySubject(const ResultRow& row);
    void copyAsPNG(const ResultRow& row);
    void copyTable(const ResultRow& row, TableFormat format);

Q_SIGNALS:
    // A tool's work ended (tests wait for it).
    void finished();
};
