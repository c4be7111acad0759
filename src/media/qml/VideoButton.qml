import QtQuick
import Lectern.Movie

// A round control over the video picture: a dark disc with a white icon that lightens under
// the pointer.
MovieButton {
    id: button
    property url icon
    width: 52
    height: 52

    EllipseShape {
        objectName: "up"
        width: 52; height: 52
        fillColor: "#b3101a2c"
        lineColor: "#e6ffffff"; lineWidth: 2
        Image { anchors.centerIn: parent; source: button.icon; sourceSize: Qt.size(26, 26) }
    }
    EllipseShape {
        objectName: "over"
        width: 52; height: 52
        fillColor: "#d92f6fed"
        lineColor: "#ffffff"; lineWidth: 2
        Image { anchors.centerIn: parent; source: button.icon; sourceSize: Qt.size(26, 26) }
    }
    EllipseShape {
        objectName: "down"
        width: 52; height: 52
        fillColor: "#1d2b45"
        lineColor: "#ffffff"; lineWidth: 2
        Image { anchors.centerIn: parent; source: button.icon; sourceSize: Qt.size(26, 26) }
    }
}
