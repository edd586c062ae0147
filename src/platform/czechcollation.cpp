// czechcollation: definitions follow.
#include "czechcollation.h"
