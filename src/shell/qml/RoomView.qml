import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "room" view: the course player goes in `roomHolder`, beneath the close control.
View {
    id: view
    objectName: "room"
    width: 1070; height: 650

    RectangleShape { width: view.width; height: view.height; fillColor: "#0b1220" }
    View { objectName: "roomHolder"; width: view.width; height: view.height }
    Shell.CloseControl { }
}
