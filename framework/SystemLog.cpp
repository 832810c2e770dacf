/*
 * Sends debug messages to a replaceable function-local sink, or to syslog as user notices while
 * the sink is empty.
 */
#include "framework/SystemLog.h"

#include <syslog.h>

namespace {
std::function<void(const QString&)>& Sink() {
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

namespace System {

void DebugLog(const QString& message) {
    if (Sink()) {
        Sink()(message);
        return;
    }
    // "%s" keeps a '%' in the message from being read as a format.
    syslog(LOG_USER | LOG_NOTICE, "%s", message.toUtf8().constData());
}

void SetDebugLogSink(std::function<void(const QString&)> sink) {
    Sink() = std::move(sink);
}

} // namespace System
