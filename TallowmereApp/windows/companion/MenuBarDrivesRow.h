// The external-drives row of the companion panel: one line per mounted drive
// of the user's own (its symbol, its name and the free space read when the
// panel scanned), each a button that opens the drive's folder. The panel
// decides whether the row is there at all (only while the "External drives"
// switch is on and a drive is mounted). Main thread.
#pragma once

#include "folders/ConnectedStorageDetector.h"

#include <QList>
#include <QWidget>
#include <functional>

class TactileButton;

class MenuBarDrivesRow : public QWidget {
    Q_OBJECT
public:
    // At most this many drives are listed; the rest are reached from the
    // file manager.
    static constexpr int maximumShown = 3;

    MenuBarDrivesRow(QList<DetectedStorageLocation> drives, std::function<void(const QString& path)> onOpen,
                     QWidget* parent = nullptr);

    const QList<DetectedStorageLocation>& drives() const { return m_drives; }
    const QList<TactileButton*>& buttons() const { return m_buttons; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int lineHeight() const;
    void placeChildren();

    QList<DetectedStorageLocation> m_drives;
    std::function<void(const QString& path)> m_onOpen;
    QList<TactileButton*> m_buttons;
};
