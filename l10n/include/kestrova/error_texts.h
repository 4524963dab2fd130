// What the readers and writers say went wrong, in the user's language.
#pragma once

#include <QString>

namespace kestrova {

// An error's description (what()) in the user's language where it is one of
// the readers' and writers' fixed descriptions; any other, such as one that
// names a number or a file, as it is.
QString ErrorText(const char* what);

}  // namespace kestrova
