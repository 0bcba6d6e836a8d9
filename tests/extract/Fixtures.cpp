/*
 * Makes sample files by driving libarchive, Qt, qpdf, libheif and an installed ffmpeg. The helpers
 * share no state except the font family that dejaVu looks up once, so their order matters only
 * where one reads another's result, as encryptPdf does with a PDF already on disk. The functions
 * that write files report failure as false, while zip and truncations hand back bytes and
 * textPicture an image.
 */
#include "Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <archive.h>
#include <archive_entry.h>
#include <libheif/heif.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace Fixtures {

QByteArray zip(const QList<std::pair<QString, QByteArray>>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    QByteArray out(16 * 1024 * 1024, '\0');
    size_t used = 0;
    // libarchive writes straight into this memory and counts the bytes in `used`, so `out` must
    // not be resized or reallocated before the archive is closed.
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const auto& [name, data] : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.toUtf8().constData());
        archive_entry_set_size(e, data.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    }
    // Closing appends the zip's central directory, so `used` holds the full length only after this
    // call and the cut to size has to follow it.
    archive_write_close(a);
    archive_write_free(a);
    out.resize(qsizetype(used));
    return out;
}

static QFont dejaVu(int pointSize) {
    // The static runs the lambda once, so the font file is registered a single time per process.
    // If it can't be loaded, the family name is used and Qt picks the nearest installed font.
    static const QString family = [] {
        const QString file = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    QFont font(family);
    font.setPointSize(pointSize);
    return font;
}

QImage textPicture(const QStringList& lines, int width, int pointSize) {
    // Two lines at 28 points give a line height of 56, an image 168 high and baselines at 56 and
    // 112; the extra line height leaves room below the last baseline.
    const int lineHeight = pointSize * 2;
    QImage image(width, lineHeight * (int(lines.size()) + 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(dejaVu(pointSize));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPoint(lineHeight / 2, lineHeight * (i + 1)), lines[i]);
    return image;
}

bool savePicture(const QImage& image, const QString& path, int quality) {
    QImageWriter writer(path);
    writer.setQuality(quality);
    return writer.write(image);
}

bool writePdf(const QString& path, const QList<PdfPage>& pages, const QString& title) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so the fixed offsets below are points:
    // text baselines fall at 60, 76, 92 and so on.
    writer.setResolution(72);
    if (!title.isEmpty()) writer.setTitle(title);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QRect area(0, 0, writer.width(), writer.height());
    for (int i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is started only from the second
        // entry on.
        if (i > 0) writer.newPage();
        const PdfPage& page = pages[i];
        if (!page.lines.isEmpty()) {
            painter.setFont(dejaVu(11));
            for (int l = 0; l < page.lines.size(); ++l) painter.drawText(QPoint(40, 60 + l * 16), page.lines[l]);
        } else if (!page.picture.isNull()) {
            // The height follows the picture's proportions: 1200×600 drawn 500 wide becomes 250
            // high. The null check above also keeps the division from meeting a zero width.
            painter.drawImage(QRect(30, 30, area.width() - 60, (area.width() - 60) * page.picture.height() / page.picture.width()),
                              page.picture);
        }
    }
    return painter.end();
}

bool encryptPdf(const QString& source, const QString& target, const QString& password) {
    try {
        // QPDFWriter keeps the file name pointer until it writes.
        const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(target);
        QPDF pdf;
        pdf.processFile(from.constData());
        QPDFWriter writer(pdf, to.constData());
        const QByteArray secret = password.toUtf8();
        writer.setR6EncryptionParameters(secret.constData(), "owner-secret", true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool writeHeic(const QImage& source, const QString& path) {
    if (!heif_have_encoder_for_format(heif_compression_HEVC)) return false;
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok;
    heif_image* image = nullptr;
    if (ok) ok = heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok;
    if (ok) ok = heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Rows are copied one by one because both sides may pad them: a QImage row 5 pixels wide
        // holds 15 bytes of colour but takes 16, and libheif reports its own stride.
        for (int y = 0; y < rgb.height(); ++y) memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 80);
        ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok;
    }
    if (ok) ok = heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    // Reached on failure as well: each step above runs only while `ok` holds, so the pointers stay
    // null for whatever was never created.
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

bool haveFfmpeg() { return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(); }

bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.setProgram(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")));
    process.setArguments(QStringList{QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-loglevel"),
                                     QStringLiteral("error")} + arguments);
    process.start();
    // Two minutes at most. The wait also returns false when the program never started, and the
    // second wait reaps a killed process before `process` is destroyed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitCode() != 0) qWarning("ffmpeg: %s", process.readAllStandardError().constData());
    // The exit code means nothing after a crash, so the exit status has to be normal too.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Returns `count` cut copies and one damaged copy of full length. With 1200 bytes and a count of
// 12 the cuts are 0, 100, up to 1100 bytes long, so the first is empty and none is whole.
QList<QByteArray> truncations(const QByteArray& bytes, int count) {
    QList<QByteArray> out;
    if (bytes.isEmpty()) return out;
    for (int i = 0; i < count; ++i) {
        const qsizetype length = bytes.size() * i / count;
        out.push_back(bytes.left(length));
    }
    // A copy with a damaged middle as well as cut ones.
    QByteArray damaged = bytes;
    // Flips bits in every seventh byte of the middle third, leaving header and tail intact; XOR
    // with a nonzero value changes each byte it touches.
    for (qsizetype i = damaged.size() / 3; i < damaged.size() * 2 / 3; i += 7) damaged[i] = char(damaged[i] ^ 0x5A);
    out.push_back(damaged);
    return out;
}

}  // namespace Fixtures
