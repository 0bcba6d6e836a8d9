// The inline download preview: one file shown in a rounded card so that the
// user can judge it without leaving the cleanup screen — a picture, one page
// of a PDF (compact) or the whole scrolling document (full), the beginning
// of a text file, an office document (its thumbnail, or its text on
// request), a sound or a movie that plays in place, else a thumbnail or the
// file's icon. It is given the file's path, the presentation and the host's
// Quick Look action, which the round Quick Look button and double clicks on
// most surfaces run. It works out the kind itself, loads what it shows off
// the GUI thread and starts again whenever the path changes.
//
// The state lives in InlinePreviewModel and InlinePreviewPlayback; this
// widget only draws them and builds the surface of the current kind. The
// item inspectors of the cleanup screens host it. GUI thread.
#pragma once

#include "integration/InlinePreviewModel.h"
#include "integration/InlinePreviewPlayback.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class InlineAudioSurface;
class InlinePdfDocumentView;
class InlinePictureSurface;
class InlinePreviewCapsule;
class InlineTextSurface;
class PlayerView;
class QLabel;
class TactileButton;

class DownloadInlinePreviewView : public QWidget {
    Q_OBJECT
public:
    DownloadInlinePreviewView(const QString& path, bool isCompact, std::function<void()> onOpenExternalQuickLook,
                              QWidget* parent = nullptr);
    // With services of the caller's own (tests, pictures).
    DownloadInlinePreviewView(const QString& path, bool isCompact, std::function<void()> onOpenExternalQuickLook,
                              InlinePreviewModel::Services services, InlinePreviewPlayback::Services playback,
                              QWidget* parent = nullptr);
    ~DownloadInlinePreviewView() override;

    // Shows another file (the same one again reloads).
    void setPath(const QString& path);
    const QString& path() const { return m_model.path(); }
    bool isCompact() const { return m_model.isCompact(); }

    InlinePreviewModel& model() { return m_model; }
    InlinePreviewPlayback& playback() { return m_playback; }

    // What is on screen now (null where the surface has none).
    QWidget* surface() const { return m_surface; }
    InlinePictureSurface* pictureSurface() const { return m_picture; }
    InlineTextSurface* textSurface() const { return m_text; }
    InlinePdfDocumentView* documentView() const { return m_document; }
    InlineAudioSurface* audioSurface() const { return m_audio; }
    PlayerView* playerView() const { return m_player; }
    TactileButton* quickLookButton() const { return m_quickLook; }
    TactileButton* checkerboardButton() const { return m_checkerboard; }
    TactileButton* playVideoButton() const { return m_playVideo; }
    InlinePreviewCapsule* pageCapsule() const { return m_pageCapsule; }
    TactileButton* previousPageButton() const { return m_previousPage; }
    TactileButton* nextPageButton() const { return m_nextPage; }
    QLabel* pageCounter() const { return m_pageCounter; }
    InlinePreviewCapsule* inlinePreviewButton() const { return m_inlinePreview; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void refresh();
    void placeOverlays();
    void clearSurface();
    void openQuickLook();
    TactileButton* pageButton(const QString& symbol, std::function<bool()> enabled);
    InlinePreviewCapsule* inlinePreviewCapsule();

    InlinePreviewModel m_model;
    InlinePreviewPlayback m_playback;
    std::function<void()> m_onQuickLook;
    // What the surface was built for, so a change of these rebuilds it.
    InlinePreviewKind m_builtKind = InlinePreviewKind::generic;
    bool m_builtDocumentText = false;
    bool m_builtPlayer = false;
    bool m_hiddenByHost = false;

    QWidget* m_surface = nullptr;
    InlinePictureSurface* m_picture = nullptr;
    InlineTextSurface* m_text = nullptr;
    InlinePdfDocumentView* m_document = nullptr;
    InlineAudioSurface* m_audio = nullptr;
    PlayerView* m_player = nullptr;
    TactileButton* m_quickLook = nullptr;
    TactileButton* m_checkerboard = nullptr;
    TactileButton* m_playVideo = nullptr;
    InlinePreviewCapsule* m_pageCapsule = nullptr;
    TactileButton* m_previousPage = nullptr;
    TactileButton* m_nextPage = nullptr;
    QLabel* m_pageCounter = nullptr;
    InlinePreviewCapsule* m_inlinePreview = nullptr;
    QWidget* m_border = nullptr;
};
