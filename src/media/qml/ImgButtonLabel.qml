import QtQuick
import Lectern.Movie

// The label of a picture button. The picture centres it and gives `txt` its text and colour;
// the field sizes itself to the text around its centre, on the label's origin.
View {
    TextField {
        objectName: "txt"
        autoSize: TextField.Center
        wordWrap: false
        multiline: false
        fontFamily: "Arial"
        fontSize: 16
        bold: true
        color: "#000000"
    }
}
