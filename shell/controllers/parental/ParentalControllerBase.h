#pragma once
// The parental gate as the rest of the game sees it: Show takes the callbacks for a correct
// answer, a wrong answer and a close (each may be empty) and runs the matching one.
// An application controller, bound as ParentalControllerBase.

#include <functional>

#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"

namespace Pigmo::Controllers::Parental {

class ParentalControllerBase : public Engine::Component, public IController {
public:
    using Callback = std::function<void()>;
    void Initialize() override = 0;
    virtual void Show(Callback onCorrectAnswer, Callback onWrongAnswer, Callback onClose) = 0;
};

}  // namespace Pigmo::Controllers::Parental
