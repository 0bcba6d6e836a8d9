// One entry of the clipboard history: a text, a picture (PNG or TIFF bytes as
// the clipboard gave them) or a set of copied files, and the texts a list row
// shows for it. A plain value; the lists of the search panel and the
// menu-bar companion read it on the GUI thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

struct ClipboardHistoryItem {
    QUuid id;                            // new for every capture, also of equal content
    double date = 0;                     // capture time, seconds since 1970
    std::optional<QString> text;         // exactly as copied, not trimmed
    std::optional<QByteArray> imageData; // the picture in the clipboard's own rendition
    std::optional<QString> imageType;    // "image/png" or "image/tiff"
    QStringList fileURLs;                // absolute paths of copied files, in clipboard order

    // "FILE", "TEXT" or "IMG".
    QString kindBadge() const;
    // A symbol name: "doc", "text.alignleft" or "photo".
    QString iconName() const;
    // One file: its name; several: "3 files · Report.pdf"; a text: the text
    // trimmed of blanks and line breaks; else "Copied Image".
    QString previewTitle() const;
    // Bytes counted against the history's total: the picture's bytes, else
    // the text's UTF-8 bytes, else 0 (files cost nothing).
    qint64 size() const;
    // Same text, same files in the same order and same picture bytes; the
    // id, date and picture type are not compared.
    bool hasSameContent(const ClipboardHistoryItem& other) const;

    bool operator==(const ClipboardHistoryItem&) const = default;
};
