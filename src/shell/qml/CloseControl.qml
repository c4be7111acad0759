import QtQuick
import Lectern.Movie
import Lectern.Shell

// The room's close control, at the top right.
CloseButton {
    objectName: "close"
    accessibleName: "Close the course"
    x: parent ? parent.width - 52 : 0; y: 8; width: 44; height: 44
    RectangleShape { width: 44; height: 44; radius: 22; fillColor: "#2b3b5e" }
    Image { x: 10; y: 10; width: 24; height: 24; source: "icons/close.svg"; sourceSize: Qt.size(24, 24) }
}
