/*
 * Finds someone to answer a modal request: the process-wide hook first, then the window backend,
 * and failing both a line in the log. The hook and the log share one mutex, held only while they
 * are swapped or copied, so no callback runs under it. The answer travels in the request itself;
 * the returned bool tells only whether somebody took the request.
 */
#include "platform/win/ModalHook.h"

#include <cstdio>
#include <mutex>

#include "platform/win/MessageQueue.h"
#include "platform/win/WindowBackend.h"

namespace qm::platform {

namespace {
std::mutex hookMutex;
ModalHook currentHook;
ModalLog currentLog;

// A message box is described by its own caption and text, since its window is the owner; other
// kinds use the window's text while that window lives. Caption "Save", text "Replace?" and answer
// 7 give: unanswered message box "Save": Replace? -> 7
std::string Describe(const ModalRequest& request) {
    std::string line = std::string("unanswered ") + ModalKindName(request.kind);
    if (request.kind == ModalKind::MessageBox) {
        line += " \"" + request.caption + "\": " + request.text;
    } else if (auto window = request.window.Lock()) {
        line += " \"" + window->Text() + "\"";
    }
    return line + " -> " + std::to_string(request.answer);
}
}  // namespace

const char* ModalKindName(ModalKind kind) {
    switch (kind) {
        case ModalKind::Dialog:
            return "dialog";
        case ModalKind::PropertySheet:
            return "property sheet";
        case ModalKind::MessageBox:
            return "message box";
        case ModalKind::PopupMenu:
            return "popup menu";
        case ModalKind::FontDialog:
            return "font dialog";
        case ModalKind::FileDialog:
            return "file dialog";
    }
    return "modal";
}

bool ModalRequest::Pump(const std::function<bool()>& done, std::uint32_t ms) {
    return MessageQueue::ForCurrentThread()->PumpUntil(done, ms);
}

ModalHook SetModalHook(ModalHook hook) {
    std::lock_guard guard(hookMutex);
    // After the swap the parameter holds the former hook, ready to be returned and later restored.
    std::swap(currentHook, hook);
    return hook;
}

ModalLog SetModalLog(ModalLog log) {
    std::lock_guard guard(hookMutex);
    std::swap(currentLog, log);
    return log;
}

bool RunModalHook(ModalRequest& request) {
    ModalHook hook;
    ModalLog log;
    {
        std::lock_guard guard(hookMutex);
        // The copies stay callable even if another thread replaces the hook or the log meanwhile.
        hook = currentHook;
        log = currentLog;
    }
    if (hook) {
        hook(request);  // outside the lock: the hook may open modal windows itself
        return true;
    }
    if (auto backend = GetWindowBackend(); backend && backend->RunModal(request)) {
        return true;
    }
    std::string line = Describe(request);
    if (log) {
        log(line);
    } else {
        std::fprintf(stderr, "quillmark: %s\n", line.c_str());
    }
    return false;
}

}  // namespace qm::platform
