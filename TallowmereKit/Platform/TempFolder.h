// A private temporary folder, removed with the object: the scratch folder of
// the tests, of the picture programs (gallery/) and of the application's
// debug scenarios. Pictures show the paths and times of the files they draw,
// so while pictures are taken (TALLOWMERE_SHOTS set, as scripts/screens.sh
// and its fragments do) the folders are named in the order made
// (<stem>-1, <stem>-2, ...) rather than at random,
// and the files written or settled here are dated the start of today: two
// runs of one day draw the same pictures. Made on the thread that uses it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <optional>

class TempFolder {
public:
    // A folder in `parent` (the temporary folder unless given). Throws
    // std::runtime_error when it cannot be made.
    explicit TempFolder(const QString& stem = QStringLiteral("tallowmere-test"), const QString& parent = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Canonical, so a check compares against the same form the code stores.
    const QString& path() const { return m_path; }
    // Absolute path of `relative` inside the folder.
    QString file(const QString& relative) const;
    // Writes `contents` to `relative` (creating parent folders); returns its
    // path. Throws std::runtime_error when it cannot.
    QString write(const QString& relative, const QByteArray& contents) const;
    // While pictures are taken, dates every file and folder below this one
    // (made by whatever means) at pictureTime(); otherwise nothing.
    void settleTimes() const;

    // True while pictures are taken.
    static bool takingPictures();
    // The one time fixtures carry while pictures are taken: the start of today.
    static QDateTime pictureTime();
    // `time`, or pictureTime() while pictures are taken: for the times a
    // fixture gives the code without a file (a record's date, a clip's age).
    static QDateTime fixtureTime(const QDateTime& time);

private:
    // One of the two: a folder of random name, or a numbered one.
    std::optional<QTemporaryDir> m_random;
    QString m_numbered;
    QString m_path;
};
