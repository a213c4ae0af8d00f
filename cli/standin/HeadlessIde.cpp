#include "cli/standin/HeadlessIde.h"

#include <chrono>

#include "host/api/ViewEndedMessage.h"
#include "platform/com/ClassFactory.h"
#include "platform/dynlib/DynLib.h"
#include "platform/registry/RegistryText.h"
#include "platform/thread/Thread.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"

namespace qm::cli {

using namespace platform;

HeadlessIde::HeadlessIde()
    : ide_(ComObject<host::IApplication>::Make<host::standin::Application>()) {
    ide_->Show();
    // The hook keeps `this`, which stays valid because the class cannot be copied and the
    // destructor removes the hook.
    hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest& request) {
        if (request.kind != ModalKind::PopupMenu || request.menu == nullptr) {
            return;  // the default answer
        }
        for (const auto& item : request.menu->Items()) {
            // An empty choice matches nothing, so the popup gets its default answer; separators
            // are skipped whatever their text.
            if (!choice_.empty() && (item.flags & MF_SEPARATOR) == 0 && item.text == choice_) {
                request.answer = static_cast<int>(item.id);
                offered_ = true;
            }
        }
    });
}

// Unloads first, so a popup during the unload still meets the hook. Left to member order, choice_
// and the hook would go before the loader.
HeadlessIde::~HeadlessIde() {
    Unload();
    hook_.reset();
}

Status HeadlessIde::LoadAddIn(const std::string& module) {
    StatusOr<Library> library = LoadModule(module, kSelfRegisteringServerExports);
    if (!library) {
        return library.status();
    }
    auto registerServer = library->Function<HRESULT (*)()>("DllRegisterServer");
    if (registerServer == nullptr || FAILED(registerServer())) {
        return Status::Error(module + ": the module does not register itself");
    }
    // The second half of the registration: DllRegisterServer covers the module, this entry puts it
    // in the IDE's add-in list. Both come before Load.
    RegSetText(HKEY_CURRENT_USER, std::string(host::standin::kIdeAddInsKey) + "\\" + kAddInProgId,
               nullptr, "1");
    loader_ = std::make_unique<host::standin::AddInLoader>(*ide_);
    QM_RETURN_IF_ERROR(loader_->Load(kAddInProgId));
    // Load can succeed although the add-in refused to connect, so the entry it added last is
    // checked too.
    if (!loader_->AddIns().back().connected) {
        return Status::Error(module + ": the add-in refused the connection");
    }
    return {};
}

// The popup opens during the click, so the choice is stored before it, and offered_ is cleared so
// that an earlier run's answer does not count.
HRESULT HeadlessIde::Run(std::u16string_view command, const std::string& choice) {
    choice_ = choice;
    offered_ = false;
    return ide_->ClickToolbarButton(command);
}

// Starts the command, then dispatches messages until the end message reaches the main window; its
// wParam is the result.
std::optional<std::uint32_t> HeadlessIde::View(const std::string& choice,
                                               const std::function<void()>& tick) {
    if (Run(u"QuillmarkCommandMethod", choice) != S_OK) {
        return std::nullopt;
    }
    // The add-in announces the listing's end to the main window; other
    // messages for this thread's windows go their way meanwhile.
    auto queue = MessageQueue::ForCurrentThread();
    HWND main = ide_->Frame().main->Handle();
    using Clock = std::chrono::steady_clock;
    const auto tickTime = std::chrono::milliseconds(kTickMs);
    Clock::time_point nextTick = Clock::now() + tickTime;
    for (;;) {
        std::uint32_t wait = kInfinite;
        if (tick) {
            // Also while other messages keep coming.
            const Clock::time_point now = Clock::now();
            // The next tick is counted from now, so missed ticks are not made up: a loop held up
            // for 350 ms calls tick once, not three times.
            if (now >= nextTick) {
                tick();
                nextTick = now + tickTime;
            }
            // Waits only for the rest of the interval: a message handled 40 ms after a tick leaves
            // 60. Rounding up keeps the wait from ending just before the tick is due.
            wait = static_cast<std::uint32_t>(
                std::chrono::ceil<std::chrono::milliseconds>(nextTick - now).count());
        }
        Message message;
        // With a tick, an empty return means the wait ran out, and the loop goes on to call it.
        // Without one the wait has no limit, so there is nothing more to wait for.
        if (!queue->Get(message, wait)) {
            if (!tick) {
                return std::nullopt;
            }
            continue;
        }
        if (message.message == host::kViewEndedMessage && message.window == main) {
            return static_cast<std::uint32_t>(message.wParam);
        }
        DispatchMessage(message);
    }
}

// May be called again, as the destructor does after an explicit Unload; the second call finds no
// loader.
void HeadlessIde::Unload() {
    if (loader_) {
        loader_->UnloadAll();
        loader_.reset();
    }
}

std::vector<std::string> HeadlessIde::MacroPane() const {
    return ide_->Panes().Lines(host::standin::OutputPanes::kMacro);
}

void HeadlessIde::StreamMacroPane(host::standin::OutputPanes::Stream stream) {
    ide_->Panes().StreamTo(host::standin::OutputPanes::kMacro, std::move(stream));
}

std::string HeadlessIde::TakeMacroText() {
    return ide_->Panes().TakeText(host::standin::OutputPanes::kMacro);
}

}  // namespace qm::cli
