#pragma once

#include <QString>
#include <functional>

namespace System {
// One entry of the system log per message.
void DebugLog(const QString& message);
// Tests send the entries elsewhere; an empty sink restores the system log.
void SetDebugLogSink(std::function<void(const QString&)> sink);
} // namespace System
