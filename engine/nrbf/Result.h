#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace pz::nrbf {

// A value or the text of why there is none. Bad input is reported through this, never thrown.
template <typename T> class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result Fail(std::string error) { return Result(std::in_place_index<1>, std::move(error)); }

    bool IsOk() const { return m_State.index() == 0; }
    explicit operator bool() const { return IsOk(); }

    // The value; only when IsOk().
    const T& Value() const& {
        assert(IsOk() && "Result::Value on a failure");
        return std::get<0>(m_State);
    }
    T& Value() & {
        assert(IsOk() && "Result::Value on a failure");
        return std::get<0>(m_State);
    }
    T Take() {
        assert(IsOk() && "Result::Take on a failure");
        return std::move(std::get<0>(m_State));
    }
    // Why there is no value; empty on success.
    const std::string& Error() const {
        static const std::string none;
        return IsOk() ? none : std::get<1>(m_State);
    }

private:
    template <size_t I, typename A>
    Result(std::in_place_index_t<I> i, A&& a) : m_State(i, std::forward<A>(a)) {}
    std::variant<T, std::string> m_State;
};

} // namespace pz::nrbf
