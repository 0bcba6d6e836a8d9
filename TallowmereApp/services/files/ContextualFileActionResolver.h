// Which files a file action acts on when it is started from one result, and
// what every result context menu calls each file action and whether it
// offers it: the result alone, or the whole selection when the result is one
// of two or more selected results; titles that follow the size of that set
// ("Open 3 Items", "Move to Trash", "Compress “name”") and tests on the
// clicked row (a picture, code, a folder; whether it opens in a code editor
// or can be searched by its picture). The browsing window's result menu, the
// search panel's cell menu, the preview's More Actions menu and the quick
// action menu all ask this one record.
//
// Built once per menu from copies of the rows; pure, no disk reads. Any
// thread.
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
    // The clicked file alone or among selected files, by path (the cell menus
    // of the panel know paths, not rows); the rows are made from the paths.
    static ContextualFileActionResolver forPaths(const ResultRow& row, const QStringList& selectedPaths);

    // The acted-on rows, and their files (each file once, first row kept:
    // two moments of one video are one file to trash or copy).
    const std::vector<ResultRow>& rows() const { return m_rows; }
    const QStringList& urls() const { return m_urls; }
    // Always the clicked row.
    const ResultRow& primaryRow() const { return m_primary; }
    QString primaryURL() const { return m_primary.url.isEmpty() && !m_urls.isEmpty() ? m_urls.first() : m_primary.url; }
    // The clicked file's extension in lower case; empty without one.
    QString fileExtension() const;
    // How many files are acted on; "single" is fewer than two.
    qsizetype count() const { return m_urls.size(); }
    bool isSingle() const { return count() < 2; }

    // Titles that follow the size of the set.
    QString openTitle() const;
    QString quickLookTitle() const;
    QString duplicateTitle() const;
    // None for one archive or disk image (it is compressed already).
    std::optional<QString> compressTitle() const;
    QString newFolderTitle() const;
    QString copyTitle() const;
    QString trashTitle() const;

    // Tests on the clicked row (and the size of the set where named). A
    // folder is never treated as a picture, video or PDF.
    bool isFolder() const { return m_primary.isFolder; }
    bool isImage() const { return m_primary.kind == FileKind::screenshot || m_primary.kind == FileKind::image; }
    bool isVideo() const { return m_primary.kind == FileKind::video; }
    bool isAudio() const { return m_primary.kind == FileKind::audio; }
    bool isCode() const { return m_primary.kind == FileKind::code; }
    bool isPDF() const { return m_primary.kind == FileKind::pdf; }
    bool canOpenInEditor() const;         // code, a folder, or a text format; any number of files
    bool canFindVisuallySimilar() const;  // single; a picture, video or PDF
    bool canCropSearch() const;           // the same rule
    bool hasTextExcerptOrCitation() const;
    bool canExtractTable() const;         // single; a PDF or a picture
    bool canSmartRename() const;          // single; pictures, or screenshot-like and generic names

    // The 13 extensions of archives and disk images.
    static bool isArchiveExtension(const QString& lowerExtension);

private:
    QString singleOpenTitle() const;

    ResultRow m_primary;
    std::vector<ResultRow> m_rows;
    QStringList m_urls;
};
