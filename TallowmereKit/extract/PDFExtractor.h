// Reads a PDF page by page and decides for each page whether its own text
// layer stands alone or the page must also be drawn, recognised and indexed as
// a picture. Called by the indexing pipeline on its worker thread, one range of
// pages per pass. Stateless; any thread.
#pragma once

#include "search/PageTextProblem.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace PDFExtractor {

struct Page {
    int number = 0;  // counted from 1
    QString text;
    std::optional<QString> imagePath;  // the PNG of the page, when it was drawn
    bool ocr = false;                  // text is recognised text
    std::optional<QString> garbled;    // the page's own text, set aside as broken

    bool operator==(const Page&) const = default;
};

struct Result {
    QList<Page> pages;
    int total = 0;
    std::optional<QString> title;

    bool operator==(const Result&) const = default;
};

// Half-open range of 0-based page indexes to read, given the page count.
using PageRange = std::function<std::pair<int, int>(int pageCount)>;

// Throws ExtractError: unreadable "can't open PDF", locked, or the errors of
// ImageExtractor::write while writing a page picture.
Result pages(const QString& path, const PageRange& range, int minText, int renderPixels, const QString& folder);

// What is wrong with a page's text layer, if anything.
std::optional<::PageTextProblem> checkPageText(const QString& text);

}  // namespace PDFExtractor
