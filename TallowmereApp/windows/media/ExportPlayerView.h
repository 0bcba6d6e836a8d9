// The clip preview's picture: the application's video surface without any
// controls of its own (its owners draw their transport), the whole picture
// fitted on black. Pointer input passes through to the page beneath, which
// takes a click on the picture as play or pause. Giving the same player
// again changes nothing. GUI thread.
#pragma once

#include "playback/PlayerView.h"

class ExportPlayerView : public PlayerView {
    Q_OBJECT
public:
    explicit ExportPlayerView(QWidget* parent = nullptr);
};
