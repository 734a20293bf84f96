#pragma once
// For changes whose screen damage is reported by hand (Rendering::AddDamage): transform changes made
// inside an UncountedChanges scope, and MarkUncountedChange, bump only Transform::ChangeStamp(), not
// the per-layer stamps that make the next composite a whole-screen one.

namespace Engine {

class UncountedChanges {
public:
    UncountedChanges();
    ~UncountedChanges();
    UncountedChanges(const UncountedChanges&) = delete;
    UncountedChanges& operator=(const UncountedChanges&) = delete;
};

void MarkUncountedChange();

}  // namespace Engine
