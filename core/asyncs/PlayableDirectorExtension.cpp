/*
 * Turns a director's stopped event into a promise that the PlayAsync coroutine waits on, through a
 * small shared source object.
 */
#include "core/asyncs/PlayableDirectorExtension.h"

#include <stdexcept>

namespace Tavo::Core::Asyncs {

std::shared_ptr<PlayableDirectorStoppedPromiseSource> PlayableDirectorStoppedPromiseSource::Create(
    Engine::PlayableDirector* director) {
    // The constructor is private, so make_shared could not call it.
    auto source =
        std::shared_ptr<PlayableDirectorStoppedPromiseSource>(new PlayableDirectorStoppedPromiseSource());
    // The captured shared pointer keeps the source and its promise alive while the event holds
    // this handler.
    director->stopped().Subscribe([source](Engine::PlayableDirector* d) { source->DirectorOnStopped(d); });
    return source;
}

void PlayableDirectorStoppedPromiseSource::DirectorOnStopped(Engine::PlayableDirector*) {
    _promise.SetResult();
}

Promise<> PlayableDirectorExtension::PlayAsync(Engine::PlayableDirector* director) {
    if (!director) throw std::invalid_argument("PlayableDirectorExtension.PlayAsync: director is null");
    auto source = PlayableDirectorStoppedPromiseSource::Create(director);
    // Play follows the subscription so that a stop raised during this call still completes the
    // promise.
    director->Play();
    co_await source->promise();
}

}  // namespace Tavo::Core::Asyncs
