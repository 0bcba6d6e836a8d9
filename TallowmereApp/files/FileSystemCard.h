// The file information drawer's "File System & Storage": kind, dates, permissions, the path ("~/…/name" under the home folder) and the SHA-256, computed only when asked: read in pieces of at most 1 MiB on the global pool, cancelled when the row changes or the card goes, shown as 16 hex digits and "…" with a copy action.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "files/DrawerCard.h"

class FileSystemCard : public DrawerCard {
    Q_OBJECT
public:
    FileSystemCard(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);
};
