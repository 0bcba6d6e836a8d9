// The two choice controls of the settings rows, bound to a setting: a pop-up
// menu and a segmented picker over the cases of an enumeration, each case
// shown by its own display text and written through the binding when chosen.
// Each call returns the control and a reader that shows the stored value
// again (the pane runs its readers in reload()). GUI thread.
#pragma once

#include "settings/PrefBinding.h"
#include "components/SegmentedPicker.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>
#include <vector>

namespace SettingsChoiceControls {

using Reader = std::function<void()>;

// A pop-up menu sized to its content; its accessible name is the row's title.
template <typename E>
QComboBox* popUp(const std::vector<E>& cases, const std::function<QString(E)>& label, PrefBinding<E> binding,
                 const QString& name, std::vector<Reader>& readers)
{
    auto* menu = new QComboBox;
    menu->setAccessibleName(name);
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const E& value : cases) menu->addItem(label(value));
    auto read = [menu, cases, binding] {
        const auto at = std::find(cases.begin(), cases.end(), binding.value());
        const QSignalBlocker quiet(menu);
        menu->setCurrentIndex(at == cases.end() ? -1 : int(at - cases.begin()));
    };
    QObject::connect(menu, &QComboBox::activated, menu, [cases, binding, read](int index) {
        if (index < 0 || index >= int(cases.size())) return;
        binding.write(cases[std::size_t(index)]);
        read();
    });
    read();
    readers.push_back(read);
    return menu;
}

// A segmented picker, one segment per case.
template <typename E>
SegmentedPicker* segmented(const std::vector<E>& cases, const std::function<QString(E)>& label,
                           PrefBinding<E> binding, const QString& name, std::vector<Reader>& readers)
{
    QStringList titles;
    for (const E& value : cases) titles << label(value);
    auto* picker = new SegmentedPicker(titles);
    picker->setAccessibleName(name);
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto read = [picker, cases, binding] {
        const auto at = std::find(cases.begin(), cases.end(), binding.value());
        picker->setCurrentIndex(at == cases.end() ? 0 : int(at - cases.begin()));
    };
    QObject::connect(picker, &SegmentedPicker::chosen, picker, [cases, binding, read](int index) {
        if (index < 0 || index >= int(cases.size())) return;
        binding.write(cases[std::size_t(index)]);
        read();
    });
    read();
    readers.push_back(read);
    return picker;
}

} // namespace SettingsChoiceControls
