import QtQuick
import Lectern.Templates
import "qrc:/lectern/room"

// Template 4: its own next button, which stands where the room's forward button stands.
Loader_animationLayout {
    NavigationButton {
        objectName: "next"
        visible: false
        label: "Next"; icon: "qrc:/lectern/room/icons/arrow-right.svg"
    }
}
