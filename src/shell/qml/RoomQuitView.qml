import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "room_quit" view: the course player behind the quit question.
View {
    id: view
    objectName: "room_quit"
    width: 1070; height: 650

    RectangleShape { width: view.width; height: view.height; fillColor: "#0b1220" }
    View { objectName: "roomHolder"; width: view.width; height: view.height }
    CloseOverlay {
        objectName: "closeOverlay"
        width: view.width; height: view.height
        RectangleShape { width: view.width; height: view.height; fillColor: "#990b1220" }
        View {
            id: card
            width: Math.min(view.width - 24, 420); height: column.height + 40
            x: (view.width - width) / 2; y: (view.height - height) / 2
            Shell.Card { width: card.width; height: card.height }
            Column {
                id: column
                x: 20; y: 20; width: card.width - 40; spacing: 14
                TextField {
                    objectName: "confirm"
                    width: column.width; autoSize: TextField.Left
                    wordWrap: true; multiline: true
                    fontFamily: "Arial"; fontSize: 19; bold: true; color: "#1d2b45"
                    align: TextField.AlignCenter
                }
                View {
                    width: column.width; height: 48
                    QuitButton {
                        objectName: "quit"
                        accessibleName: "Quit the course"
                        width: (column.width - 12) / 2; height: 48
                        Shell.ButtonFace { text: "Quit" }
                    }
                    ResumeButton {
                        objectName: "resume"
                        accessibleName: "Resume the course"
                        x: (column.width + 12) / 2; width: (column.width - 12) / 2; height: 48
                        Shell.ButtonFace { text: "Resume"; primary: false }
                    }
                }
            }
        }
    }
}
