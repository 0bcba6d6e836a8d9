/*
 * Builds small PDFs byte by byte and wraps the command-line tools that inspect them. The writer
 * notes the offset of each object as it appends, then turns those offsets into the cross-reference
 * table at the end. The locked copy and the checks go through one launcher, which reports a
 * missing program as exit code -1, so an absent tool looks like a failed one.
 */
#include "PdfFixtures.h"

#include "Platform/ChildProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace PdfFixtures {

QString write(const QString& path, int pages, int paddingPerPage) {
    QByteArray body = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    const auto object = [&](int number, const QByteArray& text) {
        while (offsets.size() < number) offsets << 0;
        // Must be taken before the append: the cross-reference table needs the byte where "N 0
        // obj" starts.
        offsets[number - 1] = body.size();
        body += QByteArray::number(number) + " 0 obj\n" + text + "\nendobj\n";
    };
    // 1 catalog, 2 page tree, 3 font, then a page and its contents per page.
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    // Pages take the even numbers from 4 and their contents the odd ones after them: three pages
    // are objects 4, 6 and 8 with contents 5, 7 and 9.
    for (int i = 0; i < pages; ++i) kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    object(2, "<< /Type /Pages /Count " + QByteArray::number(pages) + " /Kids [" + kids
                  + "] /MediaBox [0 0 300 200] /Resources << /Font << /F1 3 0 R >> >> >>");
    object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        const int page = 4 + 2 * i;
        object(page, "<< /Type /Page /Parent 2 0 R /Contents " + QByteArray::number(page + 1) + " 0 R >>");
        QByteArray content = "BT /F1 18 Tf 20 100 Td (Marker page " + QByteArray::number(i + 1) + ") Tj ET";
        // Each round adds exactly 64 bytes (a newline, a percent sign and 62 letters), so the
        // padding is rounded up: 100 gives 128.
        for (int padded = 0; padded < paddingPerPage; padded += 64) content += "\n%" + QByteArray(62, 'x');
        object(page + 1, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    const qsizetype xref = body.size();
    // The extra one is the free entry for object 0: three pages make 9 objects and a count of 10.
    body += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    // Entries have a fixed width of 20 bytes, blank and newline at the end included, because
    // readers find them by position.
    for (const qsizetype offset : offsets) body += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    body += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
          + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size()) throw std::runtime_error("cannot write fixture");
    return path;
}

QString writeLocked(const QString& source, const QString& path) {
    const ToolResult result = run(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("secret"),
                                                           QStringLiteral("owner"), QStringLiteral("256"),
                                                           QStringLiteral("--"), source, path});
    if (result.exitCode != 0) throw std::runtime_error("qpdf --encrypt failed");
    return path;
}

ToolResult run(const QString& program, const QStringList& arguments) {
    ChildProcess::Options options;
    options.executable = ChildProcess::findExecutable(program);
    if (options.executable.isEmpty()) return {};
    options.arguments = arguments;
    const ChildProcess::Outcome outcome = ChildProcess::run(options, 60, 1 << 24);
    return {outcome.exitCode, QString::fromUtf8(outcome.output + outcome.errors)};
}

bool qpdfChecks(const QString& path) { return run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).exitCode == 0; }

int pdfinfoPages(const QString& path) {
    const ToolResult result = run(QStringLiteral("pdfinfo"), {path});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(result.output);
    return result.exitCode == 0 && match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pageText(const QString& path, int page) {
    const QString number = QString::number(page);
    // The exit code is not looked at here. Error text from the tool is part of the output, so a
    // failed run shows up as text that does not match the marker.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path, QStringLiteral("-")})
        .output.trimmed();
}

} // namespace PdfFixtures
