#pragma once

#include <cstdint>

namespace Pigmo::UI::LoadingScreens {

// Stored as an integer in configurations; unknown values survive reading.
enum class LoadingScreenType : int32_t { Default = 0 };

}  // namespace Pigmo::UI::LoadingScreens
