import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "room" view: the course player goes in `roomHolder`, beneath the close control; when it
// cannot be opened, `roomFailed` says why and leads back.
View {
    id: view
    objectName: "room"
    width: 1070; height: 650

    RectangleShape { width: view.width; height: view.height; fillColor: "#0b1220" }
    View { objectName: "roomHolder"; width: view.width; height: view.height }
    View {
        id: failed
        objectName: "roomFailed"
        visible: false
        width: Math.min(view.width - 24, 440); height: column.height + 40
        x: (view.width - width) / 2; y: (view.height - height) / 2
        Shell.Card { width: failed.width; height: failed.height }
        Column {
            id: column
            x: 20; y: 20; width: failed.width - 40; spacing: 14
            TextField {
                objectName: "roomError"
                width: column.width; autoSize: TextField.Left
                wordWrap: true; multiline: true
                fontFamily: "Arial"; fontSize: 17; color: "#1d2b45"
                align: TextField.AlignCenter
            }
            QuitButton {
                objectName: "leave"
                accessibleName: "Back"
                width: column.width; height: 48
                Shell.ButtonFace { text: "Back" }
            }
        }
    }
    Shell.CloseControl { }
}
