// `furrow extract FILE [--frames-to DIR] [--sha256]`: runs the content readers
// on one file, with the indexing pipeline's settings, and prints what they
// found as JSON: text chunks of documents, code stretches, PDF pages, prepared
// pictures with their tags, recognised text and palette, video key frames,
// audio tags, loudness outlines, and the metadata snapshot every file gets. Pictures the readers
// write (page renders, frames, prepared copies) go into DIR; without it they go
// into a private scratch folder that is removed on exit, and their paths are
// left out.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "extract/AudioMetadata.h"
#include "extract/AudioWaveformExtractor.h"
#include "extract/CodeExtractor.h"
#include "extract/ColorPalette.h"
#include "extract/DocExtractor.h"
#include "extract/FileMetadataExtractor.h"
#include "extract/Excerpt.h"
#include "extract/ExtractError.h"
#include "extract/ImageExtractor.h"
#include "extract/MediaInfo.h"
#include "extract/OCR.h"
#include "extract/PDFExtractor.h"
#include "extract/ReaderJson.h"
#include "extract/VideoExtractor.h"
#include "extract/VisionClassifier.h"
#include "index/Model.h"
#include "index/NameSets.h"
#include "index/Rules.h"
#include "Platform/FileNames.h"
#include "Platform/ReadableFile.h"
#include "Platform/JsonText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

using json = nlohmann::json;

// One file's duration, read once on request: it may take longer than an estimate's.
constexpr double extractTimeoutSeconds = 30;

std::string utf8(const QString& text) { return text.toStdString(); }

json optionalText(const std::optional<QString>& text) { return text ? json(utf8(*text)) : json(nullptr); }

json document(const QString& path, const IndexOptions& options) {
    const QString text = DocExtractor::text(path);
    json chunks = json::array();
    for (const QString& chunk : DocExtractor::chunks(text, 1800, 200, options.maxChunks + 1))
        chunks.push_back({{"excerpt", utf8(excerpt(chunk, 240))}, {"text", utf8(chunk)}});
    return {{"reader", "document"}, {"characters", text.size()}, {"chunks", chunks}};
}

json pdf(const QString& path, const IndexOptions& options, const QString& pictures, bool keepPaths) {
    const auto result = PDFExtractor::pages(path, [](int n) { return std::pair<int, int>{0, n}; }, options.minPageText,
                                            1400, pictures);
    json pages = json::array();
    for (const auto& page : result.pages) {
        pages.push_back({{"number", page.number},
                         {"text", utf8(page.text)},
                         {"imagePath", keepPaths ? optionalText(page.imagePath) : json(nullptr)},
                         {"drawn", page.imagePath.has_value()},
                         {"ocr", page.ocr},
                         {"garbled", optionalText(page.garbled)}});
    }
    return {{"reader", "pdf"}, {"total", result.total}, {"title", optionalText(result.title)}, {"pages", pages}};
}

json picture(const QString& path, const IndexOptions& options, const QString& pictures, bool keepPaths) {
    const auto prepared = ImageExtractor::prepare(path, 1024, options.minImageSide, pictures, false);
    json blocks = json::array();
    for (const auto& block : OCR::blocksOfImageAt(path)) {
        const QRectF& box = block.boundingBox;
        blocks.push_back({{"text", utf8(block.text)},
                          {"boundingBox", {box.x(), box.y(), box.width(), box.height()}},
                          {"confidence", block.confidence}});
    }
    json tags = json::array();
    for (const QString& tag : VisionClassifier::tagsOfImageAt(path)) tags.push_back(utf8(tag));
    json out = {{"reader", "image"},
                {"prepared", {{"path", keepPaths ? json(utf8(prepared.path)) : json(nullptr)},
                              {"width", prepared.width},
                              {"height", prepared.height},
                              {"taken", optionalText(prepared.taken)}}},
                {"tags", tags},
                {"recognizedText", utf8(OCR::textOfImageAt(path))},
                {"blocks", blocks}};
    if (const auto problem = OCR::problem()) out["recognitionProblem"] = utf8(*problem);
    return out;
}

json video(const QString& path, const IndexOptions& options, const QString& pictures, bool keepPaths) {
    const auto result = VideoExtractor::keyframes(path, options.frameInterval, 1024, 1200, pictures);
    json frames = json::array();
    for (const auto& frame : result.frames)
        frames.push_back({{"path", keepPaths ? json(utf8(frame.path)) : json(nullptr)},
                          {"start", frame.start},
                          {"end", frame.end}});
    return {{"reader", "video"}, {"duration", result.duration}, {"hasAudio", result.hasAudio}, {"frames", frames}};
}

json audio(const QString& path) {
    const auto seconds = MediaInfo::duration(path, extractTimeoutSeconds);
    return {{"reader", "audio"},
            {"duration", seconds ? json(*seconds) : json(nullptr)},
            {"tags", ReaderJson::toJson(AudioMetadataReader::read(path))}};
}

json code(const QString& path, const IndexOptions& options) {
    json out = ReaderJson::toJson(CodeExtractor::read(path, options));
    out["reader"] = "code";
    out["language"] = utf8(CodeExtractor::language(path));
    return out;
}

// The loudness outline the previews draw: 128 values in [0, 1].
json waveform(const QString& path) {
    json values = json::array();
    for (float value : AudioWaveformExtractor::shared().extractWaveform(path, 128)) values.push_back(value);
    return values;
}

int run(const QStringList& args) {
    QString file, framesTo;
    bool usable = true, withDigest = false;
    for (qsizetype i = 0; i < args.size() && usable; ++i) {
        if (args[i] == QLatin1String("--frames-to") && i + 1 < args.size()) framesTo = args[++i];
        else if (args[i] == QLatin1String("--sha256")) withDigest = true;
        else if (args[i].startsWith(QLatin1String("--")) || !file.isEmpty()) usable = false;
        else file = args[i];
    }
    if (!usable || file.isEmpty()) {
        QTextStream(stderr) << "usage: furrow extract FILE [--frames-to DIR] [--sha256]\n";
        return 2;
    }
    // Made absolute by hand: Qt's file-name round trip would lose bytes of a
    // name that is not valid UTF-8.
    const QString path = QDir::cleanPath(file.startsWith(QLatin1Char('/')) ? file : QDir::currentPath() + QLatin1Char('/') + file);
    {
        const ReadableFile probe(path);
        if (!probe.isOpen()) {
            QTextStream(stderr) << "furrow extract: " << (probe.notRegular() ? "not a regular file: " : "no such file: ")
                                << TerminalText::printable(path) << '\n';
            return 1;
        }
    }

    // Pictures go where the user asked, or into a private scratch folder.
    std::optional<QTemporaryDir> scratch;
    QString pictures;
    if (!framesTo.isEmpty()) {
        pictures = QFileInfo(framesTo).absoluteFilePath();
        if (!QDir().mkpath(pictures)) {
            QTextStream(stderr) << "furrow extract: can't create " << TerminalText::printable(pictures) << '\n';
            return 1;
        }
    } else {
        // The runtime folder when the session has one, else the cache folder;
        // never a predictable name in shared /tmp.
        QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (base.isEmpty() || !QFileInfo(base).isDir()) {
            base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
            QDir().mkpath(base);
        }
        scratch.emplace(base + QStringLiteral("/furrow-extract-XXXXXX"));  // mode 0700, random name
        if (!scratch->isValid()) {
            QTextStream(stderr) << "furrow extract: can't create a scratch folder\n";
            return 1;
        }
        pictures = scratch->path();
    }
    const bool keepPaths = !framesTo.isEmpty();

    const IndexOptions options;
    const QString extension = QFileInfo(path).suffix().toLower();
    const FileKind kind = FileKinds::classify(path);
    // Only what indexing reads is read: an archive or a binary file has no
    // document text, whatever the fallback reader would make of its bytes.
    // Code is judged by the code index's rules.
    const Classification verdict = kind == FileKind::code ? Rules::classifyCode(path, options)
                                                          : Rules::classify(path, Rules::contentType(path), options);
    if (!verdict.isIndex()) {
        QTextStream(stderr) << "furrow extract: not read: " << TerminalText::printable(path) << ": "
                            << (verdict.isSkip() ? TerminalText::printable(verdict.reason().value_or(QString()), true)
                                                 : QStringLiteral("indexing ignores this kind of file"))
                            << '\n';
        return 1;
    }
    json out;
    // Any failure of a reader, however deep (a document that would not fit in
    // memory included), is reported as this file's error, never an abort.
    try {
        if (extension == QLatin1String("pdf")) out = pdf(path, options, pictures, keepPaths);
        else if (Rules::imageExtensions().contains(extension)) out = picture(path, options, pictures, keepPaths);
        else if (Rules::videoExtensions().contains(extension)) out = video(path, options, pictures, keepPaths);
        else if (Rules::audioExtensions().contains(extension)) out = audio(path);
        else if (kind == FileKind::code) out = code(path, options);
        else out = document(path, options);
        // Readers for the user interface never fail: absent fields stay absent.
        if (Rules::imageExtensions().contains(extension)) {
            if (const auto palette = ColorPaletteExtractor::extract(path)) out["palette"] = ReaderJson::toJson(*palette);
        }
        if (Rules::videoExtensions().contains(extension) || Rules::audioExtensions().contains(extension))
            out["waveform"] = waveform(path);
        out["metadata"] = ReaderJson::toJson(FileMetadataExtractor::extract(path, kind));
        if (withDigest) out["sha256"] = utf8(FileMetadataExtractor::computeSHA256(path));
    } catch (const ExtractError& e) {
        QTextStream(stderr) << "furrow extract: "
                            << (e.errorCase() == ExtractError::Case::leftOut
                                    ? QStringLiteral("not read: ") + TerminalText::printable(path) + QStringLiteral(": ")
                                    : QString())
                            << TerminalText::printable(e.description(), true) << '\n';
        return 1;
    } catch (const TallowmereError& e) {
        QTextStream(stderr) << "furrow extract: " << TerminalText::printable(e.message(), true) << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        QTextStream(stderr) << "furrow extract: can't read " << TerminalText::printable(path) << ": not enough memory\n";
        return 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "furrow extract: can't read " << TerminalText::printable(path) << ": " << TerminalText::printable(QString::fromUtf8(e.what()), true) << '\n';
        return 1;
    }
    out["path"] = utf8(FileNames::display(path));
    const std::string text = JsonText::dump(out, 2) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

static VerbRegistration extractVerb({QStringLiteral("extract"), QStringLiteral("FILE [--frames-to DIR] [--sha256]"),
                                     QStringLiteral("run the content readers on one file and print their output as JSON"),
                                     run});
