// Shared set-up of the tags tests: a private data folder for the shared tag
// registry, and skipping where the file system refuses user attributes.
#pragma once

#include "support/TestSupport.h"

#include "Platform/FileAttributes.h"

#include <gtest/gtest.h>

#define SKIP_WITHOUT_USER_ATTRIBUTES(folder)                                         \
    do {                                                                             \
        if (!FileAttributes::acceptsUserAttributes((folder).path()))                 \
            GTEST_SKIP() << "the file system refuses user extended attributes";      \
    } while (0)
