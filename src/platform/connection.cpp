// connection: definitions follow.
#include "connection.h"
