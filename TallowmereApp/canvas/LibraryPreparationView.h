// The screen that stands in for the library until folders are chosen and files become searchable. GUI thread.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class LibraryPreparationView : public QWidget {
    Q_OBJECT
public:
    explicit LibraryPreparationView(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
