#include "extract/libraries/TesseractEngine.h"
#include "extract/libraries/LibraryBuffers.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <chrono>
#include <dlfcn.h>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// A fast pass reads a copy no larger than this on its longer side.
constexpr int fastSide = 2000;
// Larger pictures are reduced first: Tesseract's time grows with the area and
// text on such pictures stays legible at this size.
constexpr int largestSide = 6000;

struct Setup {
    QString folder;        // the tessdata folder
    QString languageSpec;  // "eng+deu" ...
    QStringList languages;
    std::optional<QString> problem;
};

// Tesseract's data folder: TESSDATA_PREFIX when set, else where Debian's
// packages put it.
QString dataFolder() {
    QStringList candidates;
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) candidates << prefix << prefix + QStringLiteral("/tessdata");
    candidates << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata") << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata")
               << QStringLiteral("/usr/share/tessdata") << QStringLiteral("/usr/local/share/tessdata");
    for (const QString& folder : candidates)
        if (!QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files).isEmpty()) return folder;
    return QString();
}

QStringList installedLanguages(const QString& folder) {
    // Listing the folder costs nothing; starting an engine to ask it would
    // load a whole model.
    QStringList found;
    if (folder.isEmpty()) return found;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name))
        found << file.chopped(int(qstrlen(".traineddata")));
    return found;
}

// Tesseract's recognisers open OpenMP parallel regions whose idle threads
// spin; beside the indexing threads that only burns the cores they need.
// OMP_THREAD_LIMIT is read once when libgomp loads (before main), so setting
// it here would come too late; turning off every active parallel level has
// the same effect at run time: each region runs on its calling thread. Looked
// up dynamically so the core needs no OpenMP flags of its own.
void holdOpenMpToOneThread() {
    using SetLevels = void (*)(int);
    if (auto set = reinterpret_cast<SetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"))) set(0);
}

const Setup& setup() {
    static const Setup value = [] {
        holdOpenMpToOneThread();
        Setup s;
        s.folder = dataFolder();
        const QStringList all = installedLanguages(s.folder);
        for (const QString& l : all)
            if (l != QLatin1String("osd") && l != QLatin1String("equ")) s.languages << l;
        // English first: it is the best-trained model and the usual one.
        if (s.languages.removeAll(QStringLiteral("eng")) > 0) s.languages.prepend(QStringLiteral("eng"));
        s.languageSpec = s.languages.join(QLatin1Char('+'));
        if (s.languages.isEmpty()) {
            s.problem = QStringLiteral("text recognition unavailable: no Tesseract language data installed");
            qWarning("%s", qPrintable(*s.problem));
        }
        return s;
    }();
    return value;
}

struct Engine {
    tesseract::TessBaseAPI api;
    bool ready = false;
    Engine() {
        const Setup& s = setup();
        if (s.problem) return;
        const QByteArray folder = QFile::encodeName(s.folder);
        ready = api.Init(folder.constData(), s.languageSpec.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) == 0;
        if (!ready) {
            static std::once_flag logged;
            std::call_once(logged, [&] { qWarning("text recognition unavailable: Tesseract can't load %s", qPrintable(s.languageSpec)); });
            return;
        }
        // Tesseract's own console chatter ("Estimating resolution...") is noise here.
        api.SetVariable("debug_file", "/dev/null");
    }
    ~Engine() { api.End(); }
};

struct Deadline {
    std::chrono::steady_clock::time_point at;
    const std::atomic<bool>* stop = nullptr;
};

bool cancelled(void* deadline, int) {
    const auto* d = static_cast<Deadline*>(deadline);
    if (d->stop && d->stop->load()) return true;
    return std::chrono::steady_clock::now() >= d->at;
}

}  // namespace

namespace TesseractEngine {

std::optional<QString> problem() { return setup().problem; }

QStringList languages() { return setup().languages; }

Recognition recognize(const QImage& picture, std::optional<double> timeoutSeconds, bool fast,
                      const std::atomic<bool>* cancel) {
    Recognition result;
    if (picture.isNull() || picture.width() < 3 || picture.height() < 3) return result;
    if (cancel && cancel->load()) return result;
    thread_local Engine engine;
    if (!engine.ready) return result;

    QImage grey = picture;
    const int limit = fast ? fastSide : largestSide;
    if (std::max(grey.width(), grey.height()) > limit)
        grey = grey.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    grey = LibraryBuffers::copy(grey, QImage::Format_Grayscale8);
    if (grey.isNull()) return result;
    const double scaleX = double(picture.width()) / grey.width();
    const double scaleY = double(picture.height()) / grey.height();

    tesseract::TessBaseAPI& api = engine.api;
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(300);

    tesseract::ETEXT_DESC monitor;
    Deadline deadline{std::chrono::steady_clock::time_point::max(), cancel};
    const bool watched = timeoutSeconds || cancel;
    if (timeoutSeconds) {
        const auto ms = std::chrono::milliseconds(qint64(std::max(0.0, *timeoutSeconds) * 1000));
        deadline.at = std::chrono::steady_clock::now() + ms;
    }
    if (watched) {
        monitor.cancel = &cancelled;
        monitor.cancel_this = &deadline;
    }
    const int status = api.Recognize(watched ? &monitor : nullptr);
    if (status != 0 || (watched && cancelled(&deadline, 0))) {
        api.Clear();
        return result;
    }
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            std::unique_ptr<char[]> utf8(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!utf8) continue;
            const QString text = QString::fromUtf8(utf8.get()).trimmed();
            if (text.isEmpty()) continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) continue;
            RecognizedLine line;
            line.text = text;
            line.box = QRect(QPoint(int(left * scaleX), int(top * scaleY)),
                             QPoint(int(right * scaleX) - 1, int(bottom * scaleY) - 1));
            line.confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
            // The words of this line, walked with a copy so the line walk goes on unchanged.
            tesseract::LTRResultIterator words(*it);
            do {
                std::unique_ptr<char[]> word(words.GetUTF8Text(tesseract::RIL_WORD));
                int wl = 0, wt = 0, wr = 0, wb = 0;
                if (word && words.BoundingBox(tesseract::RIL_WORD, &wl, &wt, &wr, &wb))
                    line.words.push_back({QString::fromUtf8(word.get()).trimmed(),
                                          QRect(QPoint(int(wl * scaleX), int(wt * scaleY)),
                                                QPoint(int(wr * scaleX) - 1, int(wb * scaleY) - 1))});
                if (words.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD)) break;
            } while (words.Next(tesseract::RIL_WORD));
            result.lines.push_back(std::move(line));
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.Clear();
    result.ok = true;
    return result;
}

}  // namespace TesseractEngine
