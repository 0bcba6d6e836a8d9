// A file picker that records what it was asked and answers every folder and
// save request with one set answer (none: cancelled), never a file: the
// export checks of the media studio hand it to the actions they drive.
#pragma once

#include "collections/FilePicker.h"

#include <QList>
#include <QString>
#include <optional>

class RecordingFilePicker : public FilePicker {
public:
    std::optional<QString> answer;
    QList<FilePickerRequest> saves;
    QList<FilePickerRequest> folders;
    std::optional<QString> chooseFile(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FilePickerRequest& request) override {
        folders << request;
        return answer;
    }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) override {
        saves << request;
        return answer;
    }
};
