import QtQuick
import Lectern.Movie
import Lectern.Quiz

// One question: its title and text; the answers' boxes are laid out below the text by the view.
// The comment field with its caption sits at the bottom, and moves down when answers reach it.
QuizQuestion {
    width: 660
    height: 416

    TextField {
        objectName: "titleField"
        x: 0; y: 0; width: 640; height: 26
        autoSize: TextField.Left; wordWrap: true; multiline: true
        fontFamily: "Arial"; fontSize: 14; bold: true; color: "#2f6fed"
    }
    TextField {
        objectName: "questionField"
        x: 0; y: 32; width: 640; height: 40
        autoSize: TextField.Left; wordWrap: true; multiline: true
        fontFamily: "Arial"; fontSize: 18; color: "#1d2b45"
    }
    TextField {
        x: 0; y: 300; width: 640; height: 20
        fontFamily: "Arial"; fontSize: 12; italic: true; color: "#56617a"
        text: "enter comments here"
    }
    TextField {
        objectName: "commentField"
        x: 0; y: 322; width: 640; height: 84
        input: true; multiline: true; wordWrap: true
        background: true; backgroundColor: "#f8fafc"
        border: true; borderColor: "#b9c3d3"
        fontFamily: "Arial"; fontSize: 14; color: "#1d2b45"
    }
}
