import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "courses" view: the learner's course list goes in `coursesGrid`.
View {
    id: view
    objectName: "courses"
    width: 1070; height: 650

    RectangleShape { width: view.width; height: view.height; fillColor: "#eef1f6" }
    Shell.Header { roomForBack: true; rightReserved: 104 }
    Shell.BackControl { }
    Shell.AccountControls { }

    View {
        id: card
        x: 12; y: 68
        width: view.width - 24; height: view.height - 80
        Shell.Card { width: card.width; height: card.height }
        TextField {
            x: 20; y: 18; width: card.width - 40; height: 30
            fontFamily: "Arial"; fontSize: 21; bold: true; color: "#1d2b45"
            text: "My courses"
        }
        View { objectName: "coursesGrid"; x: 12; y: 60; width: card.width - 24; height: card.height - 72 }
    }
}
