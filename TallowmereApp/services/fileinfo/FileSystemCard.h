// The file information drawer's "File System & Storage" card: the exact size,
// the creation and modification dates, the permissions ("755 (POSIX)"), the
// folder that holds the file ("~/…/<folder>" while the shield masks paths;
// "Copy Folder Path" always copies the real one) and the SHA-256, computed
// only when asked: "Calculate" starts a ChecksumTask (1 MiB reads on the
// global pool), the row says "Hashing…", then shows 16 hex digits and "…"
// with a copy button. The task belongs to the card: a card made for another
// row, or the card going, cancels it and drops its answer, and an answer is
// shown only for the file it was started for. A file that cannot be read
// brings "Calculate" back and says why.
// The drawer makes it anew for each snapshot it shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "fileinfo/DrawerCard.h"

#include <QPointer>
#include <optional>

class ChecksumTask;
class DrawerCapsuleButton;
class ElidedLabel;
class QLabel;
class QPushButton;

class FileSystemCard : public DrawerCard {
    Q_OBJECT
public:
    FileSystemCard(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent = nullptr);
    ~FileSystemCard() override;

    // The folder that holds the file, and the text the location row shows.
    QString folderPath() const;
    static QString locationText(const QString& filePath, bool isPrivacyShieldActive, bool maskPaths);
    static QString permissionsText(const QString& octal);
    // "0123456789abcdef…": the first 16 digits and an ellipsis.
    static QString shortHash(const QString& hash);

    // The checksum row's actions.
    void calculate();
    void copyHash();
    void copyFolderPath();

    bool isCalculatingHash() const { return m_isCalculatingHash; }
    const std::optional<QString>& computedHash() const { return m_computedHash; }
    // What the checksum row shows: "Calculate", "Hashing…" or the short hash.
    QString hashRowText() const;

Q_SIGNALS:
    // The checksum row changed state (started, finished, failed).
    void hashStateChanged();

private:
    QWidget* makeLabelledRow(const QString& label, QWidget* value, Qt::Alignment alignment);
    QWidget* makeLocationRow();
    QWidget* makeHashRow();
    void showHashState();
    void hashFinished(const QString& path, const QString& hash);
    void hashFailed(const QString& path, const QString& message);

    ResultRow m_row;
    bool m_shield = false;
    bool m_isCalculatingHash = false;
    std::optional<QString> m_computedHash;
    QPointer<ChecksumTask> m_hashTask;

    ElidedLabel* m_hashText = nullptr;
    DrawerCapsuleButton* m_copyHash = nullptr;
    QWidget* m_hashing = nullptr;
    QPushButton* m_calculate = nullptr;
};
