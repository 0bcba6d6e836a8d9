// The models the worker runs, as the first-run window, the settings and the
// status texts describe them: the sentence encoder the application downloaded
// into the profile's models folder (the folder the engine names to the worker
// as FURROW_MODELS, so the worker takes that copy first), else the copy that
// came with the installation or the build tree; and the object detector when
// this build has one. Their size on disk is read from their files; a model
// still to download is described by the size of the files the download
// fetches. Reads the disk on every call; any thread.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace InstalledModels {

struct Model {
    enum class Kind { sentenceEncoder, objectDetector };
    enum class Source { installation, download };
    Kind kind = Kind::sentenceEncoder;
    QString name;    // as shown: "Sentence encoder", "Object detector"
    QString folder;  // where its files are
    qint64 bytes = 0;
    Source source = Source::installation;
};

// The models the worker finds when handed `modelsFolder` (the profile's
// models folder; empty: none), in the order above; those that are missing
// are left out.
std::vector<Model> found(const QString& modelsFolder);
// The sentence encoder among `models`, or none.
std::optional<Model> sentenceEncoder(const std::vector<Model>& models);
// The bytes of every regular file under `folder` (links not followed).
qint64 bytesOnDisk(const QString& folder);
// The models' names joined for a line of text ("Sentence encoder and object detector").
QString names(const std::vector<Model>& models);
qint64 totalBytes(const std::vector<Model>& models);
// Bytes as the model texts show them: "32 MB", its space a no-break one.
QString sizeText(qint64 bytes);
// One status line: where the models came from (the installation or the
// model hub), their size on disk and that they work offline; or, with none
// found, what search does without them.
QString statusLine(const std::vector<Model>& models);
// The line for a sentence encoder still to download: the size of the files
// the download fetches and where from.
QString downloadLine();

} // namespace InstalledModels
