// Finds actionable data in recognised text and turns it into pills: up to
// three hex colour codes, two web links, one UPS tracking number and one
// verification code, in that order (never more than seven). All four
// detectors run over one text (the blocks joined by single blanks), with
// ICU's regular expressions matched over the UTF-16 text and lengths counted
// in user-perceived characters.
//
// Called by the recognised-text overlay once per finished recognition run,
// on the GUI thread; the work is a handful of matches over a few kilobytes.
// The compiled patterns are shared and never change.
#pragma once

#include "extract/RecognizedTextBlock.h"
#include "previews/ActionableDataPill.h"

#include <QList>
#include <QUrl>

namespace DataPillDetector {

// What the pills' clicks do. Tests record them; the application copies
// through SafeClipboard with a toast and opens links in the default browser.
struct Actions {
    // Copies `text`, then reports `message`.
    std::function<void(const QString& text, const QString& message)> copy;
    std::function<void(const QUrl& address)> open;
};
Actions applicationActions();

// The pills of one recognition run, blocks in the order recognition gave them.
QList<ActionableDataPill> pills(const QList<RecognizedTextBlock>& blocks, const Actions& actions = applicationActions());
// The same over an already joined text.
QList<ActionableDataPill> pills(const QString& joinedText, const Actions& actions);

// "#abc", "#AABBCC" and such: letters and digits are kept from the first to
// the last, three are widened to six, and six hex digits give an opaque sRGB
// colour. Nothing for anything else.
std::optional<QColor> parseHexColor(const QString& text);

// The carrier's tracking page for a whole tracking number; nothing when no
// address can be formed.
std::optional<QUrl> trackingAddress(const QString& number);

} // namespace DataPillDetector
