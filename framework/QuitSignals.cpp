#include "framework/QuitSignals.h"

#include "framework/Logging.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};
int g_watchdogPipe[2] = {-1, -1};
volatile sig_atomic_t g_pendingSignal = 0;

constexpr char kArm = 'a';
constexpr char kStandDown = 'd';
constexpr char kStop = 's';

void Send(int fd, char byte) {
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

// Only async-signal-safe work here: bytes into the pipes, never blocking (a full pipe already
// holds a pending request), or the end of the process.
void OnSignal(int signal) {
    if (g_pendingSignal != 0)
        ::_exit(128 + g_pendingSignal);
    g_pendingSignal = signal;
    Send(g_signalPipe[1], 1);
    Send(g_watchdogPipe[1], kArm);
}

char Next(int fd, int timeoutMs) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0)
        return 0;
    char byte = kStop;
    return ::read(fd, &byte, 1) == 1 ? byte : kStop;
}

void Watch() {
    // The signals go to the other threads; a poll here must not end early.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&quitSignals, signal);
    pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    for (;;) {
        char command = Next(g_watchdogPipe[0], -1);
        if (command == kStop)
            return;
        if (command != kArm)
            continue;
        command = Next(g_watchdogPipe[0], QuitSignals::kGraceMs);
        if (command == kStop)
            return;
        if (command == 0) {
            static const char message[] = "The quit request did not finish in time; ending now.\n";
            [[maybe_unused]] const auto written = ::write(2, message, sizeof message - 1);
            std::_Exit(128 + g_pendingSignal);
        }
    }
}
} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuitRequest)
    : m_onQuitRequest(std::move(onQuitRequest)) {
    // Without both pipes the signals keep their default action: they end the program unsaved.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        qCWarning(LIRAMOND_LOG) << "Quit signals are not handled: no signal pipe:"
                                << std::strerror(errno);
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_watchdogPipe) != 0) {
        qCWarning(LIRAMOND_LOG) << "Quit signals are not handled: no watchdog pipe:"
                                << std::strerror(errno);
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    m_watchdog = std::thread(Watch);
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
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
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
}

void QuitSignals::QuitDone() {
    if (g_pendingSignal == 0)
        return;
    Send(g_watchdogPipe[1], kStandDown);
    g_pendingSignal = 0;
}
