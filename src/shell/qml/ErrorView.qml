import QtQuick
import Lectern.Movie
import "qrc:/lectern/shell" as Shell

// Shown when the app's configuration cannot serve: what is wrong, and with which file.
View {
    id: view
    objectName: "error"
    width: 1070; height: 650
    RectangleShape { width: view.width; height: view.height; fillColor: "#eef1f6" }
    View {
        id: card
        width: Math.min(view.width - 24, 520); height: column.height + 40
        x: (view.width - width) / 2; y: Math.max(12, (view.height - height) / 2)
        Shell.Card { width: card.width; height: card.height }
        Column {
            id: column
            x: 20; y: 20; width: card.width - 40; spacing: 10
            TextField {
                width: column.width; height: 30
                fontFamily: "Arial"; fontSize: 21; bold: true; color: "#a32020"
                text: "This app cannot start"
            }
            TextField {
                width: column.width; autoSize: TextField.Left
                wordWrap: true; multiline: true
                fontFamily: "Arial"; fontSize: 15; color: "#1d2b45"
                text: "Its configuration could not be read. Please tell your provider:"
            }
            TextField {
                objectName: "message"
                width: column.width; autoSize: TextField.Left
                wordWrap: true; multiline: true
                fontFamily: "Arial"; fontSize: 14; color: "#56617a"
            }
        }
    }
}
