#pragma once
// Waiting for an asset load from a promise routine: polls the handle once per run of posted work
// and completes with its result, none when the load failed (the routine itself never fails for it).

#include <memory>

#include "core/asyncs/Promise.h"
#include "engine/assets/AssetHandle.h"

struct AsyncOperationHandleExt {
    template <class T>
    static Tavo::Core::Asyncs::Promise<std::shared_ptr<T>> Wait(Engine::AssetHandle<T> handle) {
        while (handle.Status() == Engine::AsyncOperationStatus::None)
            co_await Tavo::Core::Asyncs::Promise<>::Yield();
        co_return handle.Result();
    }
};
