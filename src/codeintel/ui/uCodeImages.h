#pragma once

#include <QIcon>

// The image list of the code trees and completion lists, by index: 0 file, 2 and 3 a closed and
// an open group, 4 constructor and destructor, 5 class, 6 function, 7 variable, 8 constant, 11
// to 14 require, require_once, include, include_once, 15 filter results, 16 markup tag, 17 style
// property, 18 attribute or value, 20 interface, 21 parent class, 22 implemented interface, 33
// documentation. Other indexes give an empty icon.
QIcon VSTImage(int index);
