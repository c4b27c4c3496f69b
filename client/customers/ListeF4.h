// The program's lookup lists for the windows of this folder that are not record
// windows: the main window's object, or one of their own in a test.
#pragma once
#include "common/modRavoClient.h"
#include "fields/clsF4Ravo.h"

namespace ravo::client {

inline clsF4Ravo& ListeF4() {
    static clsF4Ravo propria;
    return modRavoClient::objF4 ? *modRavoClient::objF4 : propria;
}

} // namespace ravo::client
