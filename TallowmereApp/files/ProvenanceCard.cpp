/*
 * Sets up a drawer card by handing DrawerCard its fixed title, symbol name and parent.
 */
#include "files/ProvenanceCard.h"

ProvenanceCard::ProvenanceCard(const FileMetadataSnapshot& snapshot, bool isPrivacyShieldActive, QWidget* parent)
    : DrawerCard(QStringLiteral("Download & Origin"), QStringLiteral("arrow.down.circle"), parent)
{
    (void)snapshot;
    (void)isPrivacyShieldActive;
}
