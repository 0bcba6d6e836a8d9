// The file information drawer's "Download & Origin": where the file came from (the addresses and domains recorded with it, the download date), or that nothing was recorded.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "files/DrawerCard.h"

class ProvenanceCard : public DrawerCard {
    Q_OBJECT
public:
    ProvenanceCard(const FileMetadataSnapshot& snapshot, bool isPrivacyShieldActive, QWidget* parent = nullptr);
};
