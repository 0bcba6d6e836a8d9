// The content of the floating reference panel for one pinned result: the
// video player for a video, the sound capsule for a sound file and the pin
// view for everything else. It holds whether the user has revealed a
// cloaked preview (false again whenever the privacy shield is switched on)
// and closes the panel when the pinned file lies in a cloaked folder while
// the shield hides those: at once when shown, and when the shield comes on.
// GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>

class FloatingReferenceController;

class FloatingReferenceView : public QWidget {
    Q_OBJECT
public:
    FloatingReferenceView(const ResultRow& row, FloatingReferenceController& controller, std::function<void()> onClose,
                          QWidget* parent = nullptr);

    const ResultRow& row() const { return m_row; }
    bool isRevealed() const { return m_revealed; }
    void setRevealed(bool revealed);
    // The shield is on, hides cloaked folders, and the file lies in one.
    bool isCloaked() const;
    // The video, sound or pin view inside.
    QWidget* body() const { return m_body; }
    void close() const { if (m_onClose) m_onClose(); }

Q_SIGNALS:
    void revealedChanged(bool revealed);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ResultRow m_row;
    FloatingReferenceController& m_controller;
    std::function<void()> m_onClose;
    QWidget* m_body = nullptr;
    bool m_revealed = false;
    bool m_shown = false;
};
