import QtQuick 2.15
import ApplicationPLCHistoryInkJet 1.0

Item {
    id: root

    ApplicationPLCHistoryInkJet {
        root: root
        device: Dv
    }
}
