// tablebuilder: definitions follow.
#include "tablebuilder.h"
