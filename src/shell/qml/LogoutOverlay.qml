import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The logout question, above everything.
LogoutOverlay {
    id: overlay
    objectName: "logoutOverlay"
    width: 1070; height: 650
    RectangleShape { width: overlay.width; height: overlay.height; fillColor: "#990b1220" }
    View {
        id: card
        width: Math.min(overlay.width - 24, 420); height: column.height + 40
        x: (overlay.width - width) / 2; y: (overlay.height - height) / 2
        Shell.Card { width: card.width; height: card.height }
        Column {
            id: column
            x: 20; y: 20; width: card.width - 40; spacing: 14
            TextField {
                objectName: "confirm"
                width: column.width; autoSize: TextField.Left
                wordWrap: true; multiline: true
                fontFamily: "Arial"; fontSize: 17; color: "#1d2b45"
                align: TextField.AlignCenter
            }
            View {
                width: column.width; height: 48
                ShellButton {
                    objectName: "logout"
                    accessibleName: "Log out"
                    width: (column.width - 12) / 2; height: 48
                    Shell.ButtonFace { text: "Log out"; primary: false }
                }
                ShellButton {
                    objectName: "remain"
                    accessibleName: "Remain logged in"
                    x: (column.width + 12) / 2; width: (column.width - 12) / 2; height: 48
                    Shell.ButtonFace { text: "Remain" }
                }
            }
        }
    }
}
