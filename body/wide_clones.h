#pragma once
// VX_WIDE_CLONES before a function built from these files has it built three
// times on x86-64 Linux (for AVX-512, for AVX and for the baseline set), the
// loader taking the widest the processor has. The clones do the same
// operations in the same order on every value, and the files are built
// without fused multiply-adds, so that the results agree to the bit on any
// processor: the wider registers only take more of the independent square
// roots, products and quotients of a loop at once.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define VX_WIDE_CLONES [[gnu::target_clones("avx512f", "avx", "default")]]
#else
#define VX_WIDE_CLONES
#endif
