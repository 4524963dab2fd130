// What the window's messages share: the program's name as their caption, and
// paths and errors as the messages show them.
#pragma once

#include <QString>
#include <exception>

namespace kestrova {

inline constexpr char kAppTitle[] = "Kestrova";  // no-tr: the program's name

// A path as the messages show it: in the language's own quotation marks.
QString Quoted(const QString& path);
// An error's description for a message, without its closing full stop.
QString Described(const std::exception& error);

}  // namespace kestrova
