#include "platform/signal/SignalCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

namespace qm::platform {

namespace {

enum class Kind { kFile, kTree, kCall };

// A slot is written while it is kFilling, read by the handler only while
// it is kReady: the handler never sees half a path.
enum SlotState : int { kFree, kFilling, kReady };

struct Slot {
    std::atomic<int> state{kFree};
    Kind kind = Kind::kFile;
    void (*undo)() = nullptr;
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSlots = 32;
Slot gSlots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction gPrevious[std::size(kSignals)];
std::atomic<int> gCleaning{0};

// Removes what `folder` (open) holds, `depth` levels deep at most, with
// the system calls alone (opendir allocates).
void EmptyFolder(int folder, int depth) {
    alignas(dirent64) char buffer[2048];
    for (;;) {
        const ssize_t got = ::getdents64(folder, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
                continue;
            }
            if (::unlinkat(folder, name, 0) == 0 || errno != EISDIR || depth == 0) {
                continue;
            }
            const int inner =
                ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                EmptyFolder(inner, depth - 1);
                ::close(inner);
            }
            ::unlinkat(folder, name, AT_REMOVEDIR);
        }
    }
}

void RemoveTreeNow(const char* path) {
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        EmptyFolder(folder, 4);
        ::close(folder);
    }
    ::rmdir(path);
}

// Calls first (a terminal comes back before anything slow), then files,
// then folders (a file registered inside one goes before it).
void UndoAll() {
    for (Kind kind : {Kind::kCall, Kind::kFile, Kind::kTree}) {
        for (Slot& slot : gSlots) {
            if (slot.state.load(std::memory_order_acquire) != kReady || slot.kind != kind) {
                continue;
            }
            switch (kind) {
                case Kind::kCall:
                    slot.undo();
                    break;
                case Kind::kFile:
                    ::unlink(slot.path);
                    break;
                case Kind::kTree:
                    RemoveTreeNow(slot.path);
                    break;
            }
        }
    }
}

void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    if (gCleaning.exchange(1) == 0) {  // once, when signals come in on several threads
        UndoAll();
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal) {
            ::sigaction(signal, &gPrevious[i], nullptr);
        }
    }
    // Blocked while this runs: delivered to the action before ours as it
    // returns.
    ::raise(signal);
    errno = savedErrno;
}

void InstallOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        ::sigemptyset(&action.sa_mask);
        for (int signal : kSignals) {
            ::sigaddset(&action.sa_mask, signal);  // one cleanup, not one inside another
        }
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction before {};
            if (::sigaction(kSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
                continue;  // e.g. SIGHUP under nohup, SIGINT of a background job
            }
            ::sigaction(kSignals[i], &action, &gPrevious[i]);
        }
    });
}

int Take(Kind kind, std::string_view path, void (*undo)()) {
    if (path.size() >= PATH_MAX || (kind != Kind::kCall && path.empty())) {
        return -1;
    }
    InstallOnce();
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!gSlots[i].state.compare_exchange_strong(expected, kFilling)) {
            continue;
        }
        Slot& slot = gSlots[i];
        slot.kind = kind;
        slot.undo = undo;
        path.copy(slot.path, path.size());
        slot.path[path.size()] = '\0';
        slot.state.store(kReady, std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

SignalCleanup SignalCleanup::RemoveFile(std::string_view path) {
    return SignalCleanup(Take(Kind::kFile, path, nullptr));
}

SignalCleanup SignalCleanup::RemoveTree(std::string_view path) {
    return SignalCleanup(Take(Kind::kTree, path, nullptr));
}

SignalCleanup SignalCleanup::Call(void (*undo)()) {
    return SignalCleanup(undo == nullptr ? -1 : Take(Kind::kCall, {}, undo));
}

SignalCleanup::SignalCleanup(SignalCleanup&& other) noexcept : slot_(other.slot_) {
    other.slot_ = -1;
}

SignalCleanup& SignalCleanup::operator=(SignalCleanup&& other) noexcept {
    if (this != &other) {
        Reset();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

SignalCleanup::~SignalCleanup() {
    Reset();
}

void SignalCleanup::Reset() {
    if (slot_ >= 0) {
        gSlots[slot_].state.store(kFree, std::memory_order_release);
        slot_ = -1;
    }
}

}  // namespace qm::platform
