#pragma once
// The interface of the application controllers: the installer calls Initialize on each, in its
// registration order, before its first frame.

namespace Pigmo::Controllers {

class IController {
public:
    virtual ~IController() = default;
    virtual void Initialize() = 0;
};

}  // namespace Pigmo::Controllers
