#include "framework/QuitSignals.h"

#include "framework/Logging.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// Shared by the signal handler (on any thread), the watchdog and the main thread: only
// lock-free atomics are safe in all three.
static_assert(std::atomic<int>::is_always_lock_free);
int g_signalPipe[2] = {-1, -1};
int g_watchdogPipe[2] = {-1, -1};
std::atomic<int> g_pendingSignal{0};
// The status the process ends with once no hold is under way; 0 while it goes on.
std::atomic<int> g_endStatus{0};
std::atomic<int> g_holds{0};

constexpr char kArm = 'a';
constexpr char kStandDown = 'd';
constexpr char kStop = 's';

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

void Send(int fd, char byte) {
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

void Say(const char* message) {
    [[maybe_unused]] const auto written = ::write(2, message, std::strlen(message));
}

// Ends the process with the status now, or, while a hold is under way, as soon as it ends.
// Async-signal-safe. The store comes before the look at the holds, and a hold's end drops the
// count before it looks at the status, so one side always sees the other.
void EndUnlessHeld(int status) {
    int none = 0;
    g_endStatus.compare_exchange_strong(none, status);
    if (g_holds.load() == 0)
        ::_exit(g_endStatus.load());
}

// Only async-signal-safe work here: bytes into the pipes, never blocking (a full pipe already
// holds a pending request), or the end of the process.
void OnSignal(int signal) {
    const int savedErrno = errno;
    int earlier = 0;
    if (g_pendingSignal.compare_exchange_strong(earlier, signal)) {
        Send(g_signalPipe[1], 1);
        Send(g_watchdogPipe[1], kArm);
    } else {
        EndUnlessHeld(128 + signal);
    }
    errno = savedErrno;
}

// The next command, or 0 once the deadline has passed (none: wait for ever).
char Next(int fd, std::optional<Clock::time_point> deadline) {
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            timeoutMs = static_cast<int>(std::max<decltype(left)>(left, 0));
        }
        pollfd ready{fd, POLLIN, 0};
        const int count = ::poll(&ready, 1, timeoutMs);
        if (count < 0 && errno == EINTR)
            continue; // with the time that remains
        if (count == 0)
            return 0;
        if (count < 0)
            return kStop;
        char byte = 0;
        const ssize_t size = ::read(fd, &byte, 1);
        if (size == 1)
            return byte;
        if (size < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return kStop; // the pipe is gone
    }
}

void Watch(int graceMs) {
    std::optional<Clock::time_point> deadline;
    bool graceOver = false;
    for (;;) {
        switch (Next(g_watchdogPipe[0], deadline)) {
        case kStop:
            return;
        case kArm:
            deadline = Clock::now() + std::chrono::milliseconds(graceMs);
            graceOver = false;
            break;
        case kStandDown:
            deadline.reset();
            break;
        case 0: {
            const int status = 128 + g_pendingSignal.load();
            if (graceOver) {
                Say("The work under way did not finish in time; ending now.\n");
                std::_Exit(status);
            }
            graceOver = true;
            Say(g_holds.load() != 0 ? "The quit request did not finish in time; ending once "
                                      "the work under way is done.\n"
                                    : "The quit request did not finish in time; ending now.\n");
            EndUnlessHeld(status);
            // From now, not from the signal: a process stopped (SIGSTOP) past both bounds
            // still lets the work under way finish once it runs again.
            deadline = Clock::now() + std::chrono::milliseconds(QuitSignals::kHoldMs);
            break;
        }
        default:
            break;
        }
    }
}

sigset_t QuitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kQuitSignals)
        sigaddset(&set, signal);
    return set;
}
} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuitRequest, int graceMs)
    : m_onQuitRequest(std::move(onQuitRequest)) {
    // Without both pipes the signals keep their default action: they end the program unsaved.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        const int code = errno;
        qCWarning(LIRAMOND_LOG) << "Quit signals are not handled: no signal pipe:"
                                << std::strerror(code);
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_watchdogPipe) != 0) {
        const int code = errno;
        qCWarning(LIRAMOND_LOG) << "Quit signals are not handled: no watchdog pipe:"
                                << std::strerror(code);
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    // The watchdog takes none of the signals, from its first instruction on: they go to the
    // other threads, and its waits must not end early.
    const sigset_t quitSignals = QuitSignalSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
    m_watchdog = std::thread(Watch, graceMs);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto bytesRead = ::read(g_signalPipe[0], &byte, 1);
        m_onQuitRequest();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals)
        sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    for (int signal : kQuitSignals)
        std::signal(signal, SIG_DFL);
    if (m_watchdog.joinable()) {
        Send(g_watchdogPipe[1], kStop);
        m_watchdog.join();
    }
    delete m_notifier;
    for (int* pipe : {g_signalPipe, g_watchdogPipe}) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        pipe[0] = pipe[1] = -1;
    }
    g_pendingSignal = 0;
    g_endStatus = 0;
}

void QuitSignals::QuitDone() {
    if (g_pendingSignal.load() == 0)
        return;
    // Stood down first: a signal from here on is a second one and ends the process, which is
    // ending anyway.
    Send(g_watchdogPipe[1], kStandDown);
    g_pendingSignal.exchange(0);
    g_endStatus.exchange(0);
}

bool QuitSignals::Pending() {
    return g_pendingSignal.load(std::memory_order_relaxed) != 0;
}

QuitSignals::Hold::Hold() {
    ++g_holds;
}

QuitSignals::Hold::~Hold() {
    if (--g_holds == 0 && g_endStatus.load() != 0)
        ::_exit(g_endStatus.load());
}
