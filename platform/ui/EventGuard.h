#pragma once
// The one guard every event handler runs in.
//
// Guard(fn) runs fn. The silent abort (vemo::AbortException, what MsgBoxAbort
// and the dataset handlers raise) ends the action quietly; any other exception
// goes to the application-wide exception handler. Nothing leaves the guard,
// so no exception crosses a Qt frame.
//
// The application-wide handler is a hook that the main program fills in. Until
// then (and in tests) the default shows the exception's message in the plain
// message dialog.

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vemo {

using ApplicationExceptionHandler = std::function<void(const std::exception_ptr&)>;

// Installs the application-wide handler; nullptr restores the default. Returns
// the handler that was installed before.
ApplicationExceptionHandler SetApplicationExceptionHandler(ApplicationExceptionHandler handler);

// Hands an exception to the application-wide handler (never throws).
void HandleException(const std::exception_ptr& error);

// The text of an exception: the message of a vemo::Exception, what() of a
// std::exception, a fixed text for anything else.
QString ExceptionMessage(const std::exception_ptr& error);

void Guard(const std::function<void()>& fn);

namespace detail {

template <typename F, typename Tuple, typename Seq>
struct InvocablePrefix;

template <typename F, typename Tuple, std::size_t... I>
struct InvocablePrefix<F, Tuple, std::index_sequence<I...>>
    : std::is_invocable<F&, std::tuple_element_t<I, Tuple>...> {};

// Calls f with the longest leading part of args that it accepts, the way Qt
// lets a slot take fewer arguments than its signal.
template <std::size_t N, typename F, typename Tuple>
void callWithPrefix(F& f, Tuple& args)
{
    if constexpr (InvocablePrefix<F, Tuple, std::make_index_sequence<N>>::value) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            f(std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler accepts none of the signal's arguments");
        callWithPrefix<N - 1>(f, args);
    }
}

} // namespace detail

// Connects a signal to a handler that runs inside the guard. The handler may
// take the signal's arguments or any leading part of them.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) mutable {
        Guard([&] {
            auto tuple = std::forward_as_tuple(args...);
            detail::callWithPrefix<sizeof...(args)>(handler, tuple);
        });
    });
}

} // namespace vemo
