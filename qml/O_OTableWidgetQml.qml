import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OTableWidget 1.0
import O_OLineBottom 1.0
import O_OLineRight 1.0

Item {
    id: root
    Keys.enabled: true
    property QtObject t_t: tableWidget
    property Component delegate
    property Component delegateColumnHeader
    property Component delegateRowHeader

    O_OTableWidget {
        id: tableWidget
        root: root
        leftTopBackground: leftTopBackground
        leftTopButton: leftTopButton
        tableBase: tableView.t_t
        columnHeader: columnHeader.t_t
        rowHeader: rowHeader.t_t
        tableViewMouseArea: tableViewMouseArea
        rowHeaderMouseArea: rowHeaderMouseArea
        columnHeaderMouseArea: columnHeaderMouseArea
        tableViewScrollBar: tableViewScrollBar
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            z: 10
            spacing: 0
            Layout.fillWidth: false
            Layout.preferredWidth: 30
            Layout.fillHeight: true

            Rectangle {
                id: leftTopBackground
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                ItemDelegate {
                    id: leftTopButton
                    z: 11
                }
                O_OLineBottom {}
                O_OLineRight {}
            }
            Item {
                Layout.preferredWidth: 29
                Layout.fillHeight: true
                O_OTableBaseQml {
                    id: rowHeader
                    anchors.fill: parent
                    delegate: root.delegateRowHeader
                }
                MouseArea {
                    id: rowHeaderMouseArea
                }
            }
        }

        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.fillHeight: true

            O_OTableBaseQml {
                id: columnHeader
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                delegate: root.delegateColumnHeader
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    color: "gray"
                }
                MouseArea {
                    id: columnHeaderMouseArea
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                O_OTableBaseQml {
                    id: tableView
                    anchors.fill: parent
                    delegate: root.delegate
                    ScrollBar.vertical: ScrollBar {
                        id: tableViewScrollBar
                    }
                }
                MouseArea {
                    id: tableViewMouseArea
                }
            }
        }
    }
}
