import QtQuick
import Lectern.Movie
import Lectern.Shell

// The back control's look: a chevron in a 44-point target at the header's left.
BackButton {
    objectName: "back"
    x: 6; y: 6; width: 44; height: 44
    accessibleName: "Back"
    RectangleShape { width: 44; height: 44; radius: 22; fillColor: "#2b3b5e" }
    Image { x: 10; y: 10; width: 24; height: 24; source: "icons/back.svg"; sourceSize: Qt.size(24, 24) }
}
