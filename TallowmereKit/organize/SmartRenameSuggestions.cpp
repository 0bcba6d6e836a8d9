// Rename suggestions from recognised text, PDF text layers and the text of
// text documents.
#include "organize/SmartRenameHelper.h"

#include "extract/DocExtractor.h"
#include "extract/ExtractError.h"
#include "extract/OCR.h"
#include "extract/TextUnits.h"
#include "extract/libraries/PdfDocument.h"
#include "Platform/PathText.h"
#include "index/NameSets.h"

#include <QFile>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <dirent.h>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace {

using PathText::extensionOf;
using PathText::lastComponent;

QString withoutExtension(const QString& name) {
    const QString extension = extensionOf(name);
    return extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
}

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Splits at every newline character (LF, VT, FF, CR, NEL, LS, PS).
QStringList lines(const QString& text) {
    QStringList made;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if ((unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029) {
            made.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    made.append(text.mid(start));
    return made;
}

char32_t firstScalar(QStringView character) {
    if (character.isEmpty())
        return 0;
    if (character.size() > 1 && QChar::isHighSurrogate(character[0].unicode())
        && QChar::isLowSurrogate(character[1].unicode()))
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

// Letters and upper-case letters, counted by user-perceived character.
std::pair<int, int> letterCounts(const QString& text) {
    int letters = 0, upper = 0;
    for (const QString& character : TextUnits::characters(text)) {
        const char32_t scalar = firstScalar(character);
        if (QChar::isLetter(scalar))
            ++letters;
        if (QChar::isUpper(scalar))
            ++upper;
    }
    return {letters, upper};
}

int letterCount(const QString& text) { return letterCounts(text).first; }

double minY(const RecognizedTextBlock& block) { return block.boundingBox.y(); }
double maxY(const RecognizedTextBlock& block) { return block.boundingBox.y() + block.boundingBox.height(); }
double minX(const RecognizedTextBlock& block) { return block.boundingBox.x(); }
double midX(const RecognizedTextBlock& block) { return block.boundingBox.x() + block.boundingBox.width() / 2; }
double height(const RecognizedTextBlock& block) { return block.boundingBox.height(); }

// The first 15 non-empty lines of a PDF's text layer, read page by page.
QStringList pdfLeadLines(const QString& path) {
    PdfDocument document(path);
    QStringList found;
    if (document.status() != PdfDocument::Status::ok)
        return found;
    for (int page = 0; page < document.pageCount() && found.size() < 15; ++page) {
        const auto text = document.pageText(page);
        if (!text)
            continue;
        for (const QString& line : lines(*text)) {
            const QString trimmed = TextUnits::trimmed(line);
            if (!trimmed.isEmpty() && found.size() < 15)
                found.append(trimmed);
        }
    }
    return found;
}

// The first 15 non-empty lines of a text document (plain, Markdown, rich
// text, word processor files); none when it cannot be read.
QStringList documentLeadLines(const QString& path) {
    QString text;
    try {
        text = DocExtractor::text(path);
    } catch (const ExtractError&) {
        return {};
    }
    QStringList found;
    for (const QString& line : lines(text)) {
        const QString trimmed = TextUnits::trimmed(line);
        if (!trimmed.isEmpty())
            found.append(trimmed);
        if (found.size() == 15)
            break;
    }
    return found;
}

} // namespace

const QSet<QString>& SmartRenameHelper::chromeKeywords() {
    static const QSet<QString> words{
        "ask gemini", "gemini", "chatgpt", "copilot", "claude", "siri", "back", "< back", "forward", "reload",
        "refresh", "search", "search...", "find...", "filter", "sort by", "best", "top", "new tab", "close",
        "cancel", "done", "submit", "ok", "yes", "no", "save", "edit", "delete", "share", "more", "next", "prev",
        "previous", "home", "explore", "popular", "shorts", "subscriptions", "activity", "settings", "sign in",
        "log in", "sign up", "log out", "profile", "account", "notifications", "show more", "show less",
        "view all", "see all", "load more", "follow", "unfollow", "subscribe", "joined", "create",
        "discover more", "custom feeds", "recent", "about", "help", "file", "window", "view", "history",
        "bookmarks", "tools", "developer", "in-app purchases", "app units", "sales", "utc", "downloads",
        "playlists", "watch later", "liked videos", "your videos", "your channel", "join the conversation",
        "comments", "battery", "control center", "wi-fi", "wifi", "bluetooth", "airdrop", "spotlight", "apple",
        "safari", "chrome", "firefox", "arc", "terminal", "finder"};
    return words;
}

bool SmartRenameHelper::isScreenshotOrGenericName(const QString& path) {
    static const QStringList prefixes{"screenshot", "screen shot", "cleanshot", "capture", "snip", "img_",
                                      "dsc_", "scan_", "untitled", "image", "photo", "document"};
    const QString name = withoutExtension(lastComponent(path)).toLower();
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& prefix) { return name.startsWith(prefix); });
}

std::optional<QString> SmartRenameHelper::cleanHeadline(const QString& text) {
    std::optional<QString> chosen;
    for (const QString& line : lines(text)) {
        const QString trimmed = TextUnits::trimmed(line);
        const qsizetype length = TextUnits::count(trimmed);
        if (length >= 3 && length <= 75 && letterCount(trimmed) >= 3) {
            chosen = trimmed;
            break;
        }
    }
    if (!chosen)
        return std::nullopt;
    QString headline = *chosen;
    headline.replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char(':'), QStringLiteral(" -"))
        .replace(QLatin1Char('\\'), QLatin1Char('-'))
        .remove(QLatin1Char('"'))
        .replace(QLatin1Char('\t'), QLatin1Char(' '));
    headline = TextUnits::trimmed(headline);
    while (headline.contains(QStringLiteral("  ")))
        headline.replace(QStringLiteral("  "), QStringLiteral(" "));
    static const QStringList markers{QStringLiteral("\u2022 "), QStringLiteral("\u203A "), QStringLiteral("* "),
                                     QStringLiteral("+ "),      QStringLiteral("- "),      QStringLiteral("\u2014 "),
                                     QStringLiteral("# "),      QStringLiteral("@ "),      QStringLiteral("> "),
                                     QStringLiteral("88 ")};
    for (const QString& marker : markers)
        while (headline.startsWith(marker))
            headline.remove(0, marker.size());
    static const QString closing = QStringLiteral("!.?:,;");
    while (!headline.isEmpty() && closing.contains(headline.back()))
        headline.chop(1);
    headline = TextUnits::trimmed(headline);
    if (TextUnits::count(headline) > 55)
        headline = TextUnits::trimmed(TextUnits::left(headline, 55));
    if (headline.isEmpty())
        return std::nullopt;
    return headline;
}

QString SmartRenameHelper::formatTitleCase(const QString& text) {
    const QString trimmed = TextUnits::trimmed(text);
    const auto [letters, upper] = letterCounts(trimmed);
    if (letters == 0 || double(upper) / double(letters) <= 0.6)
        return trimmed;
    QString result;
    bool wordStart = true;
    for (const QString& character : TextUnits::characters(trimmed)) {
        const char32_t scalar = firstScalar(character);
        const bool separator = scalar == U' ' || scalar == U'\t' || (scalar >= 0x0A && scalar <= 0x0D)
                            || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
        if (separator) {
            result += character;
            wordStart = true;
            continue;
        }
        if (wordStart) {
            const qsizetype head = scalar > 0xFFFF ? 2 : 1;
            result += QString::fromUcs4(std::u32string(1, QChar::toTitleCase(scalar)).c_str(), 1)
                    + character.mid(head).toLower();
        } else {
            result += character.toLower();
        }
        wordStart = false;
    }
    return result;
}

QString SmartRenameHelper::formatKebabCase(const QString& text) {
    const std::u32string lowered = text.toLower().toStdU32String();
    QStringList pieces;
    std::u32string piece;
    for (char32_t scalar : lowered) {
        if (QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar)) {
            piece += scalar;
            continue;
        }
        if (!piece.empty())
            pieces.append(QString::fromStdU32String(piece));
        piece.clear();
    }
    if (!piece.empty())
        pieces.append(QString::fromStdU32String(piece));
    return pieces.isEmpty() ? text : pieces.join(QLatin1Char('-'));
}

QList<SmartRenameCandidate> SmartRenameHelper::suggestCandidates(const QString& path,
                                                                 const QList<RecognizedTextBlock>& ocrBlocks,
                                                                 const std::atomic<bool>* cancel) {
    const QString extension = extensionOf(lastComponent(path));

    // 1. A PDF's own text first.
    if (extension.toLower() == QStringLiteral("pdf") && ocrBlocks.isEmpty()) {
        for (const QString& line : pdfLeadLines(path))
            if (const auto headline = cleanHeadline(line))
                return {SmartRenameCandidate(formatTitleCase(*headline), extension, 0.95, QRectF())};
    }

    // A text document has its words as text, not as a picture to recognise.
    if (Rules::docExtensions().contains(extension.toLower()) && ocrBlocks.isEmpty()) {
        for (const QString& line : documentLeadLines(path))
            if (const auto headline = cleanHeadline(line))
                return {SmartRenameCandidate(formatTitleCase(*headline), extension, 0.95, QRectF())};
        return {};
    }

    // 2. Recognised text blocks.
    const QList<RecognizedTextBlock> blocks = ocrBlocks.isEmpty() ? OCR::blocksOfImageAt(path, cancel) : ocrBlocks;
    if (blocks.isEmpty())
        return {};

    // 3. The median height sets the scale.
    std::vector<double> heights;
    for (const auto& block : blocks)
        heights.push_back(height(block));
    std::sort(heights.begin(), heights.end());
    const double median = heights[heights.size() / 2];
    const double scale = median <= 0.005 ? 0.005 : median;

    QList<SmartRenameCandidate> candidates;
    QSet<QString> proposed;

    // 4. Single blocks.
    for (const auto& block : blocks) {
        if (minY(block) > 0.925 || minY(block) < 0.05)
            continue;
        const auto headline = cleanHeadline(block.text);
        if (!headline)
            continue;
        const QString lower = headline->toLower();
        if (chromeKeywords().contains(lower) || lower.startsWith(QLatin1Char('<')) || lower.startsWith(QLatin1Char('>')))
            continue;
        const QString raw = block.text.toLower();
        if (raw.contains(QStringLiteral("http://")) || raw.contains(QStringLiteral("https://"))
            || raw.contains(QStringLiteral(".com/")) || raw.contains(QStringLiteral("localhost")))
            continue;
        if (letterCount(*headline) < 3)
            continue;
        const double relative = height(block) / scale;
        double score = 10 * std::pow(relative, 1.8);
        if (midX(block) > 0.12 && midX(block) < 0.88)
            score += 5;
        qsizetype words = 0;
        bool inWord = false;
        for (const QChar c : *headline) {
            const bool gap = c == QLatin1Char(' ') || c == QLatin1Char('\t');
            if (!gap && !inWord)
                ++words;
            inWord = !gap;
        }
        if (words >= 2 && words <= 6)
            score += 8;
        else if (words == 1)
            score += relative > 1.3 ? 4 : 1;
        else if (words >= 9)
            score -= 4;
        const QString name = formatTitleCase(*headline);
        if (proposed.contains(name.toLower()))
            continue;
        proposed.insert(name.toLower());
        candidates.append(SmartRenameCandidate(name, extension, score, block.boundingBox));
    }

    // 5. Pairs of lines that read as one title, the upper line first.
    QList<RecognizedTextBlock> sorted = blocks;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return minY(a) > minY(b); });
    for (qsizetype k = 0; k < sorted.size(); ++k) {
        const auto& upper = sorted[k];
        if (minY(upper) > 0.925 || minY(upper) < 0.1 || height(upper) < 0.95 * median)
            continue;
        for (qsizetype i = k + 1; i < sorted.size() && i <= k + 3; ++i) {
            const auto& lower = sorted[i];
            if (std::abs(minY(upper) - maxY(lower)) > 2 * height(upper) || std::abs(minX(upper) - minX(lower)) > 0.15)
                continue;
            const auto first = cleanHeadline(upper.text);
            const auto second = cleanHeadline(lower.text);
            if (!first || !second)
                continue;
            const QString name = formatTitleCase(*first + QLatin1Char(' ') + *second);
            if (proposed.contains(name.toLower()) || TextUnits::count(name) > 55)
                continue;
            proposed.insert(name.toLower());
            const double score = 10 * std::pow(std::max(height(upper), height(lower)) / scale, 1.8) + 12;
            candidates.append(SmartRenameCandidate(name, extension, score, upper.boundingBox));
        }
    }

    // 6. Nothing ranked: the first block that reads as a headline at all.
    if (candidates.isEmpty()) {
        for (const auto& block : blocks) {
            if (const auto headline = cleanHeadline(block.text)) {
                candidates.append(SmartRenameCandidate(formatTitleCase(*headline), extension, 1.0, block.boundingBox));
                break;
            }
        }
    }

    // 7. Best first; equal scores keep their order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    return candidates;
}

std::optional<QString> SmartRenameHelper::suggestName(const QString& path, const QList<RecognizedTextBlock>& ocrBlocks) {
    const auto candidates = suggestCandidates(path, ocrBlocks);
    if (candidates.isEmpty())
        return std::nullopt;
    return candidates.first().fullName;
}

SmartRenameBatch SmartRenameHelper::suggestBatch(const QString& folder, int limit) {
    SmartRenameBatch batch;
    batch.id = newId();
    batch.folderURL = folder;

    struct Entry {
        QString path;
        double modified;
    };
    std::vector<Entry> entries;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()), ::closedir);
        if (!dir)
            return batch;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (entry->d_name[0] == '.')
                continue;
            const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
            struct stat info {};
            const bool known = ::stat(QFile::encodeName(path).constData(), &info) == 0;
            entries.push_back({path, known ? double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9
                                           : -std::numeric_limits<double>::infinity()});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.modified > b.modified; });

    static const QSet<QString> kinds{"png", "jpg", "jpeg", "heic", "webp", "pdf"};
    for (const Entry& entry : entries) {
        if (batch.items.size() >= limit)
            break;
        const QString name = lastComponent(entry.path);
        if (!kinds.contains(extensionOf(name).toLower()) || !isScreenshotOrGenericName(entry.path))
            continue;
        const auto candidates = suggestCandidates(entry.path);
        if (candidates.isEmpty())
            continue;
        const SmartRenameCandidate& top = candidates.first();
        if (top.fullName.compare(name, Qt::CaseInsensitive) == 0)
            continue;
        batch.items.append({newId(), entry.path, name, top.fullName, top.score, top.baseName});
    }
    return batch;
}
