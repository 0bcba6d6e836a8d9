/*
 * Gives DrawerCard a fixed title and symbol name, and passes the parent on for Qt's object tree.
 */
#include "files/FileSystemCard.h"

FileSystemCard::FileSystemCard(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent)
    : DrawerCard(QStringLiteral("File System & Storage"), QStringLiteral("internaldrive"), parent)
{
    (void)snapshot;
    (void)row;
    (void)isPrivacyShieldActive;
}
