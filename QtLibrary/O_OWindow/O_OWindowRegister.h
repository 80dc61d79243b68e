#pragma once

// Makes the window kit's QML documents reachable under "qrc:/" (the
// resources of a static library are not linked in on their own) and
// registers O_OCenterWindow as module "O_OCenterWindow" 1.0. Start-up calls
// it once, before the first document is loaded; later calls do nothing.
void registerO_OWindowTypes();
