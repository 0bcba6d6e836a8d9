// The file information drawer's "Document & Text Metrics": pages, title, author, creator, encryption, lines, characters and encoding.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "files/DrawerCard.h"

class DocumentMetricsCard : public DrawerCard {
    Q_OBJECT
public:
    DocumentMetricsCard(const FileMetadataSnapshot& snapshot, QWidget* parent = nullptr);
};
