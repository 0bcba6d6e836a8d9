// Settings of PDF reading in the batch run: the render size of pages whose
// text layer is too thin or damaged, and the cuts applied before embedding.
// Used by Indexer (PDFReading.cpp).
#pragma once

namespace PDFReading {
inline constexpr int renderPixels = 1400;
inline constexpr int pageTextLimit = 4000;  // characters of a page that are embedded
inline constexpr int contextLimit = 250;    // characters of the first page given as context
inline constexpr int excerptLimit = 240;

// The 0-based half-open page range of a job for a document of `pages` pages.
struct PageRange {
    int lower = 0;
    int upper = 0;
};
PageRange range(int pages, bool continuation, int stepLower, int stepUpper, int pdfStep, int bigPDFPages,
                int maxPages);
} // namespace PDFReading
