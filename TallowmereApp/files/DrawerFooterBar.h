// The file information drawer's The drawer's footer: copy path, copy the specs summary, share and reveal in the file manager, in a full row or, when that does not fit the width, a compact one. Copies go through the safe clipboard with the shield's state at the moment of the copy.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include <QWidget>

class DrawerFooterBar : public QWidget {
    Q_OBJECT
public:
    DrawerFooterBar(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);
};
