// Keeps the end of a verb that ran under a GUI application from reading every
// font configuration file of the system for nothing.
#pragma once

// Qt's font-configuration database destroys fontconfig's current
// configuration as the GUI application goes, and asking fontconfig for it
// loads it first when nothing has yet: a verb that drew no text paid a whole
// parse of the system's font configuration (about 5 ms, a third of its start
// and end) on its way out. Made after the GUI application and so destroyed
// before it, this hands fontconfig an empty configuration to destroy instead;
// one loaded by text a verb drew is released the same way.
class FontConfigAtExit {
public:
    FontConfigAtExit() = default;
    ~FontConfigAtExit();
    FontConfigAtExit(const FontConfigAtExit&) = delete;
    FontConfigAtExit& operator=(const FontConfigAtExit&) = delete;
};
