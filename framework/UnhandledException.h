#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace Runtime {
// The default treatment of an exception that escaped a handler: one message to standard error
// and the system log, a modal error dialog naming it, then the application ends with status 1.
void UnhandledException(std::exception_ptr error);

// Runs one event handler; what escapes it gets the default treatment. A handler with a result
// then yields the result's default (False for a Boolean).
template <class Handler> auto Dispatch(Handler&& handler) -> std::invoke_result_t<Handler> {
    try {
        return std::forward<Handler>(handler)();
    } catch (...) {
        UnhandledException(std::current_exception());
    }
    if constexpr (!std::is_void_v<std::invoke_result_t<Handler>>)
        return {};
}
} // namespace Runtime
