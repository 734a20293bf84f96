#include "core/disposables/Disposables.h"

#include <algorithm>

namespace Tavo::Core {

void Disposables::AddDisposable(std::shared_ptr<IDisposable> item) {
    if (!item || std::find(disposables.begin(), disposables.end(), item) != disposables.end()) return;
    disposables.push_back(std::move(item));
}

void Disposables::Dispose() {
    // Swapped out first: a member that adds to the group while disposing joins the next round.
    auto members = std::exchange(disposables, {});
    for (auto& d : members) d->Dispose();
}

void DisposeInstance::Dispose() {
    disposed.Raise(*this);
    disposed.Clear();
}

}  // namespace Tavo::Core
