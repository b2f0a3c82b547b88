/*
** Overloaded{lambdas...}: one visitor for std::visit made of a lambda per
** alternative. The deduction guide is spelled out for compilers that do not
** deduce an aggregate's template arguments by themselves (clang before 17).
*/
#pragma once

namespace lumeno {

template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace lumeno
