// The upper part of the preview column for the selected result: the
// preview picture, a header naming the file (title, kind and size, the
// folder pill that reveals it, a notice when the file is gone), and for a
// match by meaning or by words the explanation of why it matched. Keeps no
// state and starts no work of its own; the host builds it for a row with
// the picture size, the shield's state and its open action. While the
// application's inline player holds a video result, the picture gives way to
// the inline video card, and comes back when the player lets it go.
// GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>

class InlineVideoPlayerCard;
class PreviewPicture;

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    PreviewPane(const ResultRow& row, QSize imageSize, bool isPrivacyShieldActive, std::function<void()> open,
                QWidget* parent = nullptr);

    // A left-to-right mark, then the name (without its extension for an
    // application), masked when the shield masks titles.
    static QString title(const ResultRow& row, bool isPrivacyShieldActive);
    // "~/…/<parent>" when the shield masks paths, else the row's folder.
    static QString displayFolder(const ResultRow& row, bool isPrivacyShieldActive);
    // The kind's name ("PDF", a code file's language ...) and symbol.
    static QString kindName(const ResultRow& row);
    static QString kindSymbol(FileKind kind);
    // The size of a file of 1 byte or more, or a folder's item count; none
    // otherwise.
    static std::optional<QString> quantity(const ResultRow& row);
    static QString folderToolTip(const ResultRow& row, bool isPrivacyShieldActive);
    // Copies the full path (through the safe clipboard) and confirms.
    static void copyPath(const ResultRow& row, bool isPrivacyShieldActive);

    PreviewPicture* picture() const { return m_picture; }
    // The inline video card while it shows, else null.
    InlineVideoPlayerCard* videoCard() const { return m_card; }

private:
    void updateVideoFace();

    ResultRow m_row;
    QSize m_imageSize;
    bool m_shield;
    std::function<void()> m_open;
    PreviewPicture* m_picture;
    InlineVideoPlayerCard* m_card = nullptr;
};
