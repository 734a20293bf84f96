#pragma once
// Playing a timeline director as a promise: PlayAsync starts the director and completes when it
// stops (at its end, by Stop, or when it is disabled or destroyed). The stop handler stays
// subscribed; a later stop completes the finished promise again, which resumes nobody.

#include <memory>

#include "core/asyncs/Promise.h"
#include "engine/animation/PlayableDirector.h"

namespace Tavo::Core::Asyncs {

class PlayableDirectorStoppedPromiseSource
    : public std::enable_shared_from_this<PlayableDirectorStoppedPromiseSource> {
public:
    static std::shared_ptr<PlayableDirectorStoppedPromiseSource> Create(Engine::PlayableDirector* director);
    const Promise<>& promise() const { return _promise; }

private:
    PlayableDirectorStoppedPromiseSource() = default;
    void DirectorOnStopped(Engine::PlayableDirector* director);

    Promise<> _promise = Promise<>::Create();
};

class PlayableDirectorExtension {
public:
    // A null director fails the promise with std::invalid_argument.
    static Promise<> PlayAsync(Engine::PlayableDirector* director);
};

}  // namespace Tavo::Core::Asyncs
