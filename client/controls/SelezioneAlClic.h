// A click that brings the focus into a text box keeps the text its focus
// highlight selected: the press that gave the focus would otherwise put the
// caret under the mouse and drop the selection, and what the user types next
// would be added to the value instead of replacing it. A drag that selects part
// of the text, and a click in a box that already has the focus, are left alone.
#pragma once

namespace ravo::client {

// Installs the rule for the whole program (once; later calls do nothing).
void InstallaSelezioneAlClic();

} // namespace ravo::client
