/*
 * Defines the "liramond" logging category that the header declares.
 */
#include "framework/Logging.h"

Q_LOGGING_CATEGORY(LIRAMOND_LOG, "liramond")
