#pragma once

#include <QString>

namespace platform {

// "A (*.zip)|*.zip|B(*.*)|*.*||" as a Qt name filter, "A (*.zip);;B (*)": each label ends with
// its patterns in brackets, and "*.*" becomes "*" since a file name here need not hold a dot.
QString qtFileFilter(const QString& windowsFilter);

}  // namespace platform
