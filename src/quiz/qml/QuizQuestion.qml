import QtQuick
import Lectern.Movie
import Lectern.Quiz

// One question: its title and text; the answers' boxes are laid out below the text by the view.
// The comment area (caption, box, field) is placed below the answers, or below the text.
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
        x: 0; y: 300; width: 640; height: 22
        fontFamily: "Arial"; fontSize: 14; italic: true; color: "#56617a"
        text: "enter comments here"
    }
    RectangleShape {
        objectName: "commentBox"
        x: 0; y: 324; width: 640; height: 92; radius: 8
        fillColor: "#f8fafc"; lineColor: "#b9c3d3"; lineWidth: 1
    }
    TextField {
        objectName: "commentField"
        x: 10; y: 332; width: 620; height: 76
        input: true; multiline: true; wordWrap: true
        fontFamily: "Arial"; fontSize: 14; color: "#1d2b45"
    }
}
