#pragma once
// <windows.h> as the Windows host and game take it: the wide-character API (UNICODE), without
// the parts none of them use (WIN32_LEAN_AND_MEAN), and without the min and max macros that
// would stand in for std::min and std::max (NOMINMAX).
#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
