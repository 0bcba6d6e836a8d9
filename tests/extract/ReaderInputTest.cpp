// Every content reader opens its input without waiting and reads regular files
// only: a FIFO that took a file's name after the sync must never hold a reader.
#include "extract/AudioMetadata.h"
#include "extract/CodeExtractor.h"
#include "extract/ColorPalette.h"
#include "extract/DocExtractor.h"
#include "extract/ExtractError.h"
#include "extract/FileMetadataExtractor.h"
#include "extract/ImageExtractor.h"
#include "extract/MediaInfo.h"
#include "extract/OCR.h"
#include "extract/PDFExtractor.h"
#include "extract/VideoExtractor.h"
#include "index/Model.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs `read` on a thread; true when it came back within a few seconds. A
// reader stuck in the open of the FIFO is released by opening its other end.
bool returnsPromptly(const QString& fifo, const std::function<void()>& read) {
    // The async policy forces a real thread. A deferred task would not start until `wait`, so
    // `wait_for` would report it as deferred and each reader would seem stuck.
    auto done = std::async(std::launch::async, [&] {
        // A reader that refuses the FIFO by throwing has still come back, so the exception is
        // swallowed: the helper measures time, not success.
        try {
            read();
        } catch (const std::exception&) {
        }
    });
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    // Opening a FIFO for writing with O_NONBLOCK fails at once when nobody has it open for
    // reading, so this call can't hang in its turn. When a reader is waiting, the open succeeds
    // and the close gives it an end of file.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    // The thread uses `read` by reference, so it must end before this function returns.
    done.wait();
    return false;
}

}  // namespace

TEST(ReaderInput, FifosNeverHoldAReader) {
    TempFolder folder;
    const QString pictures = folder.file("out");
    struct Case {
        const char* extension;
        std::function<void(const QString&)> read;
    };
    const IndexOptions options;
    const Case cases[] = {
        {"txt", [](const QString& p) { DocExtractor::text(p); }},
        {"html", [](const QString& p) { DocExtractor::text(p); }},
        {"rtf", [](const QString& p) { DocExtractor::text(p); }},
        {"docx", [](const QString& p) { DocExtractor::text(p); }},
        {"odt", [](const QString& p) { DocExtractor::text(p); }},
        {"doc", [](const QString& p) { DocExtractor::text(p); }},
        {"py", [&](const QString& p) { CodeExtractor::read(p, options); }},
        {"pdf", [&](const QString& p) { PDFExtractor::pages(p, [](int n) { return std::pair{0, n}; }, 200, 400, pictures); }},
        {"jpg", [&](const QString& p) { ImageExtractor::prepare(p, 512, 16, pictures, false); }},
        {"png", [](const QString& p) { ColorPaletteExtractor::extract(p); }},
        {"gif", [](const QString& p) { OCR::blocksOfImageAt(p); }},
        {"heic", [](const QString& p) { ImageExtractor::decode(p, 256); }},
        {"mp4", [&](const QString& p) { VideoExtractor::keyframes(p, 5, 256, 4, pictures); }},
        {"mkv", [](const QString& p) { MediaInfo::duration(p); }},
        {"mp3", [](const QString& p) { AudioMetadataReader::read(p); }},
        {"csv", [](const QString& p) { FileMetadataExtractor::extract(p, FileKind::doc); }},
        {"bin", [](const QString& p) { FileMetadataExtractor::computeSHA256(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // Each extension occurs once in the table, so the names don't collide; `mkfifo` fails on a
        // name that exists.
        const QString fifo = folder.file(QStringLiteral("swapped.") + QLatin1String(c.extension));
        // Without the FIFO a reader could fail quickly on a missing file and pass for the wrong
        // reason, hence the assert.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        EXPECT_TRUE(returnsPromptly(fifo, [&] { c.read(fifo); }));
    }
}

TEST(ReaderInput, DocumentReadersNameTheProblem) {
    TempFolder folder;
    const QString fifo = folder.file("swapped.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    try {
        // No helper thread here: nothing ever opens the other end, so a blocking open would hang
        // this test instead of failing it.
        DocExtractor::text(fifo);
        // Reached when the call returns normally; without it a reader that gave back an empty text
        // would pass.
        ADD_FAILURE() << "a FIFO was read as text";
    } catch (const ExtractError& error) {
        EXPECT_EQ(error.errorCase(), ExtractError::Case::unreadable);
        EXPECT_TRUE(error.description().contains("not a regular file")) << error.description().toStdString();
    }
}
