// The file information drawer's footer: copy the one-line specs summary,
// copy the absolute path (never abbreviated or masked), send the file with
// the desktop's mail composer (`xdg-email --attach`; disabled where there is
// none) and show it in the file manager. The full row ("Copy Specs", "Copy
// Path") shows when it fits the width, else the compact one ("Specs",
// "Path"). Copies go through the safe clipboard with the shield's state and
// are confirmed to the toast presenter; looking for the mail composer and
// starting it happen on the global pool.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"

#include <QWidget>

class DrawerCapsuleButton;

class DrawerFooterBar : public QWidget {
    Q_OBJECT
public:
    DrawerFooterBar(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);

    void copySpecs();
    void copyPath();
    void share();
    void reveal();

    // The compact row is on show (the full one did not fit).
    bool isCompact() const { return m_compact; }
    // The width the full row needs; narrower bars show the compact row.
    int fullRowWidth() const;
    DrawerCapsuleButton* shareButton() const { return m_shareButtons[0]; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The search for the mail composer answered (the share buttons' state is set).
    void shareAvailabilityKnown(bool available);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeRow(bool compact);
    void pickRow();
    void setShareAvailable(bool available);

    FileMetadataSnapshot m_snapshot;
    bool m_shield = false;
    bool m_compact = false;
    QWidget* m_full = nullptr;
    QWidget* m_compactRow = nullptr;
    DrawerCapsuleButton* m_shareButtons[2] = {nullptr, nullptr};
};
