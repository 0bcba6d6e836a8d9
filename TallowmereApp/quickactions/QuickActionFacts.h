// What the quick actions need to know about their one row: whether it is a
// folder, a picture, code or a PDF, and which of the tools apply to it (the
// code editor, finding similar files, renaming from its contents, reading a
// table), with the titles of its open and compress actions. Pure reads of
// the row and its name, plus one look at the disk for a folder the row does
// not call one. Any thread.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <optional>

class QuickActionFacts {
public:
    explicit QuickActionFacts(const ResultRow& row);

    bool isFolder() const { return m_isFolder; }
    bool isImage() const;
    bool isCode() const;
    bool isPDF() const;
    bool isVideo() const;
    bool canOpenInEditor() const;
    bool canFindVisuallySimilar() const;
    bool canSmartRename() const;
    bool canExtractTable() const;
    bool hasTextExcerptOrCitation() const;
    // "Open", "Launch Application", or "Open at …" naming the matched time,
    // page or line (the action itself always opens the file plainly).
    QString openTitle() const;
    // "Compress “name”"; none for an archive or a disk image.
    std::optional<QString> compressTitle() const;

private:
    QString extension() const;

    ResultRow m_row;
    bool m_isFolder = false;
};
