import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import FolderItem 1.0
import O_OTextLeftAuto 1.0

// One file of a file list; the list reaches the entry's controller as t_t.
ItemDelegate {
    id: root
    property var t_t: o_o

    FolderItem {
        id: o_o
        root: root
        background: background
        fileName: fileName
    }

    Rectangle {
        id: background
        z: -1
    }

    O_OTextLeftAuto {
        id: fileName
    }
}
