import QtQuick
import Lectern.Movie

// A round control of the room's top bar: an icon on a disc that lightens under the pointer.
MovieButton {
    id: button
    property url icon
    width: 40
    height: 40

    RectangleShape {
        objectName: "up"
        width: 40; height: 40; radius: 20
        fillColor: "#2b3b5e"
        Image { anchors.centerIn: parent; source: button.icon; sourceSize: Qt.size(22, 22) }
    }
    RectangleShape {
        objectName: "over"
        width: 40; height: 40; radius: 20
        fillColor: "#3d5488"
        Image { anchors.centerIn: parent; source: button.icon; sourceSize: Qt.size(22, 22) }
    }
    RectangleShape {
        objectName: "down"
        width: 40; height: 40; radius: 20
        fillColor: "#2f6fed"
        Image { anchors.centerIn: parent; source: button.icon; sourceSize: Qt.size(22, 22) }
    }
}
