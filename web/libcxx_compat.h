#pragma once
// What the C++ library of Debian's Emscripten (3.1.6) lacks of C++20 and the game's code uses,
// filled in from the compiler's built-ins. Included ahead of every file of the browser build.
#ifdef __cplusplus
#include <version>
#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
}
#endif
#if !defined(__cpp_lib_atomic_ref)
#include <atomic>
namespace std {
// Loads and stores of a plain object as atomic ones, all sequentially consistent.
template <class T>
class atomic_ref {
public:
    explicit atomic_ref(T& object) noexcept : object_(&object) {}
    T load(memory_order = memory_order_seq_cst) const noexcept { return __atomic_load_n(object_, __ATOMIC_SEQ_CST); }
    void store(T value, memory_order = memory_order_seq_cst) const noexcept
    {
        __atomic_store_n(object_, value, __ATOMIC_SEQ_CST);
    }

private:
    T* object_;
};
}
#endif
#endif
