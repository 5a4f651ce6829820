// The dialogs behind the side buttons of the footing section editor. None is built yet: every
// button opens nothing.
#include "sections/ui/dlgbasesection.h"

CBaseSectionSubDialogs FootingSectionSubDialogs() { return {}; }
