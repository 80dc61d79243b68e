import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import PageDesigner 1.0

// The page designer: the tool bar over a stack of the page folder and the
// canvas, and the dialog that adds a page; its owner reaches the controller
// as t_t.
Page {
    id: page
    property alias t_t: o_o
    focus: true

    PageDesigner {
        id: o_o
        root: page
        headerRowLayout: headerRow
        pageDesignerToolBar: toolBar.t_t
        stackLayout: stack
        dialogAddFileTask: addDialog.t_t
    }

    header: RowLayout {
        id: headerRow
        spacing: 0
        PageDesignerToolBarQml {
            id: toolBar
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 0
        }
    }

    StackLayout {
        id: stack
        FolderDesignerQml {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        DesignerQml {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    DialogAddFileTaskQml {
        id: addDialog
    }
}
