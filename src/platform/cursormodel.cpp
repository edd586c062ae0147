// cursormodel: definitions follow.
#include "cursormodel.h"
