// transaction: definitions follow.
#include "transaction.h"
