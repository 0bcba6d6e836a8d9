// The application reaches the string table under its components, beside the
// other shared UI helpers; the table itself lives in the core library, so
// that furrow words its texts the same way.
#pragma once

#include "Platform/StringTable.h"
