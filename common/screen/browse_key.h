// The browse keys of the list screens, as a screen's key table names them: Left and Right move
// between the items of a line, the others move through the list.
#pragma once

namespace qk {

enum class BrowseKey { kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

}  // namespace qk
