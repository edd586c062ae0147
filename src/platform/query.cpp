// query: definitions follow.
#include "query.h"
