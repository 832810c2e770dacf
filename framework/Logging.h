#pragma once

#include <QLoggingCategory>

// The program's own category ("liramond") for failures that change nothing the user sees but
// that someone looking into a fault should find: a cache that could not be refreshed, an address
// that no handler opened. Silence it with QT_LOGGING_RULES="liramond.warning=false".
Q_DECLARE_LOGGING_CATEGORY(LIRAMOND_LOG)
