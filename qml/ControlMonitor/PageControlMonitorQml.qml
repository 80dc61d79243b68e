import QtQuick 2.15
import QtQuick.Controls 2.15
import PageControlMonitor 1.0
import "qrc:/"

// The short form of the control-monitor page: the output grid that the
// application binds to an older device. It has the outputs' tab only; the
// complete page with all fourteen tabs is "O_OPageControlMonitor.qml".
StackView {
    id: stack
    visible: true
    clip: true
    property int pageIndex: 0
    property alias t_t: pageControlMonitor
    signal returnPop()
    signal menuOpen()

    PageControlMonitor {
        id: pageControlMonitor
        root: stack
        swipeView: swipe
        switchControlQml: grid
    }

    initialItem: Page {
        header: O_OToolBarReturn {
            text: qsTr("Switch outputs Control", "开关量输出控制")
            menu: ""
            onReturnPop: stack.returnPop()
        }

        SwipeView {
            id: swipe
            interactive: false
            SwitchControlQml {
                id: grid
            }
        }
    }
}
