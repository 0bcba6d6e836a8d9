// Code in the batch run: stretches of whole lines (or notebook cells), each
// with a summary excerpt, a full-text row and a text vector when it has
// words. Used by Indexer (CodeReading.cpp).
#pragma once

#include <QString>

namespace CodeReading {
// The text embedded for one stretch: "title: T | text: S".
QString prompt(const QString& title, const QString& text);
} // namespace CodeReading
