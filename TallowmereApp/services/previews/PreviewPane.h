// The upper part of the preview column for the selected result: the
// preview picture, a header naming the file (title, kind and size, the
// folder pill that reveals it, a notice when the file is gone), and for a
// match by meaning or by words the explanation of why it matched. Keeps no
// state; the one piece of work it starts is asking, off the GUI thread,
// whether the file is still there. The host builds it for a row with the
// picture size, the shield's state and its open action. While the
// application's inline player holds a video result, the picture gives way to
// the inline video card, and comes back when the player lets it go.
// GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>

class ColorPaletteBar;
class InlineVideoPlayerCard;
class Pasteboard;
class PreviewPicture;
class QThreadPool;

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
    // Copies the full path (through the safe clipboard) and confirms, the
    // toast worded from the markers the copy carries. `pasteboard` null:
    // the general pasteboard.
    static void copyPath(const ResultRow& row, bool isPrivacyShieldActive, Pasteboard* pasteboard = nullptr);
    // The title as shown in `width`: whole when it fits in two lines, else
    // cut in the middle with "…" to the most that fits.
    static QString titleText(const QString& title, const QFont& font, double width);
    // Whether anything (a dangling link included) is at `path`. Any thread.
    static bool fileIsThere(const QString& path);

    PreviewPicture* picture() const { return m_picture; }
    // The inline video card while it shows, else null.
    InlineVideoPlayerCard* videoCard() const { return m_card; }
    // The missing-file notice (hidden until the file is known to be gone)
    // and whether the file system has answered yet.
    QWidget* missingNotice() const { return m_missing; }
    bool fileChecked() const { return m_fileChecked; }
    // The palette bar of a picture row, else null.
    ColorPaletteBar* palette() const { return m_palette; }

Q_SIGNALS:
    // The file system's answer on the file's presence.
    void fileCheckedChanged(bool isThere);

private:
    // Existence tests run here, away from the GUI thread and the shared pool.
    static QThreadPool& probePool();
    void probeFile();
    void updateVideoFace();

    ResultRow m_row;
    QSize m_imageSize;
    bool m_shield;
    std::function<void()> m_open;
    PreviewPicture* m_picture;
    InlineVideoPlayerCard* m_card = nullptr;
    QWidget* m_missing = nullptr;
    ColorPaletteBar* m_palette = nullptr;
    bool m_fileChecked = false;
};
