// record: definitions follow.
#include "record.h"
