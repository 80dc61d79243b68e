import QtQuick 2.15
import "qrc:/"

// The page of a PLC whose WiFi module reaches the cloud through a router: the
// 4G page's link under the module's id, read every second while bound.
PLC_4G {
    keepPolling: true
}
