import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "welcome" view: log in, or open the course at once.
View {
    id: view
    objectName: "welcome"
    width: 1070; height: 650
    readonly property bool roomy: view.height >= 560

    RectangleShape { width: view.width; height: view.height; fillColor: "#eef1f6" }
    Shell.Header { }

    View {
        id: card
        width: Math.min(view.width - 24, 460)
        height: column.height + 40
        x: (view.width - width) / 2
        y: Math.max(66, (view.height - height) / 2)
        Shell.Card { width: card.width; height: card.height }
        Column {
            id: column
            x: 20; y: 20; width: card.width - 40; spacing: 12
            Shell.BigLogo { visible: view.roomy }
            TextField {
                width: column.width; height: 32
                fontFamily: "Arial"; fontSize: 24; bold: true; color: "#1d2b45"
                align: TextField.AlignCenter
                text: "Welcome"
            }
            TextField {
                width: column.width; autoSize: TextField.Left
                wordWrap: true; multiline: true
                fontFamily: "Arial"; fontSize: 16; color: "#56617a"
                align: TextField.AlignCenter
                text: "Log in to keep your progress with your provider, or open the course now: your progress then stays on this device."
            }
            View {
                width: column.width; height: 48
                YesWelcomeButton {
                    objectName: "yes"
                    accessibleName: "Log in"
                    width: (column.width - 12) / 2; height: 48
                    Shell.ButtonFace { text: "Log in" }
                }
                NoWelcomeButton {
                    objectName: "open"
                    accessibleName: "Open the course"
                    x: (column.width + 12) / 2; width: (column.width - 12) / 2; height: 48
                    Shell.ButtonFace { text: "Open the course"; primary: false }
                }
            }
            Shell.Links { }
        }
    }
}
