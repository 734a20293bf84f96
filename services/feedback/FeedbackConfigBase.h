#pragma once
// Feedback channels: configuration assets that deliver a grown-up's message, with a copy of the
// child's saved data attached, to the publisher. Send's task resumes on the main thread and ends
// true when the feedback was delivered; a channel never fails its task: every failure is logged
// (without the message, the address or the dump) and answered false.

#include <string>

#include "engine/assets/Asset.h"
#include "engine/tasks/Task.h"
#include "services/storage/DumpModel.h"

namespace Tavo::Users::UserSaves {

struct FeedbackArgs {
    std::string mail;
    std::string subject;
    std::string body;
    std::string comment;
    Tavo::Storage::DumpFileAttachment attachment;
};

class FeedbackConfigBase : public Engine::Asset {
public:
    virtual Engine::Task<bool> Send(FeedbackArgs args) = 0;
};

}  // namespace Tavo::Users::UserSaves
