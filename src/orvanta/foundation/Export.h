#pragma once

// Marks the classes and functions that make up the library's public face: the library is built
// with every other symbol hidden, so anything a host names must carry it. Internals (the detail
// namespaces) never do.
#define ORVANTA_EXPORT __attribute__((visibility("default")))
