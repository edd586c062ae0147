// datasession: definitions follow.
#include "datasession.h"
