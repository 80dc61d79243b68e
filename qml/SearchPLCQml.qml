import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import SearchPLC 1.0
import O_OTextCenterAuto 1.0

// The search row above the task tables.
RowLayout {
    id: root
    property var t_t: o_o
    spacing: 0

    SearchPLC {
        id: o_o
        root: root
        searchText: searchText
        searchTextField: searchTextField
        upButton: upButton.t_t
        downButton: downButton.t_t
    }

    O_OTextCenterAuto {
        id: searchText
        Layout.fillHeight: true
        Layout.minimumWidth: 4 * height
        Layout.maximumWidth: 4 * height
    }

    O_OTextFieldQml {
        id: searchTextField
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    O_OButtonImageQml {
        id: upButton
        Layout.fillHeight: true
        Layout.minimumWidth: height
        Layout.maximumWidth: height
    }

    O_OButtonImageQml {
        id: downButton
        Layout.fillHeight: true
        Layout.minimumWidth: height
        Layout.maximumWidth: height
    }
}
