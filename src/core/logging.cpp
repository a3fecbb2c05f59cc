#include "core/logging.h"

// Debug messages stay off unless QT_LOGGING_RULES asks for them.
Q_LOGGING_CATEGORY(lcDb, "brevanta.db", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "brevanta.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReport, "brevanta.report", QtInfoMsg)
