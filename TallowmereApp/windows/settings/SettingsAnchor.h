// A settings row that a catalogue entry can point at: it paints the accent
// tint behind itself while the page highlights its entry, and the pane scrolls
// it to the middle when a search result reveals it. Rows derive from it; a
// pane's own custom row is a SettingsAnchor with a layout of its own (margins
// 16/12). GUI thread.
#pragma once

#include "settings/SettingsCatalog.h"

#include <QWidget>

class QVariantAnimation;

class SettingsAnchor : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAnchor(const SettingsEntry& entry, QWidget* parent = nullptr);

    const SettingsEntry& entry() const { return m_entry; }
    const QString& entryId() const { return m_entry.id; }
    // Tint on at once; off fades out over 0.4 s (0.05 s under reduce motion).
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    // The tint's current opacity, 0 ... 0.12 (tests and pictures).
    double tintOpacity() const { return m_tint; }

    static constexpr double tintAlpha = 0.12;
    static constexpr double tintRadius = 8;
    static constexpr double tintInset = 4;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SettingsEntry m_entry;
    bool m_highlighted = false;
    double m_tint = 0;
    QVariantAnimation* m_fade = nullptr;
};
