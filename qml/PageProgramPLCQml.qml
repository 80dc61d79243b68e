import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import "qrc:/AttributeWindow"
import O_OStackLayoutView 1.0
import PageProgramPLC 1.0

// The older PLC programming page: the tool bar over a stack of the program
// folder, the programming area and the firmware page, and the dialog that
// adds a program file; its owner reaches the controller as t_t.
O_OStackLayoutView {
    id: root
    property alias t_t: o_o

    Page {
        id: page
        focus: true
        Keys.enabled: true

        PageProgramPLC {
            id: o_o
            root: root
            headerRowLayout: headerRowLayout
            plcStackLayout: plcStackLayout
            folder: folderQml.t_t
            switchTask: switchTaskQml.t_t
            tableStackLayout: tableStackLayout
            commandPLC: commandPLCQml.t_t
            dialogAddFileTask: dialogAddFileTaskQml.t_t
            tableMenu: tableMenuQml.t_t
            pageProgramToolBar: pageProgramToolBarQml.t_t
            attributeTable: attributeTableQml.controller
        }

        header: RowLayout {
            id: headerRowLayout
            spacing: 0
            PageProgramToolBarQml {
                id: pageProgramToolBarQml
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 0
            }
        }

        StackLayout {
            id: plcStackLayout

            FolderQml {
                id: folderQml
                Layout.fillWidth: true
                Layout.fillHeight: true
            }

            RowLayout {
                id: programmingRow
                spacing: 0
                Layout.fillWidth: true
                Layout.fillHeight: true

                Item {
                    Layout.fillHeight: true
                    Layout.minimumWidth: plcStackLayout.width / 8
                    Layout.maximumWidth: plcStackLayout.width / 8
                    SwitchTaskQml {
                        id: switchTaskQml
                    }
                }

                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    SearchPLCQml {
                        Layout.fillWidth: true
                        Layout.minimumHeight: 30
                        Layout.maximumHeight: 30
                    }
                    StackLayout {
                        id: tableStackLayout
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Repeater {
                            model: o_o.tableSize
                            delegate: O_OTableWidgetQml {
                                delegate: Component { O_OTablePLCItemQml { implicitWidth: 80; implicitHeight: 30 } }
                                delegateColumnHeader: Component { O_OTableTextCenterItemQml { implicitWidth: 80; implicitHeight: 30 } }
                                delegateRowHeader: Component { O_OTableTextCenterItemQml { implicitWidth: 30; implicitHeight: 30 } }
                                Component.onCompleted: o_o.addTableWidget(index, t_t)
                            }
                        }
                        O_OTableMenuQml {
                            id: tableMenuQml
                        }
                    }
                }

                ColumnLayout {
                    spacing: 0
                    Layout.fillHeight: true
                    Layout.minimumWidth: plcStackLayout.width * 9 / 30
                    Layout.maximumWidth: plcStackLayout.width * 9 / 30
                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        CommandPLCQml {
                            id: commandPLCQml
                        }
                    }
                    O_OAttributeTableQml {
                        id: attributeTableQml
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                    }
                }
            }

            O_OFirmwareUpdateQml {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        DialogAddFileTaskQml {
            id: dialogAddFileTaskQml
        }
    }
}
