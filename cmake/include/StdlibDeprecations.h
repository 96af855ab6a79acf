#pragma once
// Included ahead of every source file of the project (see BrawldenTargets.cmake).
//
// GCC 12's standard library implements std::stable_sort, std::stable_partition
// and std::inplace_merge with its own std::get_temporary_buffer, which C++17
// deprecates; clang reports that deprecation inside the library's header at
// each instantiation from our code. Later releases of the library silence it
// around that one call. This does the same for the one header that holds it:
// the library's text is read once, here, with the deprecation warning off, so
// a deprecated call written in our own code still warns.

#include <version>

#if defined(__clang__) && defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <bits/stl_tempbuf.h>
#pragma clang diagnostic pop
#endif
