#pragma once
// The framework's compile-time platform tests. Read by ordinary ifs, so that the branches of
// every platform are compiled and type-checked on each.

namespace platform {

inline constexpr bool TargetWin32 = false;

}  // namespace platform
