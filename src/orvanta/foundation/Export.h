#pragma once

// Marks the classes and functions that make up the library's public face: the library is built
// with every other symbol hidden, so anything a host names must carry it. Internals (the detail
// namespaces) carry it only where public inline code or a public class's base needs them.
#define ORVANTA_EXPORT __attribute__((visibility("default")))
