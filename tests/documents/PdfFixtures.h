// Small PDFs written by the tests themselves, and the independent tools
// (qpdf, pdfinfo, pdftotext) that check what the page tools wrote. Shared by
// the documents tests and the split benchmark.
#pragma once

#include <QString>
#include <QStringList>

namespace PdfFixtures {

// Writes a PDF of `pages` pages whose page N shows the words "Marker page N"
// in a font kept once for all pages in the page tree (so a page copied
// without its inherited resources loses its text). `paddingPerPage` bytes of
// comment lines make each page's content larger. Returns `path`.
QString write(const QString& path, int pages, int paddingPerPage = 0);
// A copy of `source` locked with the user password "secret" (qpdf --encrypt).
QString writeLocked(const QString& source, const QString& path);

struct ToolResult {
    int exitCode = -1;
    QString output;
};
// Runs a program found in PATH with the arguments; empty result when absent.
ToolResult run(const QString& program, const QStringList& arguments);

// `qpdf --check` passes.
bool qpdfChecks(const QString& path);
// The page count pdfinfo reports; -1 when it cannot read the file.
int pdfinfoPages(const QString& path);
// The text of page `page` (1-based) by pdftotext, trimmed.
QString pageText(const QString& path, int page);

} // namespace PdfFixtures
