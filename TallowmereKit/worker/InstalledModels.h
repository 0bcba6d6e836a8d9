// The models that come with the installation (the sentence encoder and the
// object detector of the built-in worker), found where the worker finds
// them, with their size on disk read from their files. The first-run window,
// the settings and the status texts describe these, never a download. Reads
// the disk on every call; any thread.
#pragma once

#include <QString>
#include <vector>

namespace InstalledModels {

struct Model {
    QString name;    // as shown: "Sentence encoder", "Object detector"
    QString folder;  // where its files are
    qint64 bytes = 0;
};

// The installed models, in the order above; those that are missing are left out.
std::vector<Model> found();
// The bytes of every regular file under `folder` (links not followed).
qint64 bytesOnDisk(const QString& folder);
// The models' names joined for a line of text ("Sentence encoder and object detector").
QString names(const std::vector<Model>& models);
qint64 totalBytes(const std::vector<Model>& models);
// Bytes as the model texts show them: "32 MB".
QString sizeText(qint64 bytes);
// One status line: installed with the program, their size on disk and that
// they work offline; or, with none installed, what search does without them.
QString statusLine(const std::vector<Model>& models);

} // namespace InstalledModels
