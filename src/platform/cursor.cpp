// cursor: definitions follow.
#include "cursor.h"
