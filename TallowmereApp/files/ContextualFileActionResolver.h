// Which files a file action acts on when it is started from one result: the
// result alone, or the whole selection when the result is one of two or more
// selected results; and the titles and tests the menus built on that set
// share ("Open 3 Items", "Move to Trash", whether the result can be opened in
// a code editor or searched by its picture). Pure reads of the rows, plus the
// one look at the disk QuickActionFacts takes for a folder the row does not
// call one. Any thread.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class ContextualFileActionResolver {
public:
    // `selectedRows` in selection (display) order.
    ContextualFileActionResolver(const ResultRow& row, const std::vector<ResultRow>& selectedRows);

    // The acted-on rows, and their files (each file once, first row kept).
    const std::vector<ResultRow>& rows() const { return m_rows; }
    const QStringList& urls() const { return m_urls; }
    // Always the clicked row.
    const ResultRow& primaryRow() const { return m_primary; }
    // How many files are acted on; "single" is fewer than two.
    qsizetype count() const { return m_urls.size(); }
    bool isSingle() const { return count() < 2; }

    // Titles that follow the size of the set.
    QString openTitle() const;
    QString quickLookTitle() const;
    QString duplicateTitle() const;
    // None for one archive or disk image.
    std::optional<QString> compressTitle() const;
    QString newFolderTitle() const;
    QString copyTitle() const;
    QString trashTitle() const;

    // Tests on the clicked row (and the size of the set where named).
    bool isFolder() const { return m_isFolder; }
    bool isImage() const { return m_isImage; }
    bool canOpenInEditor() const { return m_canOpenInEditor; }
    bool canFindVisuallySimilar() const;  // single; a picture, video or PDF
    bool canCropSearch() const;           // the same rule
    bool hasTextExcerptOrCitation() const { return m_hasTextExcerpt; }
    bool canExtractTable() const;         // single; a PDF or a picture
    bool canSmartRename() const;          // single; pictures, or screenshot-like and generic names

private:
    ResultRow m_primary;
    std::vector<ResultRow> m_rows;
    QStringList m_urls;
    bool m_isFolder = false;
    bool m_isImage = false;
    bool m_canOpenInEditor = false;
    bool m_visual = false;
    bool m_table = false;
    bool m_smartRename = false;
    bool m_hasTextExcerpt = false;
    QString m_singleOpenTitle;
    std::optional<QString> m_singleCompressTitle;
};
