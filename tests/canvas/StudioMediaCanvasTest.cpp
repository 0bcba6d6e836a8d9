#include "canvas/StudioMediaCanvas.h"
#include "studiowindow/StudioWindowRig.h"

#include <gtest/gtest.h>

TEST(StudioMediaCanvas, Builds)
{
    StudioWindowRig rig;
    StudioMediaCanvas canvas(*rig.context);
    canvas.refresh();
}
