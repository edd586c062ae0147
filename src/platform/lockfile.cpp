// lockfile: definitions follow.
#include "lockfile.h"
