import QtQuick 2.12
import O_OTextField 1.0

O_OTextField {
    menuQml: menu

    O_OMenuQml {
        id: menu
    }
}
