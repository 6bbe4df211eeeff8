#include "online/online_notice.h"

#include <utility>

#include "platform/engine.h"
#include "playscreen/play_context.h"

namespace {

// Before the table, its veil and the connecting screen's swords.
constexpr float kDepth = -20;

}  // namespace

OnlineNotice::OnlineNotice(PlayContext& game) : root_(game.engine().root(), "OnlineNotice") {
    root_->localPosition = {0, 0, kDepth};
    dialog_ = std::make_unique<ui::DialogBox>(game, *root_);
    // Retry as soon as the box has gone: the player asked to go on.
    dialog_->okDelay = 0.3f;
    dialog_->onOk = [this](const std::string&) {
        if (auto retry = std::exchange(retry_, nullptr)) retry();
        back_ = nullptr;
    };
    dialog_->onCancel = [this](const std::string&) {
        if (auto back = std::exchange(back_, nullptr)) back();
        retry_ = nullptr;
    };
}

OnlineNotice::~OnlineNotice() = default;

void OnlineNotice::Show(const std::string& id, std::function<void()> retry,
                        std::function<void()> back) {
    retry_ = std::move(retry);
    back_ = std::move(back);
    if (dialog_->NowShowing) return;  // the plate already up now answers for this
    dialog_->DialogID = id;
    dialog_->ShowDialog(0);
}
