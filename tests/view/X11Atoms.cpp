#include "X11Atoms.h"

// Before main, hence before the framework connects to the display.
namespace
{
const bool atomsInterned = (view_testing::internWindowManagerAtoms(), true);
} // namespace
