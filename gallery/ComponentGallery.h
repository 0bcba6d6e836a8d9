// The samples of the component gallery: one entry per component and state,
// each able to build its widget for the current appearance. The gallery
// window lays them out; the snapshot mode photographs each in light and
// dark. Development tool; GUI thread.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

struct GallerySample {
    QString component;  // "toast", "document-card", ...
    QString state;      // "success", "text-excerpt", ...
    QSize size;
    std::function<QWidget*()> build;
};

namespace ComponentGallery {

// `scratch` is a folder for the sample files some states read.
std::vector<GallerySample> samples(const QString& scratch);
// Writes "<component>-<state>-<light|dark>.png" for every sample; returns
// the number of pictures written.
int snapshot(const QString& folder, const QString& scratch);
// A scrolling window with every sample, light and dark side by side.
QWidget* window(const QString& scratch);

} // namespace ComponentGallery
