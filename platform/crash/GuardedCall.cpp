#include "platform/crash/GuardedCall.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "platform/crash/PassSignalOn.h"

namespace qm::platform {
namespace {

constexpr int kTimerSignal = SIGALRM;
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kFaultCount = sizeof kFaults / sizeof kFaults[0];

sigjmp_buf gJump;
std::atomic<pid_t> gRunner{0};
std::atomic<bool> gArmed{false};
struct sigaction gPreviousFault[kFaultCount];

void JumpOut(int result) {
    gArmed = false;
    ::siglongjmp(gJump, result);
}

void OnTimeLimit(int, siginfo_t*, void*) {
    if (!gArmed.load()) {
        return;
    }
    const pid_t runner = gRunner.load();
    if (::gettid() != runner) {
        // The process-wide alarm of the fallback reached another thread.
        ::syscall(SYS_tgkill, ::getpid(), runner, kTimerSignal);
        return;
    }
    JumpOut(static_cast<int>(GuardedResult::kTimedOut));
}

void OnFault(int signal, siginfo_t* info, void* ucontext) {
    if (gArmed.load() && ::gettid() == gRunner.load()) {
        JumpOut(static_cast<int>(GuardedResult::kFaulted));
    }
    const struct sigaction* previous = nullptr;
    for (int i = 0; i < kFaultCount; ++i) {
        if (kFaults[i] == signal) {
            previous = &gPreviousFault[i];
        }
    }
    PassSignalOn(previous, signal, info, ucontext);
}

// A kernel timer that signals one thread; made by system calls, since the
// C library's timer_create may allocate. Without one, alarm() (to the whole
// process; the handler passes it on to the runner).
class ThreadTimer {
public:
    explicit ThreadTimer(pid_t thread) {
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = kTimerSignal;
        event._sigev_un._tid = thread;
        int id = -1;
        if (::syscall(SYS_timer_create, CLOCK_MONOTONIC, &event, &id) == 0) {
            id_ = id;
        }
    }
    ~ThreadTimer() {
        Disarm();
        if (id_ >= 0) {
            ::syscall(SYS_timer_delete, id_);
        }
    }
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    void Arm(unsigned milliseconds) {
        if (id_ < 0) {
            ::alarm((milliseconds + 999) / 1000);
            return;
        }
        itimerspec when{};
        when.it_value.tv_sec = milliseconds / 1000;
        when.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
        ::syscall(SYS_timer_settime, id_, 0, &when, nullptr);
    }
    void Disarm() {
        if (id_ < 0) {
            ::alarm(0);
            return;
        }
        itimerspec never{};
        ::syscall(SYS_timer_settime, id_, 0, &never, nullptr);
    }

private:
    int id_ = -1;
};

// Its own frame, so that the jump target lives exactly as long as the work.
__attribute__((noinline)) GuardedResult RunJumpable(ThreadTimer& timer, unsigned milliseconds,
                                                    GuardedWork work, void* context) {
    if (int cut = sigsetjmp(gJump, 1); cut != 0) {
        return static_cast<GuardedResult>(cut);
    }
    gArmed = true;
    timer.Arm(milliseconds);
    work(context);
    gArmed = false;
    timer.Disarm();
    return GuardedResult::kFinished;
}

}  // namespace

GuardedResult RunGuarded(unsigned milliseconds, GuardedWork work, void* context) {
    struct sigaction action {};
    action.sa_sigaction = OnTimeLimit;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);  // nothing else runs between the signal and the jump
    struct sigaction previousTimer {};
    if (::sigaction(kTimerSignal, &action, &previousTimer) != 0) {
        work(context);
        return GuardedResult::kFinished;
    }
    action.sa_sigaction = OnFault;
    for (int i = 0; i < kFaultCount; ++i) {
        ::sigaction(kFaults[i], &action, &gPreviousFault[i]);
    }
    gRunner = ::gettid();
    // Inside a fault handler its own signal is blocked; a fault of the work
    // while blocked would end the process on the spot.
    sigset_t open;
    sigemptyset(&open);
    sigaddset(&open, kTimerSignal);
    for (int signal : kFaults) {
        sigaddset(&open, signal);
    }
    sigset_t before;
    ::sigprocmask(SIG_UNBLOCK, &open, &before);
    GuardedResult result = GuardedResult::kFinished;
    {
        ThreadTimer timer(gRunner.load());
        result = RunJumpable(timer, milliseconds, work, context);
    }
    gArmed = false;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    for (int i = 0; i < kFaultCount; ++i) {
        ::sigaction(kFaults[i], &gPreviousFault[i], nullptr);
    }
    ::sigaction(kTimerSignal, &previousTimer, nullptr);
    gRunner = 0;
    return result;
}

}  // namespace qm::platform
